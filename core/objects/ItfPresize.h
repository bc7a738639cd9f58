#pragma once
// For a reader that can tell from a file's size about how many entries it will
// add: the container grows once by that estimate instead of by its ordinary
// step (count / 8, at most 1024 entries, which copies the array over and over
// for a large file), and gives back what was not used at the end, when the
// ordinary step applies again.
#include <cstdint>

class CItfContainer;

class CItfPresize {
 public:
  CItfPresize(CItfContainer& container, int64_t expected);
  ~CItfPresize();
  CItfPresize(const CItfPresize&) = delete;
  CItfPresize& operator=(const CItfPresize&) = delete;

 private:
  CItfContainer& m_container;
};
