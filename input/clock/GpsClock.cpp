/*
 * Keeps one fix time with the tick it was taken at and extrapolates from that pair on each read,
 * falling back to system time plus an offset.
 */
#include "input/clock/GpsClock.h"

#include <mutex>

#include "core/text/DayNumber.h"
#include "core/thread/TickCount.h"

namespace {
std::mutex g_clockLock;
double g_fixTime = 0.0;
uint32_t g_fixTick = 0;
double g_systemOffset = 0.0;
}  // namespace

double GetGpsTime() {
  double time = 0.0, offset = 0.0;
  uint32_t tick = 0;
  {
    std::lock_guard<std::mutex> guard(g_clockLock);
    // Copied under one lock so that a time is never combined with another fix's tick.
    time = g_fixTime;
    tick = g_fixTick;
    offset = g_systemOffset;
  }
  if (time < 0.00001) return NowUtc() + offset;
  // Ticks are milliseconds: 43,200,000 of them add 0.5 day.
  return time + TicksSince(tick) / 86400000.0;
}

double GetLocalGpsTime(double utcOffsetDays) { return GetGpsTime() + utcOffsetDays; }

void SyncClockToFix(double time, uint32_t tick) {
  std::lock_guard<std::mutex> guard(g_clockLock);
  g_fixTime = time;
  g_fixTick = tick;
}

void SetGpsClockOffset(double days) {
  std::lock_guard<std::mutex> guard(g_clockLock);
  g_systemOffset = days;
}

void ClearGpsClock() { SyncClockToFix(0.0, 0); }
