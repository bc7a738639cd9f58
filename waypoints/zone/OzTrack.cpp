/*
 * Follows a flight through a zone one fix at a time. Step turns the position into distance and
 * bearing to the centre, updates the nearest boundary point if asked, and works out whether the
 * start gates are still pending. It then hands over to StepLine for a line or to StepArea for any
 * other zone, and their return code tells the caller what happened. Entry time, exit time and
 * samples carry over from fix to fix, so fixes must come in time order and ResetProgress must
 * precede a new flight.
 */
#include "waypoints/zone/OzTrack.h"

#include <cmath>

#include "core/geo/Geodesy.h"
#include "core/geo/UnitConverter.h"

namespace {
constexpr double kOzTrackSecondsPerDay = 86400.0;

// The local time of day of a UTC day number, in [0, 1).
double LocalTimeOfDay(double days) {
  // The offset is added to a fraction of a day, so it counts in days. The sum may leave the day
  // and is wrapped: 0.95 + 0.10 = 1.05 gives 0.05. Without active units the result is plain UTC.
  const double offset = g_activeUnits ? g_activeUnits->GetUtcOffset() : 0.0;
  return WrapModulo(days - std::floor(days) + offset, 1.0);
}

// Side of the line and position along and across its axis.
struct LineSide {
  double along;
  double across;
  bool before;  // the centre still lies ahead in the direction of the axis
};
}  // namespace

COzTrack::COzTrack() : m_samples{} {}
COzTrack::~COzTrack() = default;

COzTrack* COzTrack::Alloc() {
  COzTrack* zone = new COzTrack();
  if (zone) zone->Unlock(ITF_LOCK_EXCLUSIVE);
  return zone;
}

void COzTrack::Free(COzTrack* zone) { ItfSafeRelease(zone); }

void COzTrack::Clear() {
  COzShape::Clear();
  ResetProgress();
}

// Progress is taken only from another COzTrack; for any other zone the cast gives null and just
// the base part is copied.
void COzTrack::CopyFrom(const COzBase& other, bool withAll) {
  const auto* track = dynamic_cast<const COzTrack*>(&other);
  if (withAll && track && track != this) {
    entryTime = track->entryTime;
    exitTime = track->exitTime;
    m_sampleCount = track->m_sampleCount;
    for (int32_t i = 0; i < kMaxSamples; ++i) m_samples[i] = track->m_samples[i];
  }
  COzShape::CopyFrom(other, withAll);
}

void COzTrack::ResetProgress() {
  m_sampleCount = 0;
  entryTime = exitTime = kUnset;
}

int32_t COzTrack::Step(double now, double lon, double lat, double altitude, double previousTime, double previousLon,
                       double previousLat, bool applyStartRules, const OzTaskRules* rules, bool computeNearest) {
  const Polar here = ToCentre(lon, lat);
  if (computeNearest) NearestAt(here, nearestLongitude, nearestLatitude, boundaryDistance);
  // A repeated or older fix fails this test. It still refreshes the nearest point and the sign of
  // the distance, but cannot enter, leave or cross anything.
  const bool timesUsable = now != kUnset && previousTime != kUnset && previousTime < now;
  if (!timesUsable) {
    if (computeNearest && boundaryDistance != kUnset && InsideAt(here)) boundaryDistance = -boundaryDistance;
    return kOzNothing;
  }
  const bool useRules = applyStartRules && rules;
  // Gate times are fractions of a local day. With firstGate 0.5 and a grace period of 30 s, the
  // gates are pending until 11:59:30.
  const bool gatesPending = useRules && rules->GatesActive() &&
                            LocalTimeOfDay(now) < rules->firstGate - rules->gracePeriod / kOzTrackSecondsPerDay;
  if (lineOnly) return StepLine(now, here, previousTime, previousLon, previousLat, gatesPending);

  bool inside = InsideAt(here);
  if (computeNearest && boundaryDistance != kUnset && inside) boundaryDistance = -boundaryDistance;
  // Above the start height the fix counts as outside, so climbing past the limit within the zone
  // reports it as left. The sign of boundaryDistance was settled before this and follows the
  // geometry alone.
  if (useRules && inside && rules->startTop && rules->maxStartAltitude != kUnset && altitude != kUnset &&
      altitude > rules->maxStartAltitude)
    inside = false;
  return StepArea(now, lon, lat, previousTime, gatesPending, inside);
}

int32_t COzTrack::StepLine(double now, const Polar& here, double previousTime, double previousLon,
                           double previousLat, bool gatesPending) {
  // The bearing runs from the position to the centre, so along is positive ahead of the line and
  // negative past it. With a12 = 0, a position 300 m south has along 300, and one 100 m north has
  // -100.
  const auto side = [this](const Polar& p) {
    const double diff = AngleDifference(p.bearing, a12);
    return LineSide{std::cos(diff) * p.distance, std::sin(diff) * p.distance, std::fabs(diff) < geo::kPi / 2};
  };
  const Polar there = ToCentre(previousLon, previousLat);
  if (!here.ok || !there.ok) return kOzNothing;
  const LineSide before = side(there);
  const LineSide after = side(here);
  // Both fixes on one side means no crossing. Equal along values would make the division below
  // divide by zero.
  if (before.before == after.before || before.along == after.along) return kOzNothing;
  // Linear interpolation to the point where along is 0. From 300 to -100, t = 300 / 400 = 0.75;
  // with across going from 40 to 80 the crossing lies 40 + 0.75 * 40 = 70 m from the centre, and
  // counts only if radiusInUse exceeds 70.
  const double t = before.along / (before.along - after.along);
  const double crossing = before.across + t * (after.across - before.across);
  if (!(radiusInUse > std::fabs(crossing))) return kOzNothing;
  if (!before.before) return kOzCrossedEarly;  // against the line's direction
  // The times are those of the fixes on either side of the line, not of the interpolated crossing.
  // They are recorded while gates are pending too; only the returned code differs.
  entryTime = previousTime;
  exitTime = now;
  AddSample(previousTime, previousLon, previousLat, false);
  return gatesPending ? kOzCrossedEarly : kOzLineCrossed;
}

// An entry time without an exit time means the flight is inside. While gates are pending no entry
// is recorded, so a flight already waiting inside gets kOzEntered with the first fix after they
// open. Entering again after leaving overwrites the entry time and unsets the exit time.
int32_t COzTrack::StepArea(double now, double lon, double lat, double previousTime, bool gatesPending, bool inside) {
  const bool entered = entryTime != kUnset && exitTime == kUnset;
  if (inside) {
    if (gatesPending) return kOzInside;
    AddSample(now, lon, lat, false);
    if (entered) return kOzInside;
    entryTime = now;
    exitTime = kUnset;
    return kOzEntered;
  }
  if (!entered) return kOzNothing;
  // The exit is dated to the previous fix, not to the present one that was found outside.
  exitTime = previousTime;
  return gatesPending ? kOzNothing : kOzLeft;
}
