/*
 * Answers the keyboard's queries against a container of task points. One query asks whether
 * waypoints are taken or where the search begins, the other stores a chosen waypoint; only the
 * latter changes the container, and the answer tells the caller whether it did.
 */
#include "dialogs/app/task/TaskRowsQuery.h"

#include "core/objects/ItfContainer.h"
#include "waypoints/point/WpItem.h"
#include "waypoints/taskpoint/TaskRunPoint.h"

namespace {

constexpr plat::WPARAM kTaskRowsQueryWaypointQuery = 2;
constexpr plat::WPARAM kTaskRowsQueryTakeWaypoint = 3;

CTaskRunPoint* PointAt(CItfContainer& points, int row, int lockType) {
  return static_cast<CTaskRunPoint*>(points.GetAt(row, lockType, 1000));
}

}  // namespace

TaskRowsAnswer AnswerKeyboardQuery(CItfContainer& points, int32_t maxPoints, int selectedRow, plat::WPARAM wParam,
                                   plat::LPARAM lParam) {
  TaskRowsAnswer answer;
  const int32_t count = points.GetCount();
  const bool pointRow = selectedRow >= 0 && selectedRow < count;
  if (wParam == kTaskRowsQueryWaypointQuery) {
    if (lParam != 0) {
      answer.result = 1;
    } else if (pointRow) {
      // The point is handed out still holding its shared lock; nothing here unlocks or releases
      // it.
      answer.result = reinterpret_cast<plat::LRESULT>(PointAt(points, selectedRow, ITF_LOCK_SHARED));
    }
    return answer;
  }
  if (wParam != kTaskRowsQueryTakeWaypoint) return answer;
  answer.result = 1;
  auto* waypoint = reinterpret_cast<CWpItem*>(lParam);
  // No waypoint chosen: nothing to append or change.
  if (!waypoint) return answer;
  if (pointRow) {
    CTaskRunPoint* point = PointAt(points, selectedRow, ITF_LOCK_EXCLUSIVE);
    if (!point) return answer;
    point->SetWaypoint(waypoint, false);
    point->Unlock(ITF_LOCK_EXCLUSIVE);
    point->Release();
  } else {
    if (count >= maxPoints) return answer;
    CTaskRunPoint* point = CTaskRunPoint::Alloc();
    point->SetWaypoint(waypoint, true);
    points.Add(point);
    point->Release();
    // count was read before Add, so it is the new point's index: with 3 points already there, the
    // appended one is 3.
    answer.appended = count;
  }
  answer.changed = true;
  return answer;
}
