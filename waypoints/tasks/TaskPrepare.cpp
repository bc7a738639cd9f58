// Task preparation: every zone's centre, leg values, radius in use and axis,
// and every point's own position (the target of an assigned area).
#include <cmath>

#include "core/geo/Geodesy.h"
#include "waypoints/taskpoint/DefaultZones.h"
#include "waypoints/taskpoint/TaskRunPoint.h"
#include "waypoints/tasks/TaskSteps.h"

namespace task_steps {

namespace {

// Legs shorter than this count as points on the same place.
constexpr double kCoincident = 10.0;
constexpr double kCircleTolerance = 1e-8;

// The direction style a point's zone acts with at its place in the task.
int32_t EffectiveStyle(int32_t style, int32_t i, int32_t count) {
  const bool first = i == 0, last = i == count - 1;
  if (style == kOzSymmetric) return first ? kOzNext : last ? kOzPrevious : kOzSymmetric;
  if (style == kOzNext && last) return kOzPrevious;
  if (first && (style == kOzStart || style == kOzPrevious)) return kOzNext;
  return style;
}

int32_t RoundHalfAway(double value) { return static_cast<int32_t>(std::lround(value)); }

void PrepareCentres(CLockedTaskPoints& p) {
  for (int32_t i = 0; i < p.Count(); ++i) {
    CTaskRunPoint& point = p[i];
    COzTrack& zone = point.zone;
    if (zone.defaultZone) point.ApplyDefaultZone();
    if (!zone.HasCentre()) {
      zone.latitude = point.latitude;
      zone.longitude = point.longitude;
    }
    zone.FreeOutline();
    if (i == 0) continue;
    const COzTrack& previous = p[i - 1].zone;
    Leg(previous.longitude, previous.latitude, zone.longitude, zone.latitude, zone.legDistance, zone.legBearing);
  }
}

void PrepareStarts(CLockedTaskPoints& p, CTaskStartsEnumMid& starts) {
  const int32_t count = starts.GetCount();
  for (int32_t s = 0; s < count; ++s) {
    CTaskRunPoint* start = starts.GetStart(s, ITF_LOCK_EXCLUSIVE);
    if (!start) continue;
    COzTrack& zone = start->zone;
    if (p.Count() > 0) zone.CopyFrom(p[0].zone, true);
    else GetDefaultZone(kTaskPointStart, zone);
    zone.latitude = start->latitude;
    zone.longitude = start->longitude;
    zone.radiusInUse = RoundHalfAway(zone.r1);
    zone.FreeOutline();
    zone.a12 = p.Count() > 1 ? p[1].zone.legBearing : 0.0;
    start->Unlock(ITF_LOCK_EXCLUSIVE);
    start->Release();
  }
}

void SetAxis(CLockedTaskPoints& p, int32_t i) {
  const int32_t count = p.Count();
  COzTrack& zone = p[i].zone;
  switch (EffectiveStyle(zone.style, i, count)) {
    case kOzNext:
      zone.a12 = i + 1 < count ? p[i + 1].zone.legBearing : 0.0;
      break;
    case kOzPrevious:
      zone.a12 = BelowTwoPi(zone.legBearing + geo::kPi);
      break;
    case kOzStart: {
      double distance = 0, bearing = 0;
      const COzTrack& first = p[0].zone;
      if (Leg(zone.longitude, zone.latitude, first.longitude, first.latitude, distance, bearing) && distance > 0)
        zone.a12 = bearing;
      break;
    }
    case kOzSymmetric:
      zone.a12 = BisectLegBearings(zone.legBearing, p[i + 1].zone.legBearing);
      break;
    default:
      break;  // fixed or not set: the axis stays
  }
}

// An area keeps a target inside it; a sector's target moves to the middle of
// its depth on the axis, anything else to the centre.
void PlaceTarget(CTaskRunPoint& point) {
  COzTrack& zone = point.zone;
  if (zone.assignedArea && point.latitude != COzPoint::kUnset && point.longitude != COzPoint::kUnset &&
      zone.IsInside(point.longitude, point.latitude))
    return;
  if (zone.assignedArea && std::fabs(zone.a1 - geo::kPi) > kCircleTolerance) {
    double lon = 0, lat = 0;
    if (Destination(lon, lat, zone.longitude, zone.latitude, (zone.r2 + zone.radiusInUse) / 2.0,
                    BelowTwoPi(zone.a12 + geo::kPi))) {
      point.longitude = lon;
      point.latitude = lat;
      return;
    }
  }
  point.latitude = zone.latitude;
  point.longitude = zone.longitude;
}

// A point followed by one on the same place looks along the next real leg.
void TurnBeforeCoincident(CLockedTaskPoints& p) {
  for (int32_t j = 1; j < p.Count(); ++j) {
    if (!(p[j].zone.legDistance < kCoincident)) continue;
    for (int32_t k = j + 1; k < p.Count(); ++k) {
      if (!(p[k].zone.legDistance >= kCoincident)) continue;
      if (p[j - 1].zone.style != kOzFixed) p[j - 1].zone.a12 = p[k].zone.legBearing;
      break;
    }
  }
}

// Points after the last real leg look back along it.
void TurnTrailingCoincident(CLockedTaskPoints& p) {
  int32_t last = p.Count() - 1;
  while (last > 0 && !(p[last].zone.legDistance >= kCoincident)) --last;
  const double bearing = last > 0 ? BelowTwoPi(p[last].zone.legBearing + geo::kPi) : 0.0;
  for (int32_t i = last + 1; i < p.Count(); ++i)
    if (p[i].zone.style != kOzFixed) p[i].zone.a12 = bearing;
}

}  // namespace

bool Leg(double lon1, double lat1, double lon2, double lat2, double& distance, double& bearing) {
  const double u = geo::kNoValue;
  if (lon1 != u && lat1 != u && lon2 != u && lat2 != u && DistanceBearing(distance, bearing, lon1, lat1, lon2, lat2) &&
      distance != u && bearing != u)
    return true;
  distance = 0;
  bearing = 0;
  return false;
}

double BelowTwoPi(double angle) { return WrapModulo(angle, geo::kTwoPi); }

void PrepareZones(CLockedTaskPoints& p, CTaskStartsEnumMid& starts) {
  PrepareCentres(p);
  PrepareStarts(p, starts);
  const int32_t count = p.Count();
  if (count > 0) {
    COzTrack& first = p[0].zone;
    const COzTrack& last = p[count - 1].zone;
    Leg(first.longitude, first.latitude, last.longitude, last.latitude, first.legDistance, first.legBearing);
  }
  for (int32_t i = 0; i < count; ++i) {
    p[i].zone.radiusInUse = RoundHalfAway(p[i].zone.r1);
    SetAxis(p, i);
    p[i].zone.ResetComputed();
    PlaceTarget(p[i]);
  }
  TurnBeforeCoincident(p);
  TurnTrailingCoincident(p);
}

}  // namespace task_steps
