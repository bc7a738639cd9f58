/*
 * Turns day numbers into whole seconds and moves warning pauses between those seconds and the
 * short form of a file. Storing drops the whole turns of the modulus; reading puts them back from
 * the current time, so both directions must share one modulus.
 */
#include "airspace/item/WarningClock.h"

#include <cmath>

#include "airspace/item/AirspaceTypes.h"
#include "core/geo/UnitConverter.h"
#include "input/clock/GpsClock.h"

namespace airspace {

int64_t SecondsOfDayNumber(double dayNumber) {
  // A millisecond of slack: day numbers carry the fix time's rounding.
  const double seconds = std::floor(dayNumber * 86400.0 + 1e-3);
  // Written as a negated test so that NaN ends here too and never reaches the cast.
  if (!(seconds > 1.0)) return 1;
  if (seconds > 9.0e15) return 9000000000000000;
  return static_cast<int64_t>(seconds);
}

int64_t NextLocalMidnight(int64_t now, double utcOffsetDays) {
  const int64_t offset = static_cast<int64_t>(std::llround(utcOffsetDays * 86400.0));
  const int64_t local = now + offset;
  // Rounds down before the origin as well: local -1 gives day -1, where plain division would give
  // 0.
  const int64_t day = local >= 0 ? local / 86400 : (local - 86399) / 86400;
  return (day + 1) * 86400 - offset;
}

int32_t PauseToStored(int64_t pause) {
  if (pause <= 0) return 0;
  if (pause == kPausedForever) return kPauseAlways;
  // A remainder of 0 would read back as no pause, so it is kept as 1.
  const int64_t rest = pause % kStoredPauseModulus;
  return static_cast<int32_t>(rest == 0 ? 1 : rest);
}

int64_t PauseFromStored(int32_t stored, int64_t now, double utcOffsetDays) {
  if (stored <= 0) return 0;
  if (stored == kPauseAlways) return kPausedForever;
  if (stored == kPauseToday) return NextLocalMidnight(now, utcOffsetDays);
  // The moment with this remainder nearest to now.
  const int64_t half = kStoredPauseModulus / 2;
  int64_t turns = (now - stored + half) / kStoredPauseModulus;
  if (turns < 0) turns = 0;
  return stored + turns * kStoredPauseModulus;
}

int64_t ProgramSeconds() { return SecondsOfDayNumber(GetGpsTime()); }

double ProgramUtcOffsetDays() { return g_activeUnits ? g_activeUnits->GetUtcOffset() : 0.0; }

}  // namespace airspace
