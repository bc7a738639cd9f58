// Start detection through the start point and the alternative starts, the
// pilot-event start window, and the swap of an alternative start.
#include "core/geo/Geodesy.h"
#include "waypoints/taskpoint/TaskRunPoint.h"
#include "waypoints/tasks/ActiveTask.h"
#include "waypoints/tasks/nav/NavCommon.h"
#include "waypoints/tasks/nav/TaskRunEnum.h"

using nav::IsSet;
using nav::kSecondsPerDay;
using nav::kUnset;

namespace {
constexpr int kKindStarted = 12;
constexpr int kKindInsideStart = 10;
}  // namespace

// The start counts when its zone is left, other points when theirs is entered. Crossing a line
// counts for both.
bool CActiveTask::IsZoneAchieved(int32_t progress, int32_t index) {
  if (index == 0) return progress == kOzLeft || progress == kOzLineCrossed;
  return progress == kOzEntered || progress == kOzLineCrossed;
}

// Tells whether the pilot event rule allows a start at this fix. It is true when the rule does not
// apply, and false when it applies but no event has been recorded.
bool CActiveTask::IsStartWindowOpen(const CGpsFix& fix) {
  ITaskNavHost* host = GetTaskNavHost();
  if (!host || !host->HasLogger() || options.pevValidStart <= 0 || (options.pevBefore <= 0 && options.pevAfter <= 0))
    return true;
  const double event = host->GetPilotEventTime();
  if (!(event > 0)) return false;
  const double s = (fix.time - event) * kSecondsPerDay;
  // The lower end belongs to the window, the upper does not. With 300 before and 600 valid, a
  // start counts from second 300 and no longer at second 900.
  return options.pevBefore <= s && s < options.pevBefore + options.pevValidStart;
}

// Steps one start zone with the movement from the previous fix to this one. Returns 1 for a start,
// -1 when the zone was entered or crossed early, and 0 otherwise, including a closed window. A
// start also sets the start time and altitude used by the other calculations.
int32_t CActiveTask::CheckStart(CTaskRunPoint* point, const CGpsFix& previous, const CGpsFix& fix) {
  if (!point) return 0;
  const OzTaskRules rules = options.GetZoneRules();
  // Runs before the window test, so the zone's own progress follows the flight even while starts
  // are not allowed.
  const int32_t progress =
      point->zone.Step(fix.time, fix.longitude, fix.latitude, fix.GetDisplayAltitude(), previous.time,
                       previous.longitude, previous.latitude, true, &rules, true);
  const bool achieved = IsZoneAchieved(progress, 0);
  if (!IsStartWindowOpen(fix)) return 0;
  if (achieved) {
    nav::MarkEvent();
    // The zone's exit time can differ from the time of the fix that revealed the crossing.
    startCrossingTime = point->zone.exitTime;
    if (IsSet(openGateTime) && options.gateInterval >= 1) {
      if (!IsSet(nextGateTime))
        startTime = openGateTime;
      else
        startTime = nextGateTime - options.gateInterval / kSecondsPerDay > startCrossingTime ? openGateTime
                                                                                              : startCrossingTime;
    } else {
      startTime = startCrossingTime;
    }
    // StepTaskGlide derives the lowest finish height from this when the 1000 m option is on.
    startAltitude = fix.GetDisplayAltitude();
    const std::wstring title = nav::Fill(nav::Text(45510, L"Task started at %s"), {nav::LocalTime(startCrossingTime)});
    const std::wstring body =
        nav::Fill(nav::Text(45922, L"Gsp:%s, Alt:%s"), {nav::Speed(fix.groundSpeed), nav::Altitude(startAltitude)});
    const uint32_t ms = static_cast<uint32_t>(nav::TaskButtonSecs()) * 1000u;
    // Within the quiet period a start is still shown but with an empty last argument, while the
    // inside notice below is dropped. Just the start notice extends the period.
    if (!IsSet(noticeQuietUntil) || fix.time > noticeQuietUntil) {
      noticeQuietUntil = fix.time + nav::kQuietDays;
      nav::Notify(kKindStarted, ms, title, body, {2, 48});
    } else {
      nav::Notify(kKindStarted, ms, title, body, {});
    }
    return 1;
  }
  if (progress == kOzEntered || progress == kOzCrossedEarly) {
    if (!IsSet(noticeQuietUntil) || fix.time > noticeQuietUntil) {
      nav::MarkEvent();
      nav::Notify(kKindInsideStart, 5000, nav::Text(45923, L"Inside start zone"), L"", {3});
    }
    return -1;
  }
  return 0;
}

// Records a found start for the button and marks it as pending. CheckStart must have run first,
// since the text shows the startTime it set, which may be a gate time and not the exit time.
void CActiveTask::StartFound(const CGpsFix& fix, double exitTime, int32_t pending) {
  (void)fix;
  buttonUntil = IsSet(exitTime) ? exitTime + nav::TaskButtonSecs() / kSecondsPerDay : kUnset;
  buttonTitle = nav::Text(45197, L"Start");
  buttonText = nav::LocalTime(startTime);
  pendingPoint = pending;
  gateNoticesOn = false;
}

// Tests the alternative starts, then the start point, and returns true for the start point alone.
// An alternative shows itself through pendingPoint, which RunStep tests next to this result.
bool CActiveTask::DetectStart(CTaskRunEnum& work, CNavPoints& points, const CGpsFix& previous, const CGpsFix& fix) {
  CTaskStartsEnumMid& starts = work.GetStarts();
  // Each hit overwrites the pending start, so among alternatives left on the same fix the lowest
  // index wins, and the start point, tested last, wins over them.
  for (int32_t k = starts.GetCount() - 1; k >= 0; --k) {
    CTaskRunPoint* start = starts.GetStart(k, ITF_LOCK_EXCLUSIVE);
    if (!start) continue;
    if (CheckStart(start, previous, fix) == 1) StartFound(fix, start->zone.exitTime, kAlternativeBase + k);
    start->Unlock(ITF_LOCK_EXCLUSIVE);
    start->Release();
  }
  if (CheckStart(points[0], previous, fix) != 1) return false;
  StartFound(fix, startCrossingTime, 1);
  return true;
}

// Swaps the contents of the start point with alternative k, so the former start stays available as
// an alternative. It does nothing once the task has moved past the start.
void CActiveTask::UseAlternativeStart(int32_t k) {
  if (GetCount() < 2 || currentPoint > 0 || starts.GetCount() == 0) return;
  CTaskRunPoint* start = GetPoint(0, ITF_LOCK_EXCLUSIVE);
  if (!start) return;
  CTaskRunPoint* chosen = starts.GetStart(k, ITF_LOCK_SHARED);
  if (chosen) {
    CTaskRunPoint* former = CTaskRunPoint::Alloc();
    // The old start must be copied out before it is overwritten below.
    former->CopyFrom(*start, true);
    starts.Add(former);
    former->Release();
    start->CopyFrom(*chosen, true);
    chosen->Unlock(ITF_LOCK_SHARED);
    chosen->Release();
    // Relies on the former start having been added without changing index k.
    starts.RemoveAt(k);
  }
  start->Unlock(ITF_LOCK_EXCLUSIVE);
  start->Release();
  // The pointer has already been released and serves here just as a flag that the swap took place.
  // The statistics are updated after the start point's lock is given back.
  if (chosen) UpdateStatistics();
}
