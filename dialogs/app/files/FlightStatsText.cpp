/*
 * Turns one flight's info and statistics into the labelled lines of its summary. FlightStatsLines
 * appends them in display order, skips figures the flight lacks, and marks headings and half-line
 * gaps by kind so that the caller can draw them. Every time of day is moved by the flight's time
 * zone just before it is formatted, while spans such as durations are not. Labels go through the
 * translation, and figures through the caller's unit converter.
 */
#include "dialogs/app/files/FlightStatsText.h"

#include <cmath>
#include <cwchar>

#include "core/geo/UnitConverter.h"
#include "core/locale/Localization.h"
#include "core/text/DateText.h"
#include "core/text/DayNumber.h"
#include "igc/FlightInfo.h"
#include "igc/FlightStats.h"

namespace {

// Marks a missing time, altitude, climb or time zone. It is compared exactly, so it must stay the
// same number that the flight data uses.
constexpr double kNoValue = -16384.0;

std::wstring T(const wchar_t* english) { return TranslatedText(0, english); }

std::wstring Time(double days, bool seconds) {
  std::wstring text;
  FormatTime(text, days, seconds);
  return text;
}

std::wstring Altitude(CUnitConverter& units, double metres) {
  std::wstring text;
  return units.FormatAltitude(text, L"%.0f", metres, true);
}

// The test comes before the offset is added, so a time of zero and the negative missing marker
// both give no text.
std::wstring AtTime(double time, double offset) { return time > 0 ? L" @ " + Time(time + offset, true) : L""; }

}  // namespace

std::wstring HoursMinutesText(double days) {
  const long seconds = std::lround(std::fabs(days) * 86400.0);
  wchar_t text[32];
  std::swprintf(text, 32, days < 0 ? L"-%ld:%02ld" : L"%ld:%02ld", seconds / 3600, seconds % 3600 / 60);
  return text;
}

std::vector<SStatLine> FlightStatsLines(const CFlightInfo& info, const CFlightStats& s, CUnitConverter& units) {
  std::vector<SStatLine> lines;
  auto add = [&lines](SStatLine::Kind kind, std::wstring text) { lines.push_back(SStatLine{kind, std::move(text)}); };
  // A flight without a time zone is shown with its times unshifted; adding the marker itself would
  // move them by thousands of days.
  const double offset = info.timeZone != kNoValue ? info.timeZone : 0;
  std::wstring text;
  const double takeoff = s.GetTakeoffTime(), landing = s.GetLandingTime();
  std::wstring date;
  if (takeoff != kNoValue) FormatDate(date, takeoff + offset);
  add(SStatLine::kHeading, T(L"Flight: ") + date);
  add(SStatLine::kText, T(L"Pilot: ") + info.pilot);
  add(SStatLine::kText, T(L"Glider: ") + info.gliderType + (info.competitionId.empty() ? L"" : L" (" + info.competitionId + L")"));
  auto timeAndAltitude = [&](const wchar_t* label, double time, double altitude) {
    std::wstring line = T(label) + (time != kNoValue ? Time(time + offset, false) : L"----");
    if (altitude != kNoValue) line += L" @ " + Altitude(units, altitude);
    add(SStatLine::kText, line);
  };
  timeAndAltitude(L"Takeoff: ", takeoff, s.takeoffAltitude);
  timeAndAltitude(L"Landing: ", landing, s.landingAltitude);
  // Both ends are rounded to the minute before the subtraction, so the result is a difference of
  // whole minutes and not the raw span.
  if (takeoff != kNoValue && landing != kNoValue)
    add(SStatLine::kText, T(L"Duration: ") + HoursMinutesText(RoundToMinute(landing) - RoundToMinute(takeoff)));
  if (s.soaringBeginTime > 0) {
    std::wstring line = T(L"Soaring begin: ") + Time(s.soaringBeginTime + offset, false);
    if (s.soaringBeginAltitude != kNoValue) line += L" @ " + Altitude(units, s.soaringBeginAltitude);
    add(SStatLine::kText, line);
  }
  add(SStatLine::kHalfGap, L"");
  add(SStatLine::kHeading, T(L"Statistics: "));
  // For speeds, distances and altitudes one test above zero drops both an empty figure and the
  // negative marker. Climb values are compared with the marker instead, since zero or sinking air
  // is a real reading.
  if (s.averageSpeed > 0) add(SStatLine::kText, T(L"Avg. speed: ") + units.FormatXcSpeedAuto(text, s.averageSpeed, true));
  if (s.averageClimb != kNoValue) {
    std::wstring line = T(L"Avg. vario: ") + units.FormatVario(text, s.averageClimb, true);
    if (s.circlingShare > 0) line += L" (" + std::to_wstring(std::lround(s.circlingShare)) + L"%)";
    add(SStatLine::kText, line);
  }
  if (s.averageAltitude > 0) add(SStatLine::kText, T(L"Avg. altitude: ") + Altitude(units, s.averageAltitude));
  if (s.maxAltitude > 0)
    add(SStatLine::kText, T(L"Max. altitude: ") + Altitude(units, s.maxAltitude) + AtTime(s.maxAltitudeTime, offset));
  if (s.maxSpeed > 0)
    add(SStatLine::kText, T(L"Max. speed: ") + units.FormatSpeedAuto(text, s.maxSpeed, true) + AtTime(s.maxSpeedTime, offset));
  if (s.bestClimb != kNoValue)
    add(SStatLine::kText, T(L"Max. vario: ") + units.FormatVario(text, s.bestClimb, true) + AtTime(s.bestClimbTime, offset));
  if (s.worstClimb != kNoValue)
    add(SStatLine::kText, T(L"Min. vario: ") + units.FormatVario(text, s.worstClimb, true) + AtTime(s.worstClimbTime, offset));
  add(SStatLine::kHalfGap, L"");
  add(SStatLine::kHeading, T(L"Optimizations: "));
  auto legs = [&](int count, double distance) {
    // The count is put in by hand, not by a printf call, so a translation without %d just shows no
    // number.
    std::wstring label = T(L"Legs: %d, distance: ");
    const size_t at = label.find(L"%d");
    if (at != std::wstring::npos) label.replace(at, 2, std::to_wstring(count));
    add(SStatLine::kText, label + units.FormatDistanceWithUnit(text, distance));
  };
  // Five turning points make six legs. The second line is for another number of points, for
  // example 3 points and 4 legs, and is left out at 5, where it would show the same leg count
  // again.
  if (s.distance5 > 0) legs(6, s.distance5);
  if (s.turnPointsN != 5 && s.distanceN > 0) legs(s.turnPointsN + 1, s.distanceN);
  if (s.triangleDistance > 0)
    add(SStatLine::kText, T(L"Triangle: ") + units.FormatDistanceWithUnit(text, s.triangleDistance) + (s.triangleIsFai ? L" FAI" : L""));
  if (s.taskDistance > 0) {
    add(SStatLine::kHalfGap, L"");
    add(SStatLine::kHeading, T(L"Task: ") + (s.taskFinished ? T(L"finished") : T(L"NOT finished")));
    add(SStatLine::kText, T(L"Distance: ") + units.FormatDistanceWithUnit(text, s.taskDistance));
    add(SStatLine::kText, T(L"Speed: ") + units.FormatXcSpeedAuto(text, s.taskSpeed, true));
    if (s.taskDuration != kNoValue) {
      // Same sign handling as in HoursMinutesText, but with seconds: 0.05 days is 4320 s and reads
      // 1:12:00.
      const long total = std::lround(std::fabs(s.taskDuration) * 86400.0);
      wchar_t line[40];
      std::swprintf(line, 40, s.taskDuration < 0 ? L"-%ld:%02ld:%02ld" : L"%ld:%02ld:%02ld", total / 3600, total % 3600 / 60, total % 60);
      add(SStatLine::kText, T(L"Duration: ") + line);
    }
  }
  return lines;
}
