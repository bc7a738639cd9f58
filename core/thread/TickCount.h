#pragma once
// Millisecond tick arithmetic of every timer, time-out and watchdog: the
// 32-bit counter wraps about every 49.7 days.
#include <cstdint>

// now - start; across a wrap (now < start) one less than the modular difference.
uint32_t TickDiff(uint32_t start, uint32_t now);
// TickDiff(start, GetTickCount()); the tick it read goes to *now when given, so
// an interval can restart without reading the counter again.
uint32_t TicksSince(uint32_t start, uint32_t* now = nullptr);
