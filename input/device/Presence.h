#pragma once
// A "seen lately" flag of an instrument: set with the tick of the sentence
// that proved it, lapsing when nothing renewed it for a while.
#include <cstdint>

#include "core/thread/TickCount.h"
#include "platform/os/thread/sync.h"

struct SPresence {
  bool on = false;
  uint32_t tick = 0;

  void Mark() {
    on = true;
    tick = plat::GetTickCount();
  }
  void Clear() { on = false; }
  // Clears the flag when its tick is more than limitMs old; the flag after.
  bool Lapse(uint32_t limitMs) {
    if (on && TicksSince(tick) > limitMs) on = false;
    return on;
  }
};

// A tick of "last done", 0 for never.
inline bool TickOlderThan(uint32_t tick, uint32_t limitMs) { return tick == 0 || TicksSince(tick) > limitMs; }
inline uint32_t NowTick() {
  const uint32_t now = plat::GetTickCount();
  return now ? now : 1;
}
