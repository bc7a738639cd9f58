/*
 * Measures elapsed ticks in unsigned arithmetic, so intervals stay usable across a counter wrap.
 */
#include "core/thread/TickCount.h"

#include "platform/os/thread/sync.h"

// From 0xFFFFFFF0 to 0x10 the modular difference is 32 and the result 31.
uint32_t TickDiff(uint32_t start, uint32_t now) { return now >= start ? now - start : now - start - 1; }

uint32_t TicksSince(uint32_t start, uint32_t* now) {
  const uint32_t tick = plat::GetTickCount();
  if (now) *now = tick;
  return TickDiff(start, tick);
}
