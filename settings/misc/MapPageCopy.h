#pragma once
// The settings sheet copies one map page onto the other when it closes with
// OK, on a page's request; the request closes it as OK does.
#include <cstdint>

class IMapPageCopy {
 public:
  virtual ~IMapPageCopy() = default;
  // Page indexes (0-based).
  virtual void RequestMapPageCopy(int32_t from, int32_t to) = 0;
};
