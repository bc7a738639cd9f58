#pragma once
// Sunrise, sunset and civil twilight for a place and day, and the sun's
// azimuth, by the simple declination and equation-of-time series: good to a
// few minutes at moderate latitudes, less near the polar circles.
#include <cstdint>
#include <string>

enum SunTimesKind : int32_t {
  kSunRiseSet = 0,
  kSunRiseSet30 = 1,   // widened by 30 minutes each side
  kCivilTwilight = 2,  // sun 6 degrees below the horizon
  kSunRiseSet15 = 3,   // widened by 15 minutes each side
};

// Rise and set as fractions of the UTC day of date (days since 1899-12-30);
// both -16384 when the sun does not rise or set that day (or for no place).
void ComputeSunTimes(double lon, double lat, double date, double& rise, double& set, int32_t kind);
// The translated title of a kind; empty for an unknown kind.
std::wstring GetSunTimesTitle(int32_t kind);
// Azimuth of the sun in whole degrees clockwise from north, -16384 for no place.
int32_t SunAzimuth(double lon, double lat, double dateTime);
