/*
 * Builds the text lines for fixes and for the flight summary, in the pilot's units. Numbers with a
 * unit go through Value, which pairs a converter method with the unit name of its quantity, and
 * times go through TimeText. The functions return text and print nothing; unset values are mostly
 * left out rather than shown as numbers.
 */
#include "programs/mventora/FlightLines.h"

#include <cmath>
#include <cstdio>

#include "core/geo/UnitConverter.h"
#include "core/text/DayNumber.h"
#include "flight/stats/FltStat.h"
#include "flight/stats/ThermalList.h"
#include "input/fix/GpsFix.h"

namespace {
using Format = std::wstring& (CUnitConverter::*)(std::wstring&, const wchar_t*, double, bool);

// The value in the unit of the quantity, then the unit's name.
std::wstring Value(CUnitConverter& units, Format format, EQuantity quantity, const wchar_t* printf, double value) {
  // The method and the quantity must be of the same kind, since the number comes from one and the
  // unit name from the other.
  std::wstring text;
  (units.*format)(text, printf, value, false);
  return text + L" " + units.Quantity(quantity).unitName;
}

// The unset mark is an exact sentinel, so a plain comparison without tolerance is right here.
bool IsSet(double value) { return value != fix::kUnset; }
}  // namespace

std::wstring FixTimeText(const CGpsFix& fix) { return TimeText(fix.time); }

// Takes days and shows only the time of day, so a fraction of .5 reads 12:00:00 UTC and the date
// is lost.
std::wstring TimeText(double time) {
  int h = 0, m = 0, s = 0;
  SplitTimeRounded(time, h, m, s);
  wchar_t text[32];
  std::swprintf(text, 32, L"%02d:%02d:%02d UTC", h, m, s);
  return text;
}

namespace {
CUnitConverter& Units() {
  static CUnitConverter fallback;
  // The pointer is looked up on each call, so a change of active units shows in the next line;
  // without any, one default converter serves.
  return g_activeUnits ? *g_activeUnits : fallback;
}
}  // namespace

std::wstring FixLine(const CGpsFix& fix) {
  CUnitConverter& units = Units();
  std::wstring latitude, longitude;
  units.FormatLatitude(latitude, fix.latitude);
  units.FormatLongitude(longitude, fix.longitude);
  // Without a navigation altitude the GPS altitude is shown instead.
  const double altitude = IsSet(fix.navigationAltitude) ? fix.GetDisplayAltitude() : fix.gpsAltitude;
  std::wstring line = FixTimeText(fix) + L"  " + latitude + L" " + longitude;
  line += L"  alt " + Value(units, &CUnitConverter::FormatAltitude, EQuantity::Altitude, L"%.0f", altitude);
  line += L"  ground speed " + Value(units, &CUnitConverter::FormatSpeed, EQuantity::Speed, L"%.0f", fix.groundSpeed);
  line += L"  vario " + Value(units, &CUnitConverter::FormatVertSpeed, EQuantity::VertSpeed, L"%.1f", fix.vario);
  if (fix.IsCircling()) line += L"  circling";
  // Wind needs both speed and direction; with one of them unset the whole part is left out.
  if (IsSet(fix.windSpeed) && IsSet(fix.windDirection)) {
    std::wstring direction;
    units.FormatBearing(direction, fix.windDirection, true, true, false);
    line += L"  wind " + direction + L" " +
            Value(units, &CUnitConverter::FormatWind, EQuantity::Wind, L"%.0f", fix.windSpeed);
  }
  return line;
}

namespace {
// The flight statistics' own unset mark, used for the summary; the fix lines above test against
// fix::kUnset.
constexpr double kUnset = SFltStatValues::kUnset;

// "what value at HH:MM:SS UTC", or nothing while the value is unset.
void AddRecord(std::vector<std::wstring>& lines, const wchar_t* what, Format format, EQuantity quantity,
               const wchar_t* printf, double value, double time) {
  if (value == kUnset) return;
  std::wstring line = std::wstring(what) + L" " + Value(Units(), format, quantity, printf, value);
  // A record whose time is unknown is still listed, just without the "at" part.
  if (time != kUnset) line += L" at " + TimeText(time);
  lines.push_back(line);
}

std::wstring ThermalsLine() {
  const CThermalList& thermals = GetThermalList();
  const int32_t count = thermals.GetCount();
  std::wstring line = L"thermals " + std::to_wstring(count);
  ThermalRecord best, record;
  // The first record is taken whatever its climb, so a flight of weak thermals has a best one too.
  // Later ones must be strictly better: of 1.5, 2.3 and 2.3 the second stays.
  for (int32_t i = 0; i < count; ++i)
    if (thermals.GetAt(i, record) && (i == 0 || record.climb > best.climb)) best = record;
  // With no thermals the line ends at "thermals 0", as there is neither an average nor a best to
  // tell.
  if (count > 0) {
    line += L", average climb " +
            Value(Units(), &CUnitConverter::FormatVertSpeed, EQuantity::VertSpeed, L"%.1f", thermals.GetAverageClimb(count));
    line += L", best " + Value(Units(), &CUnitConverter::FormatVertSpeed, EQuantity::VertSpeed, L"%.1f", best.climb) +
            L" at " + TimeText(best.startTime);
  }
  return line;
}
}  // namespace

std::vector<std::wstring> FlightSummaryLines(double takeOff, double touchdown) {
  std::vector<std::wstring> lines;
  // Without a take-off this is the only line: thermals and records are not listed.
  if (takeOff == kUnset) return {L"no flight: no take-off was seen"};
  lines.push_back(L"take-off " + TimeText(takeOff));
  lines.push_back(touchdown == kUnset ? std::wstring(L"no landing yet") : L"landing " + TimeText(touchdown));
  lines.push_back(ThermalsLine());
  // One copy serves all the records below, so each value and its time come from the same snapshot.
  const SFltStatValues v = GetFltStat().Snapshot();
  AddRecord(lines, L"highest", &CUnitConverter::FormatAltitude, EQuantity::Altitude, L"%.0f", v.highestAltitude,
            v.highestAltitudeTime);
  AddRecord(lines, L"fastest", &CUnitConverter::FormatSpeed, EQuantity::Speed, L"%.0f", v.fastestGroundSpeed,
            v.fastestGroundSpeedTime);
  AddRecord(lines, L"best climb", &CUnitConverter::FormatVertSpeed, EQuantity::VertSpeed, L"%.1f", v.bestClimb,
            v.bestClimbTime);
  AddRecord(lines, L"worst sink", &CUnitConverter::FormatVertSpeed, EQuantity::VertSpeed, L"%.1f", v.worstClimb,
            v.worstClimbTime);
  return lines;
}

// One decimal is kept: 312.46 in the pilot's unit reads 312.5, followed by the unit's name.
std::wstring OptimizedDistanceLine(double metres, int turnPoints) {
  return L"optimised distance " +
         Value(Units(), &CUnitConverter::FormatDistance, EQuantity::Distance, L"%.1f", metres) + L" with " +
         std::to_wstring(turnPoints) + L" turn points";
}
