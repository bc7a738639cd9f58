#pragma once
// Fixes for the flight computer's tests: a position moved along a track at a
// speed, one second apart, with the values the test sets.
#include <cmath>

#include "core/geo/Geodesy.h"
#include "input/fix/GpsFix.h"

namespace mvtest {

inline constexpr double kDay = 86400.0;
inline constexpr double kStartDay = 9000.5;  // a day at noon

inline CGpsFix GoodFix(double seconds, double latitude = 0.8, double longitude = 0.15) {
  CGpsFix fix;
  fix.quality = fix::k3D;
  fix.time = kStartDay + seconds / kDay;
  fix.latitude = latitude;
  fix.longitude = longitude;
  fix.flags = 0;
  return fix;
}

// Walks a position east/north in metres.
inline void MoveBy(double& latitude, double& longitude, double east, double north) {
  latitude += north / geo::kEarthRadius;
  longitude += east / (geo::kEarthRadius * std::cos(latitude));
}

}  // namespace mvtest
