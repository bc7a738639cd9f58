/*
 * Turns a date and a position in radians into rise and set times or an azimuth, and names the
 * kinds of times. ComputeSunTimes finds the sun's hour angle at the wanted zenith distance and
 * lays it on both sides of local noon, which the longitude and the equation of time place in the
 * UTC day.
 */
#include "core/geo/SunTimes.h"

#include <cmath>

#include "core/geo/Geodesy.h"
#include "core/locale/Localization.h"
#include "core/text/DayNumber.h"

namespace {
constexpr double kSunTimesUnset = -16384.0;
constexpr double kSunTimesPi = 3.14159265358979323846;

bool ValidDay(int day) { return day >= 1 && day <= 366; }

// Equation of time in seconds.
double EquationOfTime(int day) {
  // On day 81 b is 0 and only the cosine term counts: 60 * -7.53 is about -452, so rise and set
  // come 452 seconds later.
  const double b = (day - 81) * 2 * kSunTimesPi / 364;
  return 60 * (9.87 * std::sin(2 * b) - 7.53 * std::cos(b) - 1.5 * std::sin(b));
}

double Declination(int day) {
  const double g = day / 365.25 * 2 * kSunTimesPi;
  return 0.006918 - 0.399912 * std::cos(g) + 0.070257 * std::sin(g) - 0.006758 * std::cos(2 * g) +
         0.000907 * std::sin(2 * g) - 0.002697 * std::cos(3 * g) + 0.00148 * std::sin(3 * g);
}

double SecondsToDay(double seconds) { return std::round(seconds) / 86400.0; }
}  // namespace

void ComputeSunTimes(double lon, double lat, double date, double& rise, double& set, int32_t kind) {
  rise = set = kSunTimesUnset;
  if (lon == kSunTimesUnset || lat == kSunTimesUnset) return;
  const int day = DayOfYear(date);
  if (!ValidDay(day)) return;
  const double e = EquationOfTime(day);
  const double delta = Declination(day);
  const double zenith = (kind == kCivilTwilight ? 96.0 : 90.833333333) * geo::kDegToRad;
  const double cosH = std::cos(zenith) / (std::cos(delta) * std::cos(lat)) - std::tan(lat) * std::tan(delta);
  // Polar day and night give a cosine outside -1 to 1; the negated test also turns away NaN.
  if (!(std::fabs(cosH) < 1.0)) return;
  const double h = std::acos(cosH);
  // Pi radians are 43200 seconds, so a longitude of pi / 12 moves noon from 12:00 to 11:00 UTC
  // before e is taken off.
  rise = SecondsToDay((kSunTimesPi - h - lon) * 43200 / kSunTimesPi - e);
  set = SecondsToDay((kSunTimesPi + h - lon) * 43200 / kSunTimesPi - e);
  const double widen = kind == kSunRiseSet30 ? 1.0 / 48 : kind == kSunRiseSet15 ? 1.0 / 96 : 0.0;
  // Widened before the wrap: 0.01 less 1/48 is about -0.011, which then becomes 0.989.
  rise -= widen;
  set += widen;
  if (rise < 0) rise += 1;
  if (set < 0) set += 1;
}

std::wstring GetSunTimesTitle(int32_t kind) {
  std::wstring riseSet;
  Translate(riseSet, 45509, L"Sunrise & Sunset");
  switch (kind) {
    case kSunRiseSet:
      return riseSet;
    case kSunRiseSet30:
      return riseSet + L" + 30min";
    case kCivilTwilight: {
      std::wstring civil;
      Translate(civil, 46083, L"Civil Dawn & Dusk");
      return civil;
    }
    case kSunRiseSet15:
      return riseSet + L" + 15min";
    default:
      return std::wstring();
  }
}

int32_t SunAzimuth(double lon, double lat, double dateTime) {
  if (lon == kSunTimesUnset || lat == kSunTimesUnset) return -16384;
  const int day = DayOfYear(dateTime);
  if (!ValidDay(day)) return -16384;
  const double delta = 0.4092797095926703 * std::sin((day + 284) * 2 * kSunTimesPi / 365.25);
  const double hours = (dateTime - std::floor(dateTime)) * 24.0;
  const double h = (hours - 12) * 15 * geo::kDegToRad + lon;
  // The hour angle is positive after noon, so the minus sign makes an afternoon angle negative and
  // the 360 added below puts it in the west.
  double a = -std::atan2(std::sin(h) * std::cos(delta),
                         std::sin(delta) * std::cos(lat) - std::sin(lat) * std::cos(delta) * std::cos(h)) *
             geo::kRadToDeg;
  if (a < 0) a += 360;
  return static_cast<int32_t>(a);
}
