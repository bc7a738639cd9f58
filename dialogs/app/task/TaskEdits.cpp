/*
 * Makes the editor's changes to a task, stores tasks as routes and carries the edit task over to
 * the flown one. The functions that insert, remove, move, replace, clear, invert or load points
 * end in Finish, which brings the derived values up to date; PlacePoint and NameFreeUserPoint
 * don't call it. Points and waypoints are fetched with a lock and a reference, and both have to be
 * given back. CommitEditTask checks the edit task before it touches the active one.
 */
#include "dialogs/app/task/TaskEdits.h"

#include <algorithm>
#include <cwchar>
#include <vector>

#include "waypoints/container/RteEnumMid.h"
#include "waypoints/container/WpContainer.h"
#include "waypoints/container/WpEnumMid.h"
#include "waypoints/container/WpGlobals.h"
#include "waypoints/point/WpItem.h"
#include "waypoints/route/RteBase.h"
#include "waypoints/taskpoint/TaskRunPoint.h"
#include "waypoints/tasks/ActiveTask.h"

namespace task_edit {

namespace {

bool IsEditTask(const CActiveTask& task) { return &task == &GetEditTask(); }


}  // namespace

void Finish(CActiveTask& task) {
  // FixupEditTask takes no task and works on the edit task, so any other task passed here only
  // gets its statistics updated.
  if (IsEditTask(task)) FixupEditTask(false);
  task.UpdateStatistics();
}

bool InsertPoint(CActiveTask& task, int32_t index, CWpItem* waypoint) {
  const int32_t count = task.GetCount();
  // An index equal to the count is allowed and appends.
  if (count >= kMaxPoints || index < 0 || index > count) return false;
  CTaskRunPoint* point = CTaskRunPoint::Alloc();
  if (waypoint) point->SetWaypoint(waypoint, true);
  task.InsertAt(index, point);
  // The task holds its own reference after InsertAt, so the one from Alloc is given back.
  point->Release();
  Finish(task);
  return true;
}

bool RemovePoint(CActiveTask& task, int32_t index) {
  if (index < 0 || index >= task.GetCount()) return false;
  task.RemoveAt(index);
  Finish(task);
  return true;
}

bool MovePoint(CActiveTask& task, int32_t index, int32_t step) {
  const int32_t other = index + step;
  if (index < 0 || other < 0 || index >= task.GetCount() || other >= task.GetCount() || step == 0) return false;
  // The array stays locked so that both indexes keep naming the same slots during the swap.
  task.LockArray();
  CTaskRunPoint* a = task.GetPoint(index, ITF_LOCK_SHARED);
  CTaskRunPoint* b = task.GetPoint(other, ITF_LOCK_SHARED);
  const bool both = a && b;
  if (both) {
    // Each slot takes its reference before the old one goes.
    task.SetAt(index, b);
    task.SetAt(other, a);
  }
  // This also runs when only one of the two points could be had, so that one's lock and reference
  // aren't left behind.
  for (CTaskRunPoint* p : {a, b}) {
    if (!p) continue;
    p->Unlock(ITF_LOCK_SHARED);
    p->Release();
  }
  task.UnlockArray();
  if (both) Finish(task);
  return both;
}

bool ReplaceWaypoint(CActiveTask& task, int32_t index, CWpItem* waypoint) {
  CTaskRunPoint* point = waypoint ? task.GetPoint(index, ITF_LOCK_EXCLUSIVE) : nullptr;
  if (!point) return false;
  point->SetWaypoint(waypoint, false);
  point->Unlock(ITF_LOCK_EXCLUSIVE);
  point->Release();
  Finish(task);
  return true;
}

bool HasPosition(CActiveTask& task, int32_t index) {
  CTaskRunPoint* point = task.GetPoint(index, ITF_LOCK_SHARED);
  if (!point) return false;
  const bool placed = point->latitude != CTaskBase::kUnset && point->longitude != CTaskBase::kUnset;
  point->Unlock(ITF_LOCK_SHARED);
  point->Release();
  return placed;
}

void ClearPoints(CActiveTask& task) {
  task.RemoveAllPoints();
  Finish(task);
}

void Invert(CActiveTask& task) {
  task.Reverse();
  Finish(task);
}

CWpItem* FindWaypointByName(std::wstring_view text) {
  CWpEnumMid waypoints(GetWpContainer());
  waypoints.Refresh(GetWpContainer());
  for (int32_t i = 0; i < waypoints.GetCount(); ++i) {
    CWpItem* item = waypoints.GetItem(i, ITF_LOCK_SHARED);
    if (!item) continue;
    const bool match = WpTextEqualNoCase(item->GetName(), text) || WpTextEqualNoCase(item->GetCode(), text);
    item->Unlock(ITF_LOCK_SHARED);
    // The first match by name or code is returned unlocked but still referenced; the caller
    // releases it.
    if (match) return item;
    item->Release();
  }
  return nullptr;
}

CWpItem* FindWaypointNear(double longitude, double latitude, double maxDistance) {
  CWpEnumMid waypoints(GetWpContainer());
  waypoints.Refresh(GetWpContainer());
  const int32_t index = waypoints.FindNearest(longitude, latitude, maxDistance, false);
  if (index < 0) return nullptr;
  CWpItem* item = waypoints.GetItem(index, ITF_LOCK_SHARED);
  if (item) item->Unlock(ITF_LOCK_SHARED);
  return item;
}

void PlacePoint(CActiveTask& task, CTaskRunPoint& point, double longitude, double latitude, double snapMetres) {
  CWpItem* waypoint = FindWaypointNear(longitude, latitude, snapMetres);
  point.Lock(ITF_LOCK_EXCLUSIVE);
  point.zone.latitude = latitude;
  point.zone.longitude = longitude;
  // What was computed from the old centre no longer fits the new one.
  point.zone.ResetComputed();
  if (waypoint) point.SetWaypoint(waypoint, false);
  // The lock has to end before NameFreeUserPoint, which takes a shared lock on the task's points
  // in turn and may meet this one.
  point.Unlock(ITF_LOCK_EXCLUSIVE);
  if (waypoint) waypoint->Release();
  else NameFreeUserPoint(task, point);
}

void NameFreeUserPoint(CActiveTask& task, CTaskRunPoint& point) {
  static const std::wstring kPrefix = L"Point_";
  if (point.name.rfind(kPrefix, 0) == 0) return;
  int32_t largest = 0;
  for (int32_t i = 0; i < task.GetCount(); ++i) {
    CTaskRunPoint* other = task.GetPoint(i, ITF_LOCK_SHARED);
    if (!other) continue;
    if (other != &point && other->name.rfind(kPrefix, 0) == 0) {
      // With "Point_2" and "Point_7" in the task the new point becomes "Point_8" with code
      // "PNT_8"; gaps aren't filled. A name without digits after the prefix counts as 0.
      const int32_t n = static_cast<int32_t>(std::wcstol(other->name.c_str() + kPrefix.size(), nullptr, 10));
      largest = std::max(largest, n);
    }
    other->Unlock(ITF_LOCK_SHARED);
    other->Release();
  }
  point.name = kPrefix + std::to_wstring(largest + 1);
  point.code = L"PNT_" + std::to_wstring(largest + 1);
}

std::wstring RefusalText(CActiveTask& task) {
  const int32_t count = task.GetCount();
  if (count > kMaxPoints) return L"The task has more than " + std::to_wstring(kMaxPoints) + L" points.";
  for (int32_t i = 0; i < count; ++i) {
    CTaskRunPoint* point = task.GetPoint(i, ITF_LOCK_SHARED);
    // A point that can't be locked refuses the whole task, because its position can't be checked.
    // Points are numbered from 1 in the text.
    if (!point) return L"The task's point " + std::to_wstring(i + 1) + L" is in use.";
    const bool placed = point->latitude != CTaskBase::kUnset && point->longitude != CTaskBase::kUnset;
    const std::wstring name(point->GetDisplayName());
    point->Unlock(ITF_LOCK_SHARED);
    point->Release();
    if (!placed) return L"The task's point " + std::to_wstring(i + 1) + L" " + name + L" has no position.";
  }
  return {};
}

int32_t SaveToRoutes(CActiveTask& task, CRteContainerBase& routes, CWpEnumMid* waypoints) {
  const int32_t count = task.GetCount();
  if (count < 2) return -1;
  CRteSource source;
  source.name = task.name;
  source.options = &task.options;
  source.starts = &task.starts;
  // The source holds plain pointers, so the points stay locked and referenced until SetFromTask
  // has read them.
  std::vector<CTaskRunPoint*> held;
  // Takeoff and landing enclose the task's points, so a task of 3 becomes a route of 5.
  source.points.push_back(&task.takeoff);
  for (int32_t i = 0; i < count; ++i) {
    CTaskRunPoint* point = task.GetPoint(i, ITF_LOCK_SHARED);
    if (!point) continue;
    held.push_back(point);
    source.points.push_back(point);
  }
  source.points.push_back(&task.landing);
  CRteBase* route = CRteBase::Alloc();
  route->SetFromTask(source, waypoints);
  for (CTaskRunPoint* point : held) {
    point->Unlock(ITF_LOCK_SHARED);
    point->Release();
  }
  int32_t removed = 0;
  routes.LockArray();
  // Each stored route equal to the new one goes: the container's index runs
  // behind the snapshot's by the routes removed so far.
  CRteEnumMid stored(&routes);
  // With equal routes at 2 and 5, the first call removes index 2 and the second removes 5 - 1 = 4.
  for (int32_t at = stored.FindEqual(route, false); at >= 0; at = stored.FindEqual(route, false, at + 1)) {
    routes.RemoveAt(at - removed);
    ++removed;
  }
  // Added only after the search, so the new route can't be removed as its own duplicate.
  routes.Add(route);
  routes.UnlockArray();
  route->Release();
  return removed;
}

void LoadFromRoute(CActiveTask& task, CRteBase& route) {
  task.CopyRoute(route);
  Finish(task);
}

bool CommitEditTask(int32_t current, std::wstring& refusal) {
  CActiveTask& edit = GetEditTask();
  refusal = RefusalText(edit);
  if (!refusal.empty()) return false;
  FixupEditTask(false);
  CActiveTask& active = GetActiveTask();
  auto lock = active.LockNavigator();
  // The start and the started state are read before AssignFrom replaces the task they describe.
  const bool sameStart = active.GetCount() > 0 && edit.GetCount() > 0 && active.IsEqual(edit, true, 1);
  const bool started = active.IsStarted();
  active.AssignFrom(edit);
  if (!sameStart) {
    // Another start: a task not started waits for it; one in flight is
    // taken again from the flight trace.
    if (started)
      active.ResyncLocked();
    else
      active.ResetNavigation();
  }
  // Row 0 asks for no step, and it is also what the caller passes for OK. The empty row of a
  // 5-point task is row 5 and fails the upper test.
  if (current > 0 && current < active.GetCount()) active.StepTaskPoint(0, current);
  active.UpdateStatistics();
  // Saved last, so that the stored state includes the step and the new statistics.
  active.SaveState(true);
  return true;
}

}  // namespace task_edit
