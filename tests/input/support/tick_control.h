#pragma once
// Moves the tick counter forward for the whole process (never back), for
// timing rules that must not depend on the machine's speed.
#include <cstdint>

#include "platform/os/thread/sync.h"
#include "platform/os/thread/tick_offset.h"

namespace mvtest {
inline void AdvanceTicks(uint32_t ms) { plat::SetTickOffset(plat::GetTickOffset() + ms); }
}  // namespace mvtest
