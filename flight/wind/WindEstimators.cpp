/*
 * Decides for each fix which wind estimation runs, and implements two of them: the airspeed
 * iteration and the drift of circle centres. CWindEstimators reads the settings and the fix's
 * flags and feeds the matching collector; results reach the profile through StoreMeasurement.
 * Directions are in radians and name where the wind comes from, so turning one into a wind
 * velocity needs a minus sign. The collectors keep state between fixes and expect them in time
 * order.
 */
#include "flight/wind/WindEstimators.h"

#include <algorithm>
#include <cmath>

#include "core/geo/Geodesy.h"
#include "flight/FlightSettings.h"
#include "flight/trace/FlightTrace.h"
#include "flight/wind/WindProfile.h"
#include "input/InputSettings.h"
#include "input/fix/GpsFix.h"

namespace {
constexpr double kMinSpeed = 5.0;
constexpr double kTimeConstant = 180.0;

bool WindEstimatorsIsSet(double v) { return v != wind::kUnset; }
double WindEstimatorsDisplayAltitude(const CGpsFix& fix) { return WindEstimatorsIsSet(fix.navigationAltitude) ? fix.GetDisplayAltitude() : wind::kUnset; }
}  // namespace

void IterateAirspeed(const CGpsFix& fix, CWindProfile& profile) {
  if (!(fix.groundSpeed >= kMinSpeed) || !(fix.airspeed >= kMinSpeed) || !WindEstimatorsIsSet(fix.track)) return;
  double d = wind::kUnset, s = wind::kUnset, t = wind::kUnset;
  // Starts from the last stored measurement, whichever method made it, or from calm air when there
  // is none.
  profile.GetLastMeasurement(d, s, t);
  double wx = 0, wy = 0;
  if (WindEstimatorsIsSet(d) && WindEstimatorsIsSet(s)) {
    wx = -std::sin(d) * s;
    wy = -std::cos(d) * s;
  }
  const double ax = fix.groundSpeed * std::sin(fix.track) - wx, ay = fix.groundSpeed * std::cos(fix.track) - wy;
  const double estimated = std::hypot(ax, ay);
  if (!(estimated > 0)) return;
  // Shifting the wind by k times the air vector shortens that vector by 5 % of the error: 40
  // estimated and 30 measured give k = 0.0125 and a new estimate of 39.5.
  const double k = (estimated - fix.airspeed) * 0.05 / estimated;
  wx += k * ax;
  wy += k * ay;
  profile.StoreMeasurement(wind::kTasIter, std::atan2(wx, wy) + geo::kPi, std::hypot(wx, wy), WindEstimatorsDisplayAltitude(fix),
                           fix.time, kTimeConstant);
}

void CPositionDrift::Restart(double altitude) {
  m_latSum = m_lonSum = 0;
  m_samples = 0;
  m_lowest = m_highest = altitude;
}

// The mean position over one circle serves as its centre. The first circle's centre is the
// reference, and from the fifth circle on each completed circle gives a measurement. Leaving the
// circling discards the reference.
void CPositionDrift::OnFix(const CGpsFix& fix, CWindProfile& profile) {
  const double altitude = WindEstimatorsDisplayAltitude(fix);
  const int32_t circle = fix.circleCount;
  if (circle < 1) {
    m_firstLat = m_firstLon = wind::kUnset;
    Restart(altitude);
    m_circle = 1;
    return;
  }
  if (circle != m_circle && m_samples > 0) {
    const double lat = m_latSum / m_samples, lon = m_lonSum / m_samples;
    if (circle == 2) {
      m_firstLat = lat;
      m_firstLon = lon;
      // Time runs from the start of the second circle although the reference is the first one's
      // centre. When circle 5 begins, three circles have passed since, and the centres of circles
      // 1 and 4 are also three circles apart: 600 m in 75 s make 8 m/s.
      m_secondStart = fix.time;
    } else if (circle > 4 && WindEstimatorsIsSet(m_firstLat) && WindEstimatorsIsSet(m_secondStart)) {
      const double elapsed = (fix.time - m_secondStart) * 86400.0;
      double distance = 0, bearing = 0;
      // The bearing is stored unchanged as the wind direction, so the argument order matters:
      // newest centre first, then the reference.
      SphereDistanceBearing(distance, bearing, lon, lat, m_firstLon, m_firstLat);
      const double middle = WindEstimatorsIsSet(m_lowest) && WindEstimatorsIsSet(m_highest) ? (m_lowest + m_highest) / 2 : wind::kUnset;
      if (elapsed > 0)
        profile.StoreMeasurement(wind::kPosDrift, bearing, distance / elapsed, middle, fix.time, kTimeConstant);
    }
    // The fix that opens a new circle seeds the altitude range, but its position enters no mean.
    Restart(altitude);
    m_circle = circle;
    return;
  }
  if (WindEstimatorsIsSet(altitude)) {
    m_lowest = WindEstimatorsIsSet(m_lowest) ? std::min(m_lowest, altitude) : altitude;
    m_highest = WindEstimatorsIsSet(m_highest) ? std::max(m_highest, altitude) : altitude;
  }
  if (WindEstimatorsIsSet(fix.latitude) && WindEstimatorsIsSet(fix.longitude)) {
    m_latSum += fix.latitude;
    m_lonSum += fix.longitude;
    ++m_samples;
  }
  m_circle = circle;
}

void CWindEstimators::OnFix(const CGpsFix& fix, CWindProfile& profile, const CFlightTrace* trace) {
  const SFlightSettings settings = ReadFlightSettings();
  const uint16_t airNeeds = fix::kNoGroundSpeed | fix::kNoTrack | fix::kNoAirspeed | fix::kLowQualityIas;
  const bool iterate = settings.wind3 && !(fix.flags & airNeeds);
  const bool groundVector = !(fix.flags & (fix::kNoGroundSpeed | fix::kNoTrack));
  // The airspeed iteration takes precedence over the circle fit. With wind2 on, the drift method
  // gets a fix just when its ground speed or track is missing; with wind2 off it can run beside
  // the iteration.
  if (groundVector && settings.wind2) {
    if (!iterate) {
      const CFlightTrace& t = trace ? *trace : GetFlightTrace();
      TracePoint previous;
      const bool have = t.GetLastPoint(previous);
      const int32_t index = t.GetCount() - 1;
      m_circle.Collect(fix, have ? &previous : nullptr, have ? t.GetAltitude(index) : wind::kUnset, profile);
    }
  } else if (settings.wind1) {
    m_drift.OnFix(fix, profile);
  }
  if (iterate) IterateAirspeed(fix, profile);
}
