#pragma once
// The clock of warning pauses: whole seconds since the origin of the day
// numbers, 64 bits, so no pause outlives a wrap of the counter. Files keep
// the 32-bit form (seconds modulo 2147483646, 2147483647 "always",
// 2147483646 "today"); a stored pause is read back as the moment nearest to
// the current time that has the stored remainder.
#include <cstdint>
#include <limits>

namespace airspace {

// An item paused for good: later than any moment.
inline constexpr int64_t kPausedForever = std::numeric_limits<int64_t>::max();
inline constexpr int64_t kStoredPauseModulus = 2147483646;

// Whole seconds of a day number (days since 30 December 1899); never 0.
int64_t SecondsOfDayNumber(double dayNumber);
// The next local midnight after now, in UTC seconds.
int64_t NextLocalMidnight(int64_t now, double utcOffsetDays);
// The pause of an item as a file keeps it (a warning state is not kept).
int32_t PauseToStored(int64_t pause);
int64_t PauseFromStored(int32_t stored, int64_t now, double utcOffsetDays);
// The program clock (the last fix's time, else the system's) and the active units' UTC offset.
int64_t ProgramSeconds();
double ProgramUtcOffsetDays();

}  // namespace airspace
