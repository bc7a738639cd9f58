/*
 * Keeps a task's name, type text and figures in step with its points. The overrides let CTaskBase
 * do its part first and then add their own. ClearPoints and CopyRoute end in UpdateStatistics,
 * which hands the task to CTaskEnumMid for classifying, while Clear simply zeroes the figures.
 */
#include "waypoints/tasks/NamedTask.h"

#include "core/geo/Geodesy.h"
#include "waypoints/point/WpItem.h"
#include "waypoints/route/RteBase.h"
#include "waypoints/tasks/TaskEnumMid.h"

void CNamedTask::ClearStatistics() {
  isTriangle = 0;
  isFai = 0;
  triangleDistance = 0;
  taskDistance = 0;
  zoneCentreDistance = 0;
  signedArea = 0;
}

void CNamedTask::CopyStatistics(const CNamedTask& other) {
  name = other.name;
  typeText = other.typeText;
  isTriangle = other.isTriangle;
  isFai = other.isFai;
  triangleDistance = other.triangleDistance;
  taskDistance = other.taskDistance;
  zoneCentreDistance = other.zoneCentreDistance;
  signedArea = other.signedArea;
}

void CNamedTask::Clear() {
  CTaskBase::Clear();
  name.clear();
  typeText.clear();
  ClearStatistics();
}

void CNamedTask::ClearPoints() {
  CTaskBase::ClearPoints();
  UpdateStatistics();
}

void CNamedTask::UpdateStatistics() {
  CTaskEnumMid work(this);
  work.Classify();
}

void CNamedTask::ApplyAreaFlag() {
  CTaskBase::ApplyAreaFlag();
  ForEachTaskPoint(*this, ITF_LOCK_EXCLUSIVE, [](CTaskRunPoint& point, int32_t, int32_t) {
    if (point.type != kTaskPointNotSet) point.zone.defaultZone = point.IsDefaultZone();
  });
}

void CNamedTask::CopyRoute(CRteBase& route) {
  ClearPoints();
  route.UpdateAreaFlag();
  const int32_t count = route.points.GetCount();
  // Leaves out the route's first and last point: of five points, 1, 2 and 3 are copied, and a
  // route of fewer than three gives none. A point without a waypoint is skipped.
  for (int32_t i = 1; i < count - 1; ++i) {
    CWpOzBase* source = route.GetPoint(i);
    CWpItem* waypoint = source ? source->GetWaypoint() : nullptr;
    if (waypoint) {
      CTaskRunPoint* point = CTaskRunPoint::Alloc();
      if (const COzTrack* zone = source->GetZone()) {
        point->zone.CopyFrom(*zone, true);
        // SaveTask writes a zone's text only while this is 0. ApplyAreaFlag below sets it again if
        // the zone turns out to equal its default.
        point->zone.defaultZone = 0;
        point->latitude = zone->latitude;
        point->longitude = zone->longitude;
      }
      point->SetWaypoint(waypoint, false);
      AddPoint(point);
      point->Release();
    }
    ItfSafeRelease(source);
  }
  name = route.name;
  options.CopyFrom(route.options);
  starts.CopyFrom(route.starts);
  // Has to follow the copying of the options, because it reads their assignedArea flag.
  ApplyAreaFlag();
  UpdateStatistics();
}

// The limit itself is outside: centres 99 m apart close the task, 100 m do not. A point that
// cannot be had or a zone without a centre gives false.
bool CNamedTask::IsClosed() {
  const int32_t count = GetCount();
  if (count < 2) return false;
  CTaskRunPoint* first = GetPoint(0, ITF_LOCK_SHARED);
  CTaskRunPoint* last = GetPoint(count - 1, ITF_LOCK_SHARED);
  double distance = 0, bearing = 0;
  const bool closed = first && last && first->zone.HasCentre() && last->zone.HasCentre() &&
                      DistanceBearing(distance, bearing, first->zone.longitude, first->zone.latitude,
                                      last->zone.longitude, last->zone.latitude) &&
                      distance < kClosedTaskDistance;
  for (CTaskRunPoint* p : {first, last}) {
    if (!p) continue;
    p->Unlock(ITF_LOCK_SHARED);
    p->Release();
  }
  return closed;
}

int32_t CNamedTask::CountAreaPoints() {
  int32_t areas = 0;
  ForEachTaskPoint(*this, ITF_LOCK_SHARED, [&areas](CTaskRunPoint& point, int32_t, int32_t) {
    if (point.zone.assignedArea) ++areas;
  });
  return areas;
}
