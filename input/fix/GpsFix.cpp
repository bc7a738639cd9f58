/*
 * Resets the fix record, derives heights from it and extrapolates it in time. Unset fields hold a
 * marker that is an ordinary number, so arithmetic here is mostly guarded by a test for it.
 * Predictions and energy heights ask the registered fix services for the average climb and the
 * stall speed, and do without when there is no answer.
 */
#include "input/fix/GpsFix.h"

#include "core/geo/Geodesy.h"
#include "input/InputSettings.h"
#include "input/fix/FixServices.h"

using fix::kUnset;

void CGpsFix::ClearInstrumentPart() {
  quality = fix::kNoFix;
  time = latitude = longitude = gpsAltitude = kUnset;
  geoidSeparation = 0.0;
  groundSpeed = track = navigationAltitude = pressureAltitude = kUnset;
  airspeed = heading = windDirection = windSpeed = vario = hdop = kUnset;
  enl = static_cast<int16_t>(fix::kUnsetInt);
  satellites = fix::kUnsetInt;
  interpolated = false;
}

void CGpsFix::ClearProcessingPart() {
  flags = 0;
  terrainElevation = energyAltitude = reserveEnergyAltitude = kUnset;
  circleCount = 0;
  turnAngle = turnRate = 0.0;
}

double CGpsFix::GetDisplayAltitude() const { return navigationAltitude + GetAltitudeOffset(); }

double CGpsFix::GetHeightAboveGround() const {
  if (navigationAltitude == kUnset || terrainElevation == kUnset) return kUnset;
  return navigationAltitude + GetAltitudeOffset() - terrainElevation;
}

namespace {
// Keeps the marker exact: -16384 plus a climb would pass for a real value.
void AddIfSet(double& value, double delta) {
  if (value != kUnset) value += delta;
}
}  // namespace

void CGpsFix::Predict(uint32_t elapsedMs, CGpsFix& out) const {
  out = *this;
  const double t = elapsedMs / 1000.0;
  // An unset time stays far below 1 even after the addition, so it still reads as no time.
  out.time += t / 86400.0;
  if (IsCircling() && windSpeed != kUnset && windDirection != kUnset) {
    // While circling the glider goes where the wind takes it.
    Destination(out.longitude, out.latitude, longitude, latitude, windSpeed * t, windDirection + geo::kPi);
  } else if (groundSpeed != kUnset && track != kUnset) {
    Destination(out.longitude, out.latitude, longitude, latitude, groundSpeed * t, track);
  }
  // The fix's own vario only decides whether altitudes move; the rate is the trace's average. At 2
  // m/s, 5000 ms add 10 m to each altitude that is set.
  if (vario == kUnset) return;
  double average = 0.0;
  const double climb = GetFixServices().GetTraceAverageVario(average) ? average * t : 0.0;
  AddIfSet(out.gpsAltitude, climb);
  AddIfSet(out.navigationAltitude, climb);
  AddIfSet(out.pressureAltitude, climb);
  AddIfSet(out.reserveEnergyAltitude, climb);
  AddIfSet(out.energyAltitude, climb);
}

double ComputeEnergyAltitude(double altitude, double airspeed, double stallSpeed) {
  if (altitude == kUnset) return kUnset;
  // The negated comparison also sends a NaN airspeed to the plain altitude. Otherwise 30 m/s over
  // a stall speed of 20 adds 10 * 10 * 0.05097, about 5.1 m.
  if (airspeed == kUnset || !(airspeed > stallSpeed)) return altitude;
  const double excess = airspeed - stallSpeed;
  return altitude + excess * excess * 0.0509683995922528;  // v^2 / (2 g)
}

double ComputeEnergyAltitude(double altitude, double airspeed) {
  double stall = 0.0;
  if (!GetFixServices().GetStallSpeed(stall)) return altitude;
  return ComputeEnergyAltitude(altitude, airspeed, stall);
}
