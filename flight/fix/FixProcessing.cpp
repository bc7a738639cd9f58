/*
 * Accepts or refuses each fix, then completes it against two references: earlier fixes for jumps,
 * and the newest trace point for speed, climb and turning. ProcessFix runs the steps in a fixed
 * order because each uses what earlier ones filled in: dead reckoning and wind give airspeed,
 * airspeed gives energy altitude, and that gives the vario. The wind and statistics hooks follow,
 * then the take-off, landing and thermal events. A refused fix returns before the trace is read.
 * Noise, turn rate and turned angle carry over between fixes, so calls must follow the order of
 * the fixes.
 */
#include "flight/fix/FixProcessing.h"

#include <cmath>

#include "core/geo/Geodesy.h"
#include "flight/fix/FixProcessingHooks.h"
#include "input/InputSettings.h"
#include "input/fix/CarriedAltitude.h"

namespace {

constexpr double kJumpAltitude = 100.0;                       // m
constexpr double kJumpTime = 30.0 / 86400.0;                  // days
constexpr double kJumpAngle = 0.00015696677356929334;        // 1000 m as a central angle
constexpr double kMaxAcceleration = 10.0;                     // m/s^2, for dead-reckoned speeds
constexpr double kFastTurn = 0.10471975511965978;             // 6 deg/s
constexpr double kSlowTurn = 0.03490658503988659;             // 2 deg/s
constexpr double kLongGapTurn = 0.05235987755982989;          // 3 deg/s
constexpr double kThermallingSpeed = 22.222222216;            // 80 km/h
// A stored track of 16384 units is a quarter turn, pi/2.
constexpr double kTrackUnit = geo::kPi / 32768.0;
constexpr int16_t kFixProcessingUnset16 = -16384;
constexpr uint16_t kCircling = fix::kCirclingLeft | fix::kCirclingRight;

bool FixProcessingIsSet(double value) { return value != fix::kUnset; }

bool PointIsCircling(const STraceFixPoint& point) { return (point.flags & kCircling) != 0; }
bool PointIsClimbing(const STraceFixPoint& point) { return point.vario != kFixProcessingUnset16 && point.vario > 0; }

// Runs before missing values are filled in, so the flags tell what the instruments did not
// deliver, even if the fix later holds a computed value. ComputeVario relies on this for the kind
// of altitude.
void SetMissingValueFlags(CGpsFix& fix) {
  if (!FixProcessingIsSet(fix.navigationAltitude)) fix.flags |= fix::kNoPressureAltitude;
  if (!FixProcessingIsSet(fix.airspeed)) fix.flags |= fix::kNoAirspeed;
  if (!FixProcessingIsSet(fix.groundSpeed)) fix.flags |= fix::kNoGroundSpeed;
  if (!FixProcessingIsSet(fix.heading)) fix.flags |= fix::kNoHeading;
  if (!FixProcessingIsSet(fix.track)) fix.flags |= fix::kNoTrack;
  if (!FixProcessingIsSet(fix.vario)) fix.flags |= fix::kNoVario;
}

// An unset value on either side is no difference, so a fix that lacks an altitude is not refused
// for it.
bool Differ(double a, double b, double limit) { return FixProcessingIsSet(a) && FixProcessingIsSet(b) && std::fabs(a - b) > limit; }

bool IsJump(const CGpsFix& fix, const CGpsFix& previous) {
  if (Differ(fix.navigationAltitude, previous.navigationAltitude, kJumpAltitude)) return true;
  if (Differ(fix.gpsAltitude, previous.gpsAltitude, kJumpAltitude)) return true;
  // Any step back in time is a jump, and so is a gap of 31 s; equal times are not.
  if (FixProcessingIsSet(fix.time) && FixProcessingIsSet(previous.time) &&
      (fix.time < previous.time || fix.time > previous.time + kJumpTime))
    return true;
  const bool positions = FixProcessingIsSet(fix.latitude) && FixProcessingIsSet(fix.longitude) && FixProcessingIsSet(previous.latitude) &&
                         FixProcessingIsSet(previous.longitude);
  return positions &&
         FlatDistance(fix.longitude, fix.latitude, previous.longitude, previous.latitude, false, 0) > kJumpAngle;
}

// Ground speed and track from the way flown since the trace point.
void DeadReckon(CGpsFix& fix, const STraceFixPoint& point, double dt) {
  if (point.flags & fix::kPoorForCircling) return;
  // Only missing values are computed; a measured speed or track is kept.
  if (!FixProcessingIsSet(fix.latitude) || !FixProcessingIsSet(fix.longitude) || (FixProcessingIsSet(fix.groundSpeed) && FixProcessingIsSet(fix.track))) return;
  double distance = 0, bearing = 0;
  SphereDistanceBearing(distance, bearing, point.longitude, point.latitude, fix.longitude, fix.latitude);
  if (FixProcessingIsSet(dt) && dt > 0 && !FixProcessingIsSet(fix.groundSpeed)) {
    double speed = distance / dt;
    if (point.groundSpeed != kFixProcessingUnset16) {
      // No glider changes its speed faster than this: a position error is not a speed.
      const double before = point.groundSpeed * 0.01, limit = kMaxAcceleration * dt;
      // From 30 m/s with dt 2 s the limit is 20 m/s, so a computed 100 m/s is cut to 50.
      if (std::fabs(speed - before) > limit) speed = before + (speed > before ? limit : -limit);
    }
    fix.groundSpeed = speed;
  }
  // Over 10 m or less the bearing is too uncertain; the track stays unset and TakeFromTracePoint
  // may supply the last one.
  if (!FixProcessingIsSet(fix.track) && distance > 10.0) fix.track = bearing;
}

// Adds wind to ground velocity, which takes the wind direction as the one it blows from: 30 m/s
// over ground to the north with 10 m/s from the north gives an airspeed of 40 m/s.
void ComputeAirVector(CGpsFix& fix) {
  if (!FixProcessingIsSet(fix.groundSpeed) || !FixProcessingIsSet(fix.track) || !FixProcessingIsSet(fix.windSpeed) || !FixProcessingIsSet(fix.windDirection)) return;
  if (FixProcessingIsSet(fix.airspeed) && FixProcessingIsSet(fix.heading)) return;
  const double x = fix.groundSpeed * std::sin(fix.track) + fix.windSpeed * std::sin(fix.windDirection);
  const double y = fix.groundSpeed * std::cos(fix.track) + fix.windSpeed * std::cos(fix.windDirection);
  if (!FixProcessingIsSet(fix.airspeed)) fix.airspeed = std::sqrt(x * x + y * y);
  if (!FixProcessingIsSet(fix.heading)) {
    const double heading = std::atan2(x, y);
    // atan2 gives angles from -pi to pi; negative ones move up a full turn, so -pi/2 becomes
    // 3pi/2.
    fix.heading = heading < 0 ? heading + geo::kTwoPi : heading;
  }
}
}  // namespace

bool CFixProcessor::PassesTimeAndJumpTests(CGpsFix& fix, CGpsFix& previous) {
  if (fix.quality == fix::kReceiverBad && FixProcessingIsSet(m_lastGoodTime) && fix.time < m_lastGoodTime) {
    fix.quality = fix::kBad;
    return false;
  }
  if (fix.quality > fix::kReceiverBad) m_lastGoodTime = fix.time;
  // These fixes pass without a jump test and leave both comparison fixes as they were.
  if (fix.quality <= fix::kLastFix) return true;
  // A fix that agrees with the last one passed is good even after a refused
  // one, so one bad fix costs one fix, and a faulty sentence in every cycle
  // costs the others none.
  const bool jump = IsJump(fix, previous) && IsJump(fix, m_lastPassed);
  // Compared with the next fix whatever the verdict: a real jump costs one fix.
  previous = fix;
  if (!jump) m_lastPassed = fix;
  return !jump;
}

void CFixProcessor::CompleteGoodFix(CGpsFix& fix, const STraceFixPoint* point, double dt) {
  CFixProcessingHooks& hooks = GetFixProcessingHooks();
  if (point) DeadReckon(fix, *point, dt);
  // The wind must be in the fix before the air vector is computed, and dead reckoning before that,
  // because ComputeAirVector needs all four ground and wind values.
  hooks.FillFixWind(fix);
  ComputeAirVector(fix);
}

// The fallback after dead reckoning: what is still missing is taken from the last trace point.
void CFixProcessor::TakeFromTracePoint(CGpsFix& fix, const STraceFixPoint& point) {
  if (!FixProcessingIsSet(fix.gpsAltitude) && FixProcessingIsSet(point.gpsAltitude)) {
    fix.gpsAltitude = point.gpsAltitude;
    // Marks the altitude as carried over, so it can be told from a measured one.
    fix.flags |= fix::kGpsAltitudeCarried;
  }
  if (!FixProcessingIsSet(fix.navigationAltitude) && FixProcessingIsSet(point.navigationAltitude)) fix.navigationAltitude = point.navigationAltitude;
  if (!FixProcessingIsSet(fix.groundSpeed) && point.groundSpeed != kFixProcessingUnset16) fix.groundSpeed = point.groundSpeed * 0.01;
  if (!FixProcessingIsSet(fix.track) && point.track != kFixProcessingUnset16) fix.track = point.track * kTrackUnit;
}

void CFixProcessor::ComputeVario(CGpsFix& fix, const STraceFixPoint* point, double dt, double altitudeReserve) {
  // A vario from the instruments is kept. Otherwise a rise in energy altitude from 1000 to 1010 m
  // in 5 s gives 2 m/s.
  if (point && !FixProcessingIsSet(fix.vario) && FixProcessingIsSet(dt) && dt > 0 && FixProcessingIsSet(point->energyAltitude)) {
    if (!FixProcessingIsSet(fix.energyAltitude)) {
      fix.reserveEnergyAltitude = fix::kUnset;
      return;
    }
    // Only a climb between altitudes of one kind: pressure with pressure, GPS with GPS.
    if ((fix.flags & fix::kNoPressureAltitude) == (point->flags & fix::kNoPressureAltitude))
      fix.vario = (fix.energyAltitude - point->energyAltitude) / dt;
  }
  // With the default reserve of 100 m and no offset, an energy altitude of 1500 m leaves 1400 m.
  fix.reserveEnergyAltitude =
      FixProcessingIsSet(fix.energyAltitude) ? fix.energyAltitude + GetAltitudeOffset() - altitudeReserve : fix::kUnset;
}

void CFixProcessor::UpdateEngine(CGpsFix& fix, const SFixProcessingSettings& settings) {
  if (fix.enl != fix::kUnsetInt) {
    if (fix.enl < 1) fix.enl = 0;
    if (fix.enl > 998) fix.enl = 999;
    // Each new value weighs 1/11, so a short noise does not count as an engine: from 0, a steady
    // 999 needs five fixes to pass the default threshold of 350. A fix without a noise value
    // leaves the mean unchanged.
    m_enlMean = settings.autoEnl ? (m_enlMean * 10 + fix.enl) / 11 : 0.0;
  }
}

void CFixProcessor::UpdateCirclingState(CGpsFix& fix, int32_t inputMode, const STraceFixPoint* point, double dt) {
  CFixProcessingHooks& hooks = GetFixProcessingHooks();
  fix.flags &= ~(fix::kFlying | kCircling);
  if (hooks.GetLoggerState() != 0) fix.flags |= fix::kFlying;
  if (!fix.Is3D() && fix.quality != fix::kOk) {
    // A poor fix takes over the circling bits of the trace point, so it does not by itself end a
    // thermal.
    if (point) fix.flags |= point->flags & kCircling;
    fix.flags |= fix::kPoorForCircling;
  } else if (inputMode == 2) {
    if (point) fix.flags |= fix::kFlying;
    if (point && hooks.GetStartTime() < 0 && !hooks.GetSettings().engineSwitch) hooks.SetStartTime(fix.time);
  }
  // Without a track at both ends and a positive time step no turn can be measured; the smoothed
  // rate and the turned angle wait for the next usable fix.
  if (fix.quality <= fix::kReceiverBad || !point || !FixProcessingIsSet(dt) || !(dt > 0) || !FixProcessingIsSet(fix.track) ||
      point->track == kFixProcessingUnset16)
    return;
  const double delta = AngleDifference(fix.track, point->track * kTrackUnit);
  // Smooths the rate with a time constant of 6 s. From rate 0, a turn of 0.6 rad in 2 s gives
  // 0.075 rad/s instead of the raw 0.3; that lies between the slow and fast limits, so it counts
  // as circling only when already thermalling.
  m_turnRate = (delta / 6 + m_turnRate) / (dt / 6 + 1);
  fix.turnRate = m_turnRate;
  const double rate = std::fabs(m_turnRate);
  // Once circling in a climb, the lower limit is enough to stay in it, so the state does not
  // flicker when the turn widens.
  const bool thermalling = PointIsCircling(*point) && PointIsClimbing(*point);
  const uint16_t rateBit = m_turnRate > 0 ? fix::kCirclingLeft : fix::kCirclingRight;
  bool circling = false;
  uint16_t bit = rateBit;
  if (dt < 12) {
    circling = rate > kFastTurn || (rate > kSlowTurn && thermalling);
  } else {
    // Over a long gap the track difference can hide whole circles, so a low ground speed after a
    // circling climb also counts.
    circling = rate > kLongGapTurn || (FixProcessingIsSet(fix.groundSpeed) && fix.groundSpeed < kThermallingSpeed && thermalling);
    // For the same reason the direction is kept from the trace point where it has one.
    if (point->flags & kCircling) bit = point->flags & kCircling;
  }
  if (circling) {
    fix.flags |= bit;
    m_turnAngle += delta;
    // Counts full circles only: 13 rad of turning is 2.
    fix.circleCount = static_cast<int32_t>(std::fabs(m_turnAngle) / geo::kTwoPi);
  } else {
    m_turnAngle = 0;
    fix.circleCount = 0;
  }
  fix.turnAngle = m_turnAngle;
}

void CFixProcessor::RaiseFlightEvents(const CGpsFix& fix, const STraceFixPoint* point) {
  // The trace point still holds the state before this fix, so comparing the two shows the change.
  if (!point || fix.quality <= fix::kBad) return;
  const bool wasFlying = point->flags & fix::kFlying, flying = fix.flags & fix::kFlying;
  if (!wasFlying && flying) GetFixProcessingHooks().OnTakeOff(fix);
  if (wasFlying && !flying) GetFixProcessingHooks().OnLanding(fix);
}

void CFixProcessor::DetectThermals(CGpsFix& fix, const STraceFixPoint* point) {
  CFixProcessingHooks& hooks = GetFixProcessingHooks();
  fix.flags &= ~fix::kThermalDetection;
  // Before the soaring start is known, circling is not reported as a thermal.
  if (hooks.GetStartTime() < 0) return;
  fix.flags |= fix::kThermalDetection;
  if (!point) return;
  const bool was = PointIsCircling(*point), is = fix.IsCircling();
  if (!was && is) hooks.OnCirclingStart(fix);
  if (was && !is) hooks.OnCirclingEnd(fix);
  // The first circling fix goes to both the start and the update hook; the fix that ends the
  // circling goes only to the end hook.
  if (is) hooks.OnCirclingUpdate(fix);
}

bool CFixProcessor::ProcessFix(CGpsFix& fix, int32_t inputMode, CGpsFix& previous) {
  CFixProcessingHooks& hooks = GetFixProcessingHooks();
  const SFixProcessingSettings settings = hooks.GetSettings();
  const double qnh = GetQnhCorrection();
  fix.navigationAltitude = FixProcessingIsSet(fix.pressureAltitude) ? fix.pressureAltitude + qnh : fix::kUnset;
  SetMissingValueFlags(fix);
  // Exactly 0/0 is taken as no position, and the quality is lowered so that the fix does not count
  // as good.
  if (fix.latitude == 0.0 && fix.longitude == 0.0) {
    fix.latitude = fix.longitude = fix::kUnset;
    if (fix.quality > fix::kReceiverBad) fix.quality = fix::kReceiverBad;
  }
  // The run's first fix: the trace before it is from before a restart, so no
  // climb is measured across the gap (the altitudes may be of another kind).
  const bool firstOfRun = !FixProcessingIsSet(previous.time);
  // This may overwrite previous, so firstOfRun has to be read before it.
  if (!PassesTimeAndJumpTests(fix, previous)) return false;

  // A copy, so it stays usable for DetectThermals after a take-off has cleared the trace.
  STraceFixPoint last;
  const STraceFixPoint* point = hooks.GetLastTracePoint(last) ? &last : nullptr;
  const double dt = point && fix.quality > fix::kBad && FixProcessingIsSet(fix.time) && FixProcessingIsSet(point->time)
                        ? (fix.time - point->time) * 86400.0
                        : fix::kUnset;
  // The GPS altitude steps in only after the missing-value flags and the jump test, so both work
  // on the pressure altitude alone.
  if (!FixProcessingIsSet(fix.navigationAltitude) && FixProcessingIsSet(fix.gpsAltitude)) fix.navigationAltitude = fix.gpsAltitude + qnh;
  fix.terrainElevation = FixProcessingIsSet(fix.latitude) && FixProcessingIsSet(fix.longitude)
                             ? hooks.GetTerrainElevation(fix.latitude, fix.longitude)
                             : fix::kUnset;
  // A fix below this quality gets no speed or track from its position, only the wind.
  if (fix.quality < fix::kOk) {
    hooks.FillFixWind(fix);
  } else {
    CompleteGoodFix(fix, point, dt);
  }
  if (point) TakeFromTracePoint(fix, *point);
  fix.energyAltitude = ComputeEnergyAltitude(fix.navigationAltitude, fix.airspeed);
  ComputeVario(fix, point, firstOfRun ? fix::kUnset : dt, settings.altitudeReserve);
  UpdateEngine(fix, settings);
  UpdateCirclingState(fix, inputMode, point, dt);
  if (m_enlMean > settings.enlThreshold || settings.engineSwitch) fix.flags |= fix::kEngineRunning;
  hooks.WindOnFix(fix);
  hooks.StatisticsOnFix(fix);
  // Take-off clears the thermal list, so it must come before thermal detection; otherwise a
  // thermal begun on this fix would be lost.
  RaiseFlightEvents(fix, point);
  DetectThermals(fix, point);
  return true;
}

// The last passed fix is kept too, so the jump test still has its reference in the new flight.
void CFixProcessor::Reset() {
  m_lastGoodTime = fix::kUnset;
  m_enlMean = 0.0;
  m_turnAngle = 0.0;
}

CFixProcessor& GetFixProcessor() {
  static CFixProcessor processor;
  return processor;
}

bool ProcessFix(CGpsFix& fix, int32_t inputMode, CGpsFix& previous) {
  return GetFixProcessor().ProcessFix(fix, inputMode, previous);
}

void ResetFixProcessing() { GetFixProcessor().Reset(); }
