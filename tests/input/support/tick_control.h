#pragma once
// Moves the tick counter forward for the whole process (never back), for
// timing rules that must not depend on the machine's speed.
#include <chrono>
#include <cstdint>
#include <functional>
#include <thread>

#include "platform/os/thread/sync.h"
#include "platform/os/thread/tick_offset.h"

namespace mvtest {
inline void AdvanceTicks(uint32_t ms) { plat::SetTickOffset(plat::GetTickOffset() + ms); }

// While it lives only the test moves the counter: a loaded machine's pauses
// are no silence to the code under test.
class FrozenTicks {
 public:
  FrozenTicks() { plat::FreezeTicks(true); }
  ~FrozenTicks() { plat::FreezeTicks(false); }
  FrozenTicks(const FrozenTicks&) = delete;
  FrozenTicks& operator=(const FrozenTicks&) = delete;
};

// Moves the counter on by stepMs at a time until done holds; false when
// limitMs of the counter went by first. Each step waits until the code under
// test has had its turn since the last one (its pass count moved), or a fifth
// of a second when it waits on the counter itself: however late the machine
// runs it, the counter gets no ahead of it.
inline bool AdvanceTicksUntil(const std::function<bool()>& done, const std::function<uint64_t()>& passes,
                              uint32_t stepMs, uint32_t limitMs) {
  for (uint32_t moved = 0;; moved += stepMs) {
    const uint64_t before = passes();
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(200);
    while (passes() == before && std::chrono::steady_clock::now() < until) {
      if (done()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    if (done()) return true;
    if (moved >= limitMs) return false;
    AdvanceTicks(stepMs);
  }
}
}  // namespace mvtest
