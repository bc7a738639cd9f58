#pragma once
// A played sample that waits for each second's picture first lets the Reader
// work off what the line took: a loaded machine's Reader that has not yet
// read the second before would otherwise hand the view two fixes at once,
// and the first never gets its picture.
// Threads: only the feed's thread calls Wait; the counts it reads are atomic
// or taken under the feeder's lock.
#include <cstdint>

class CNmeaFeeder;
class CReaderThread;

class CSampleLineWait {
 public:
  // Returns once the Reader worked off every byte sent so far, or after
  // kGiveUpMs without that: bytes a port reset dropped never come, and are
  // not waited for again.
  void Wait(const CNmeaFeeder& feeder, const CReaderThread* reader);

  static constexpr uint32_t kGiveUpMs = 10000;

 private:
  uint64_t m_lost = 0;  // bytes sent that the Reader will never work off
};
