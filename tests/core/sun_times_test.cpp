/*
 * Compares ComputeSunTimes with a table of reference times, then checks the widened kinds, the
 * wrapping at midnight, the titles and the sun's azimuth. Times are fractions of a UTC day and
 * angles go in as radians, longitude first; Check converts from degrees and sets the tolerance by
 * latitude.
 */
#include "core/geo/SunTimes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>

#include "core/geo/Geodesy.h"
#include "core/text/DayNumber.h"
#include "tests/support/test_paths.h"

namespace {

// Marks a missing coordinate on the way in and a missing time on the way out.
constexpr double kUnset = -16384.0;

// Minutes between two times of day, across midnight.
double MinutesApart(double a, double b) {
  // 0.99 and 0.01 differ by 0.98, but the shorter way round is 0.02, or 28.8 minutes.
  double d = std::fmod(std::fabs(a - b), 1.0);
  return std::fmin(d, 1.0 - d) * 1440.0;
}

// The formula's error grows toward the polar circles, where the sun crosses
// the horizon at a shallow angle.
double AllowedMinutes(double lat) {
  const double a = std::fabs(lat);
  return a < 40 ? 3.0 : a < 62 ? 6.0 : 15.0;
}

void Check(const std::string& place, double lat, double lon, double date, int32_t kind, const std::string& refRise,
           const std::string& refSet) {
  double rise = 0, set = 0;
  ComputeSunTimes(lon * geo::kDegToRad, lat * geo::kDegToRad, date, rise, set, kind);
  const std::string where = place + " kind " + std::to_string(kind);
  // One missing reference time is enough to expect both results unset.
  if (refRise == "none" || refSet == "none") {
    EXPECT_EQ(rise, kUnset) << where;
    EXPECT_EQ(set, kUnset) << where;
    return;
  }
  // Stops here on an unset rise, which would make the comparisons below meaningless.
  ASSERT_NE(rise, kUnset) << where;
  EXPECT_GE(rise, 0.0) << where;
  EXPECT_LT(MinutesApart(rise, std::stod(refRise)), AllowedMinutes(lat)) << where << " rise";
  EXPECT_LT(MinutesApart(set, std::stod(refSet)), AllowedMinutes(lat)) << where << " set";
}

TEST(SunTimes, AgreeWithAnOutsideReferenceIncludingPolarDayAndNight) {
  std::ifstream in(mvtest::FixturesDir() + "/config/sun_times_reference.txt");
  ASSERT_TRUE(in);
  int rows = 0;
  for (std::string line; std::getline(in, line);) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream fields(line);
    std::string place, day, rise, set, dawn, dusk;
    double lat = 0, lon = 0;
    fields >> place >> lat >> lon >> day >> rise >> set >> dawn >> dusk;
    // The day is read by position: four digits of year, then month and day after one separator
    // each.
    const double date = MakeDate(std::stoi(day.substr(0, 4)), std::stoi(day.substr(5, 2)), std::stoi(day.substr(8, 2)));
    Check(place + " " + day, lat, lon, date, kSunRiseSet, rise, set);
    Check(place + " " + day, lat, lon, date, kCivilTwilight, dawn, dusk);
    ++rows;
  }
  // Without this count a table cut short would pass unnoticed.
  EXPECT_EQ(rows, 50);
}

TEST(SunTimes, WidenedKindsAndWrapping) {
  const double date = MakeDate(2026, 3, 20);
  const double lon = 8.5 * geo::kDegToRad, lat = 47.4 * geo::kDegToRad;
  double rise0, set0, rise1, set1, rise3, set3;
  ComputeSunTimes(lon, lat, date, rise0, set0, kSunRiseSet);
  ComputeSunTimes(lon, lat, date, rise1, set1, kSunRiseSet30);
  ComputeSunTimes(lon, lat, date, rise3, set3, kSunRiseSet15);
  // A widened kind moves the rise earlier and the set later by the same amount.
  EXPECT_NEAR(rise0 - rise1, 30.0 / 1440, 1e-12);
  EXPECT_NEAR(set1 - set0, 30.0 / 1440, 1e-12);
  EXPECT_NEAR(rise0 - rise3, 15.0 / 1440, 1e-12);
  // Far east the set falls before 00:00 UTC and comes back with 1 added.
  ComputeSunTimes(174.8 * geo::kDegToRad, -36.8 * geo::kDegToRad, date, rise0, set0, kSunRiseSet);
  // Longitude 174.8 is about 11.7 hours ahead of UTC, so near the equinox a sunrise around 6 local
  // time is about 0.76 of a UTC day and a sunset around 18 is about 0.26.
  EXPECT_GT(rise0, 0.5);
  EXPECT_GT(set0, 0.0);
  EXPECT_LT(set0, 0.5);
  // No place, no times.
  ComputeSunTimes(kUnset, lat, date, rise0, set0, kSunRiseSet);
  // Both variables held times from the call before, so the function itself must reset them.
  EXPECT_EQ(rise0, kUnset);
  EXPECT_EQ(set0, kUnset);
}

TEST(SunTimes, TitlesOfEachKind) {
  EXPECT_EQ(GetSunTimesTitle(kSunRiseSet), L"Sunrise & Sunset");
  EXPECT_EQ(GetSunTimesTitle(kSunRiseSet30), L"Sunrise & Sunset + 30min");
  EXPECT_EQ(GetSunTimesTitle(kCivilTwilight), L"Civil Dawn & Dusk");
  EXPECT_EQ(GetSunTimesTitle(kSunRiseSet15), L"Sunrise & Sunset + 15min");
  EXPECT_EQ(GetSunTimesTitle(7), L"");
}

TEST(SunTimes, AzimuthFollowsTheSunAcrossTheDay) {
  const double date = MakeDate(2026, 6, 21);
  // At longitude 0 the UTC fraction is close to local solar time, so 0.25 is about 6 o'clock and
  // 0.75 about 18.
  const double lon = 0, lat = 47 * geo::kDegToRad;
  EXPECT_NEAR(SunAzimuth(lon, lat, date + 0.5), 180, 1);  // local noon: due south
  const int32_t morning = SunAzimuth(lon, lat, date + 0.25);
  const int32_t evening = SunAzimuth(lon, lat, date + 0.75);
  // East is 90 and west 270; 45 degrees to either side leave room for the season.
  EXPECT_GT(morning, 45);
  EXPECT_LT(morning, 135);
  EXPECT_GT(evening, 225);
  EXPECT_LT(evening, 315);
  EXPECT_EQ(SunAzimuth(kUnset, lat, date), -16384);
}

}  // namespace
