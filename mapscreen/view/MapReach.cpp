// The glide reach markers on the target line and, for a task point, on the
// remaining legs of the task.
#include <algorithm>

#include "mapscreen/view/MapView.h"
#include "mapscreen/view/ReachMarkers.h"
#include "waypoints/taskpoint/TaskRunPoint.h"
#include "waypoints/tasks/ActiveTask.h"
#include "waypoints/tasks/nav/TaskRunEnum.h"

namespace {

constexpr uint32_t kMapReachItemWaitMs = 20;

bool MapReachKnown(double value) { return value != CMapView::kUnset; }

}  // namespace

// The remaining task's points on the screen, the current point first; empty
// when a point could not be read at once.
std::vector<SReachLegEnd> CMapView::RemainingTaskOnScreen(int32_t current) {
  std::vector<SReachLegEnd> rest;
  CTaskRunEnum points(&GetActiveTask());
  for (int32_t i = std::max(current, 0); i < points.GetCount(); ++i) {
    auto* point = static_cast<CTaskRunPoint*>(points.GetAt(i, ITF_LOCK_SHARED, kMapReachItemWaitMs));
    if (!point) return {};
    SReachLegEnd end{{0, 0}, point->legDistance};
    m_projection.WorldToScreen(point->longitude, point->latitude, &end.at.x, &end.at.y);
    point->Unlock(ITF_LOCK_SHARED);
    point->Release();
    rest.push_back(end);
  }
  return rest;
}

void CMapView::DrawReachMarkers(plat::POINT target) {
  const plat::POINT aircraft = AircraftPoint();
  plat::POINT at{};
  if (m_target.kind == kTargetTaskPoint) {
    const STaskOutputs task = GetActiveTask().GetOutputs();
    if (!MapReachKnown(task.distanceToGo) || !MapReachKnown(task.reachDistance)) return;
    const double shortOfFinish = task.distanceToGo - task.reachDistance;
    if (TaskReachPoint(shortOfFinish, task.distanceToGo, RemainingTaskOnScreen(task.currentPoint), aircraft, &at))
      DrawReachMarker(m_backBuffer, at, false);
    return;
  }
  const double distance = m_target.distance;
  if (!MapReachKnown(distance) || !RangeReachPoint(m_target.glideRange, distance, aircraft, target, &at)) return;
  DrawReachMarker(m_backBuffer, at, false);
  if (RangeReachPoint(m_target.glideRangeBestGlide, distance, aircraft, target, &at))
    DrawReachMarker(m_backBuffer, at, true);
}
