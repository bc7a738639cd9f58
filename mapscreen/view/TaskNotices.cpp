// The notices to the view (message 0x470): the navigator's next point, or a
// place of the flight the go-to dialog offers, becomes the navigation target.
#include "mapscreen/view/MapView.h"
#include "mapscreen/view/OneTimeNotices.h"
#include "mapscreen/view/FlightEventTargets.h"
#include "waypoints/point/WpItem.h"
#include "waypoints/taskpoint/TaskRunPoint.h"
#include "waypoints/tasks/ActiveTask.h"
#include "waypoints/tasks/nav/TaskRunEnum.h"

namespace {
constexpr int32_t kOneTimeNotice = 1;
constexpr int32_t kGoToTaskPoint = 3;
constexpr int32_t kGoToFlightPlace = 5;
constexpr int kRedrawWithTarget = 2;
constexpr uint32_t kPointWaitMs = 100;
}  // namespace

void CMapView::OnNotice(int32_t kind, int32_t parameter) {
  if (kind == kOneTimeNotice) {
    ShowOneTimeNoticeBox(parameter);
    return;
  }
  if (kind == kGoToFlightPlace) {
    if (CWpItem* place = MakeFlightEventTarget(parameter)) {
      GoTo(place, true);
      place->Unlock(ITF_LOCK_SHARED);
      place->Release();
    }
    return;
  }
  if (kind != kGoToTaskPoint) return;
  CTaskRunEnum points(&GetActiveTask());
  if (parameter < 0 || parameter >= points.GetCount()) return;
  auto* point = static_cast<CTaskRunPoint*>(points.GetAt(parameter, ITF_LOCK_SHARED, kPointWaitMs));
  if (!point) return;
  point->FillTarget(&m_target);
  point->Unlock(ITF_LOCK_SHARED);
  point->Release();
  Refresh(kRedrawWithTarget);
}
