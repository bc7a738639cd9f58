// The pilot's task commands. They run on the UI thread while the Reader
// steps the navigator, so each holds the navigator lock for its whole change
// and publishes the outputs at once: the map shows the new point without
// waiting for the next fix.
#include <algorithm>

#include "waypoints/tasks/ActiveTask.h"
#include "waypoints/tasks/nav/NavCommon.h"

void CActiveTask::Republish() { PublishOutputs(previousFix, nav::StatTimeDays()); }

bool CActiveTask::PressTaskButton(double fixTime) {
  auto navigator = LockNavigator();
  if (!nav::IsSet(buttonUntil) || !nav::IsSet(fixTime) || !(fixTime < buttonUntil)) return false;
  currentPoint = pendingPoint - 1;
  AdvancePoint();
  Republish();
  return true;
}

bool CActiveTask::StepTaskPoint(int32_t step, int32_t index) {
  auto navigator = LockNavigator();
  const int32_t count = GetCount();
  const int32_t next = index > 0 ? index : std::clamp(currentPoint + step, 0, std::max(count - 1, 0));
  if (next < 0 || next >= count) return false;
  currentPoint = next - 1;
  pendingPoint = next;
  AdvancePoint();
  Republish();
  return true;
}

void CActiveTask::RestartTask() {
  auto navigator = LockNavigator();
  pendingPoint = 0;
  currentPoint = -1;
  AdvancePoint();
  Republish();
}

std::wstring CActiveTask::NextStart() {
  auto navigator = LockNavigator();
  if (currentPoint > 0 || GetCount() < 2 || starts.GetCount() == 0) return L"";
  UseAlternativeStart(0);
  pendingPoint = 0;
  currentPoint = -1;
  AdvancePoint();
  Republish();
  std::wstring name;
  if (CTaskRunPoint* start = GetPoint(0, ITF_LOCK_SHARED)) {
    name = start->GetDisplayName();
    start->Unlock(ITF_LOCK_SHARED);
    start->Release();
  }
  return name.empty() ? L"???" : name;
}

void CActiveTask::ResyncLocked() {
  auto navigator = LockNavigator();
  Resync();
  Republish();
}
