// The nearest-waypoint stepping of the map view (commands 30305 and 30306):
// the waypoints sorted nearest first, and each step makes the next one, or no
// point, the navigation target.
#include "core/thread/TickCount.h"
#include "mapscreen/view/MapView.h"
#include "waypoints/container/WpEnumMid.h"
#include "waypoints/container/WpGlobals.h"

namespace {
constexpr uint32_t kListAgeMs = 30000;
constexpr double kTargetSearchMetres = 1000;
}  // namespace

void CMapView::RebuildNearestList(bool reselect) {
  CWpContainerBase* container = GetWpContainer();
  if (!m_nearestWaypoints) {
    m_nearestWaypoints = std::make_unique<CWpEnumMid>(container);
    reselect = true;
  } else if (!m_nearestWaypoints->IsUpToDate(container)) {
    m_nearestWaypoints->Refresh(container);
    reselect = true;
  }
  CWpEnumMid& points = *m_nearestWaypoints;
  // The distances from the newest fix: the Target thread refreshes them in
  // turn, a far point perhaps not yet.
  if (m_currentFix.longitude != kUnset && m_currentFix.latitude != kUnset) {
    for (int32_t i = 0, n = points.GetCount(); i < n; ++i) {
      if (CWpItem* point = points.GetItem(i, ITF_LOCK_EXCLUSIVE)) {
        point->UpdateFromFix(m_currentFix);
        point->Unlock(ITF_LOCK_EXCLUSIVE);
        point->Release();
      }
    }
  }
  points.Sort(kSortDistance, true, 0.0);
  if (reselect)
    m_nearestIndex = points.FindNearest(m_target.longitude, m_target.latitude, kTargetSearchMetres, false);
  m_nearestListTick = std::max<uint32_t>(plat::GetTickCount(), 1);
}

void CMapView::StepNearestWaypoint(int32_t step, int32_t index) {
  if (!m_nearestWaypoints || TicksSince(m_nearestListTick) > kListAgeMs) RebuildNearestList(false);
  const int32_t count = m_nearestWaypoints->GetCount();
  if (index == 0) {
    m_nearestIndex += step;
    if (m_nearestIndex >= count) m_nearestIndex = -1;
    if (m_nearestIndex < -1) m_nearestIndex = count - 1;
  } else {
    m_nearestIndex = index;
  }
  if (m_nearestIndex < 0 || m_nearestIndex >= count) m_nearestIndex = -1;
  CWpItem* point = m_nearestIndex >= 0 ? m_nearestWaypoints->GetItem(m_nearestIndex, ITF_LOCK_SHARED) : nullptr;
  if (!point) {
    ClearTarget();
    return;
  }
  point->Unlock(ITF_LOCK_SHARED);
  GoTo(point, true);
  point->Release();
}
