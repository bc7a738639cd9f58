// Building a route from the points of a task.
#include "waypoints/container/WpEnumMid.h"
#include "waypoints/point/WpItem.h"
#include "waypoints/route/RteBase.h"
#include "waypoints/taskpoint/TaskRunPoint.h"
#include "waypoints/zone/OzTrack.h"

namespace {

// A task point's waypoint lies at most this far from its zone centre.
constexpr double kSameWaypoint = 50.0;

// A referenced waypoint: the one of that name nearest to the zone centre,
// else a new one made from the point.
CWpItem* WaypointFor(const CTaskRunPoint& point, CWpEnumMid* waypoints) {
  if (waypoints) {
    const int32_t found =
        waypoints->FindNearestByName(point.name, point.zone.longitude, point.zone.latitude, kSameWaypoint, false);
    if (found >= 0)
      if (CWpItem* wp = waypoints->GetItem(found, ITF_LOCK_NONE)) return wp;
  }
  auto* wp = new CWpItem();
  wp->SetFromTaskPoint(point);
  wp->Unlock(ITF_LOCK_EXCLUSIVE);
  return wp;
}

// A zone of its own for a point whose zone is not the default one; an area
// keeps the target as its centre (the waypoint keeps the area centre).
COzTrack* ZoneFor(const CTaskRunPoint& point) {
  if (point.IsDefaultZone()) return nullptr;
  COzTrack* zone = COzTrack::Alloc();
  zone->CopyFrom(point.zone, true);
  if (zone->assignedArea) {
    zone->latitude = point.latitude;
    zone->longitude = point.longitude;
  }
  return zone;
}

}  // namespace

void CRteBase::SetFromTask(const CRteSource& task, CWpEnumMid* waypoints) {
  Clear();
  for (CTaskRunPoint* source : task.points) {
    CWpOzBase* point = CWpOzBase::Alloc();
    if (source) {
      CWpItem* wp = WaypointFor(*source, waypoints);
      point->SetWaypoint(wp);
      wp->Release();
      COzTrack* zone = ZoneFor(*source);
      point->SetZone(zone);
      ItfSafeRelease(zone);
    }
    points.Add(point);
    point->Release();
  }
  name = task.name;
  if (task.options) options.CopyFrom(*task.options);
  if (task.starts) starts.CopyFrom(*task.starts);
  ApplyAreaFlag();
}
