#pragma once
// The trace point the flight trace would keep for an accepted fix, in the
// trace's own units: what fix processing compares the next fix with.
#include <cmath>
#include <cstdint>

#include "core/geo/Geodesy.h"
#include "flight/fix/FixProcessingHooks.h"
#include "input/fix/GpsFix.h"

namespace mvtest {

inline int16_t Scaled16(double value, double factor) {
  return value == fix::kUnset ? int16_t{-16384} : static_cast<int16_t>(std::lround(value * factor));
}

inline STraceFixPoint TracePointOf(const CGpsFix& fix) {
  STraceFixPoint point;
  point.flags = fix.flags;
  point.time = fix.time;
  point.latitude = fix.latitude;
  point.longitude = fix.longitude;
  point.groundSpeed = Scaled16(fix.groundSpeed, 100);
  point.vario = Scaled16(fix.vario, 100);
  point.track = fix.track == fix::kUnset ? int16_t{-16384} : Scaled16(std::remainder(fix.track, geo::kTwoPi), 32768 / geo::kPi);
  point.gpsAltitude = fix.gpsAltitude;
  point.navigationAltitude = fix.navigationAltitude;
  point.energyAltitude = fix.energyAltitude;
  return point;
}

}  // namespace mvtest
