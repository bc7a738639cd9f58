/*
 * Turns the fields of GGA, GLL, GSA, RMC and VTG sentences into stamped values. RMC carries a date
 * and overwrites time and position, while GGA and GLL fill those slots when they are still unset.
 * VTG likewise gives way to a speed or track that is still fresh. GSA also hands its numbers to
 * the shared satellite list, so it changes more than the values passed in.
 */
#include "input/nmea/PositionHandlers.h"

#include "core/text/DayNumber.h"
#include "input/InputSettings.h"
#include "input/clock/GpsClock.h"
#include "input/fix/StampedValues.h"
#include "input/nmea/NmeaField.h"
#include "input/nmea/NmeaSentence.h"
#include "input/nmea/NmeaUnits.h"
#include "input/nmea/SlotWriters.h"
#include "input/nmea/SatelliteList.h"

namespace {
using nmea::HasUnit;
using nmea::kDegToRad;
using nmea::kKmh;
using nmea::kKnots;
using nmea::ReadLength;
using nmea::WriteScaled;
// 2019-01-01: receivers that lost 1024 weeks report dates before it.
constexpr double kRolloverLimit = 43466.0;
constexpr double kRolloverWeeks = 7168.0;
// The machine's clock may run a little behind the receiver's.
constexpr double kClockSlackDays = 1.0;

// An old date from a receiver that lost 1024 weeks, moved on by them; a date
// they would move past the machine's clock is a real one (an old log replayed).
double WithRollover(double time) {
  // Days are counted so that 43466 is 2019-01-01: 36526 (2000-01-01) becomes 43694 (2019-08-17) if
  // the machine's clock has got that far. Values up to 10000 pass through unchanged.
  if (!CheckGpsDateRollover() || time <= 10000.0 || time >= kRolloverLimit) return time;
  const double moved = time + kRolloverWeeks;
  return moved <= NowUtc() + kClockSlackDays ? moved : time;
}

// lat/lon field pairs; unset slots only when onlyWhenUnset.
void WriteCoordinate(CStampedValues& v, const CNmeaSentence& s, int field, int slot, bool onlyWhenUnset) {
  // Latitude and longitude are tested one by one, so a sentence may fill just the one that is
  // missing.
  if (onlyWhenUnset && v.IsSet(slot)) return;
  double radians = 0.0;
  if (nmea::ParseCoordinate(s.GetFieldText(field), s.GetFieldText(field + 1), radians)) v.Set(slot, radians);
}

void WritePosition(CStampedValues& v, const CNmeaSentence& s, int latField, bool onlyWhenUnset) {
  WriteCoordinate(v, s, latField, slot::kLatitude, onlyWhenUnset);
  WriteCoordinate(v, s, latField + 2, slot::kLongitude, onlyWhenUnset);
}

// The time of a sentence without a date, when no dated sentence came first.
void WriteUndatedTime(CStampedValues& v, const CNmeaSentence& s, int timeField) {
  if (v.IsSet(slot::kTime)) return;
  const double clock = GetGpsTime();
  double timeOfDay = 0.0;
  const bool read = nmea::ParseTimeOfDay(s.GetFieldText(timeField), timeOfDay);
  // An unreadable time field still sets the slot, with the program clock's own time.
  v.Set(slot::kTime, read ? TimeOnClockDay(timeOfDay, clock) : clock);
}

// Writes the slot even when the field gives no character, unlike WriteCharIfOne, which then keeps
// the earlier letter.
void WriteChar(CStampedValues& v, const CNmeaSentence& s, int field, int slot) {
  wchar_t c = 0;
  s.GetChar(field, c);
  v.SetChar(slot, c);
}

void WriteCharIfOne(CStampedValues& v, const CNmeaSentence& s, int field, int slot) {
  wchar_t c = 0;
  if (s.GetChar(field, c)) v.SetChar(slot, c);
}

}  // namespace

double TimeOnClockDay(double timeOfDayDays, double clock) {
  // With clock 45000.999 and time of day 0.001 the first guess 45000.001 lies more than half a day
  // back, so the result is 45001.001.
  const double time = nmea::WholeDays(clock) + timeOfDayDays;
  if (time < clock - 0.5) return time + 1.0;
  if (time > clock + 0.5) return time - 1.0;
  return time;
}

void HandleGga(CStampedValues& v, const CNmeaSentence& s) {
  if (s.IsFromSecondPort()) return;
  WriteUndatedTime(v, s, 1);
  WritePosition(v, s, 2, true);
  WriteChar(v, s, 6, slot::kGgaQuality);
  double metres = 0.0;
  if (ReadLength(s, 9, metres)) v.Set(slot::kGpsAltitude, metres);
  if (ReadLength(s, 11, metres)) v.Set(slot::kGeoidSeparation, metres);
  int32_t satellites = 0;
  if (s.GetInt(7, satellites)) v.SetInt(slot::kSatellites, satellites);
  WriteScaled(v, s, 8, slot::kHdop, 1.0);
}

void HandleGll(CStampedValues& v, const CNmeaSentence& s) {
  if (s.IsFromSecondPort()) return;
  WriteUndatedTime(v, s, 5);
  WritePosition(v, s, 1, true);
  wchar_t status = 0;
  v.SetChar(slot::kGllStatus, s.GetChar(6, status) ? status : L'A');
}

void HandleGsa(CStampedValues& v, const CNmeaSentence& s) {
  if (s.IsFromSecondPort()) return;
  WriteChar(v, s, 2, slot::kGsaMode);
  int32_t numbers[CSatelliteList::kCount];
  for (int i = 0; i < CSatelliteList::kCount; ++i) {
    // Set before the read, so a field that GetInt leaves alone holds the same filler the list
    // starts with.
    numbers[i] = -16384;
    s.GetInt(3 + i, numbers[i]);
  }
  GetSatelliteList().Set(numbers);
}

void HandleRmc(CStampedValues& v, const CNmeaSentence& s) {
  if (s.IsFromSecondPort()) return;
  WriteChar(v, s, 2, slot::kRmcStatus);
  // Starts as the program clock, which stands when GetDateTime reads nothing and leaves it.
  double time = GetGpsTime();
  s.GetDateTime(9, 1, time);
  v.Set(slot::kTime, WithRollover(time));
  WritePosition(v, s, 3, false);
  WriteScaled(v, s, 7, slot::kGroundSpeed, kKnots);
  WriteScaled(v, s, 8, slot::kTrack, kDegToRad);
  WriteCharIfOne(v, s, 12, slot::kRmcMode);
}

void HandleVtg(CStampedValues& v, const CNmeaSentence& s) {
  if (s.IsFromSecondPort()) return;
  if (!v.IsFresh(slot::kGroundSpeed, 1000)) {
    // Field 5 is taken in whichever of the two units field 6 names; with another letter the speed
    // stays as it is.
    if (HasUnit(s, 6, L'N')) WriteScaled(v, s, 5, slot::kGroundSpeed, kKnots);
    if (HasUnit(s, 6, L'K')) WriteScaled(v, s, 5, slot::kGroundSpeed, kKmh);
  }
  if (!v.IsFresh(slot::kTrack, 1000) && HasUnit(s, 2, L'T')) WriteScaled(v, s, 1, slot::kTrack, kDegToRad);
  // Tested again because the line above may just have written the track; the second pair serves
  // when the first was not marked 'T'.
  if (!v.IsFresh(slot::kTrack, 1000) && HasUnit(s, 4, L'T')) WriteScaled(v, s, 3, slot::kTrack, kDegToRad);
  WriteCharIfOne(v, s, 9, slot::kRmcMode);
}
