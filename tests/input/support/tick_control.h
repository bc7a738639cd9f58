#pragma once
// Moves the tick counter forward for the whole process (never back), for
// timing rules that must not depend on the machine's speed.
#include <cstdint>

#include "platform/os/thread/sync.h"

namespace mvtest {
inline void AdvanceTicks(uint32_t ms) {
  static uint32_t offset = 0;
  offset += ms;
  plat::SetTickOffset(offset);
}
}  // namespace mvtest
