/*
 * Runs the hit tests on a snapshot of task points and keeps such points locked for longer work.
 * The hit tests lock one point at a time and copy what they need, while CNavPoints holds its
 * points exclusively until destroyed.
 */
#include "waypoints/tasks/nav/TaskRunEnum.h"

#include <cmath>

#include "core/geo/Geodesy.h"
#include "waypoints/taskpoint/TaskRunPoint.h"
#include "waypoints/tasks/ActiveTask.h"

CTaskRunEnum::CTaskRunEnum(CActiveTask* task) : CTaskEnumMid(task), m_activeTask(task) {}
CTaskRunEnum::~CTaskRunEnum() = default;

void CTaskRunEnum::ClearResults() {
  distanceToGo = arrivalMargin = arrivalMarginBestGlide = heightToFinish = kUnset;
  reachDistance = reachDistanceBestGlide = timeEnRoute = requiredGlideRatio = kUnset;
  crossTrackDistance = centreDistance = zoneDistance = centreBearing = kUnset;
}

int32_t CTaskRunEnum::HitPoint(double lon, double lat, double radius) {
  for (int32_t i = GetCount() - 1; i >= 0; --i) {
    CTaskRunPoint* p = GetPoint(i, ITF_LOCK_SHARED);
    if (!p) continue;
    double d = kUnset, b = 0;
    const bool ok = p->zone.HasCentre() && DistanceBearing(d, b, lon, lat, p->zone.longitude, p->zone.latitude);
    p->Unlock(ITF_LOCK_SHARED);
    p->Release();
    if (ok && d < radius) return i;
  }
  return -1;
}

int32_t CTaskRunEnum::HitLeg(double lon, double lat, double limit) {
  const int32_t count = GetCount();
  for (int32_t i = 1; i < count; ++i) {
    CTaskRunPoint* p = GetPoint(i, ITF_LOCK_SHARED);
    if (!p) continue;
    double d = 0, bearing = 0;
    const bool ok = DistanceBearing(d, bearing, lon, lat, p->longitude, p->latitude);
    const double a = bearing - p->legBearing;
    const double legDistance = p->legDistance;
    p->Unlock(ITF_LOCK_SHARED);
    p->Release();
    if (!ok) continue;
    // Seen from the position, the leg's end lies at angle a off the leg's direction. With d = 1000
    // m and a = 30 degrees, 866 m remain along the leg and the offset is 500 m: a hit if
    // legDistance is above 866 and limit above 500.
    const double across = std::fabs(std::sin(a) * d);
    const double along = std::cos(a) * d;
    if (along > 0 && along < legDistance && across < limit) return i;
  }
  return -1;
}

CNavPoints::CNavPoints(CTaskEnumMid& work) {
  const int32_t count = work.GetCount();
  m_points.reserve(count);
  // A null is stored too, so vector indexes stay equal to point indexes.
  for (int32_t i = 0; i < count; ++i) m_points.push_back(work.GetPoint(i, ITF_LOCK_EXCLUSIVE));
}

CNavPoints::~CNavPoints() {
  for (CTaskRunPoint* point : m_points) {
    if (!point) continue;
    // Unlock comes first: after Release the point may no longer exist.
    point->Unlock(ITF_LOCK_EXCLUSIVE);
    point->Release();
  }
}

bool CNavPoints::All() const {
  for (CTaskRunPoint* point : m_points)
    if (!point) return false;
  return true;
}
