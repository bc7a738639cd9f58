/*
 * Holds the navigator state of a flown task and the two long-lived task objects, with the code
 * that resets, copies and repairs them. Clear empties the task and its published outputs, while
 * ResetNavigation puts the flight progress back to the beginning and leaves the task itself in
 * place. Copying comes in two depths: CopyProgress takes where the flight stands, and
 * CopyNavigation adds the notice flags and remaining results. Events for the map view leave
 * through one registered sink, and are dropped while none is set.
 */
#include "waypoints/tasks/ActiveTask.h"

#include <atomic>
#include <cmath>

#include "core/geo/Geodesy.h"
#include "core/io/StateArchive.h"
#include "core/locale/Localization.h"
#include "waypoints/tasks/nav/NavPointValues.h"

namespace {

// Task times are in days, so 1e-8 is about 0.0009 seconds: enough to absorb rounding, too little
// to hide an edited time.
constexpr double kSameTime = 1e-8;
constexpr double kZeroElevation = 1e-8;

std::atomic<TaskEventSink> g_eventSink{nullptr};

}  // namespace

CActiveTask::CActiveTask() {
  previousFix.Clear();
  m_lastFix.Clear();
  // Named with its class because virtual dispatch in a constructor stops at this class anyway.
  CActiveTask::Clear();
  ResetNavigation();
}

CActiveTask::~CActiveTask() = default;

void CActiveTask::Clear() {
  CNamedTask::Clear();
  areaPointShown = -1;
  startCrossingTime = kUnset;
  startTime = kUnset;
  // Guards only the outputs, which other threads copy; the members set above are not covered by
  // this lock.
  std::lock_guard<std::mutex> lock(m_outputsLock);
  m_outputs = STaskOutputs{};
}

void CActiveTask::ResetNavigation() {
  twoMinutesArmed = finalGlideArmed = gateNoticesOn = deadlineNoticeOn = belowNoticeArmed = true;
  thirtySecondsArmed = oneMinuteArmed = true;
  lastAnnouncedGate = timeToGoGate = 0;
  distanceToGo = arrivalMargin = arrivalMarginBestGlide = heightToFinish = reachDistance = kUnset;
  achievedDistance = 0;
  startCrossingTime = startTime = startAltitude = lastAboveBelowAltTime = kUnset;
  requiredGlideRatio = timeEnRoute = noticeQuietUntil = kUnset;
  previousFix.Clear();
  currentPoint = advancedPoint = pendingPoint = 0;
  m_announcedPoint = -1;
  circlingVarioMean = kUnset;
  circlingVarioCount = 0;
  belowTimeLeft = 0;
  // With buttonUntil at -16384 no real fix time lies before it, so the button is not offered
  // although it gets a title and text here.
  belowAltitudeMargin = buttonUntil = kUnset;
  Translate(buttonTitle, 45197, L"Start");
  buttonText = L"--:--:--";
  gateIndex = kUnsetGate;
  openGateTime = nextGateTime = gateTimeMargin = kUnset;
  // The achievements live in the points, not in this object, so each point is written under its
  // own exclusive lock.
  ForEachTaskPoint(*this, ITF_LOCK_EXCLUSIVE,
                   [](CTaskRunPoint& point, int32_t, int32_t) { nav::ClearAchievement(point); });
}

// Leaves the notice flags alone, so a task that takes over another's progress keeps track of what
// it has already announced.
void CActiveTask::CopyProgress(const CActiveTask& o) {
  // Another task's points: the view hears of this one's point again.
  m_announcedPoint = -1;
  areaPointShown = o.areaPointShown;
  currentPoint = o.currentPoint;
  advancedPoint = o.advancedPoint;
  pendingPoint = o.pendingPoint;
  distanceToGo = o.distanceToGo;
  achievedDistance = o.achievedDistance;
  arrivalMargin = o.arrivalMargin;
  reachDistance = o.reachDistance;
  timeEnRoute = o.timeEnRoute;
  requiredGlideRatio = o.requiredGlideRatio;
  startCrossingTime = o.startCrossingTime;
  startTime = o.startTime;
  startAltitude = o.startAltitude;
  buttonUntil = o.buttonUntil;
  buttonTitle = o.buttonTitle;
  buttonText = o.buttonText;
  gateIndex = o.gateIndex;
  openGateTime = o.openGateTime;
  nextGateTime = o.nextGateTime;
  gateTimeMargin = o.gateTimeMargin;
  previousFix = o.previousFix;
}

// A new navigator member has to be added here or in CopyProgress, or copies lose it. The published
// outputs are not copied and stay those of this task.
void CActiveTask::CopyNavigation(const CActiveTask& o) {
  CopyProgress(o);
  twoMinutesArmed = o.twoMinutesArmed;
  finalGlideArmed = o.finalGlideArmed;
  gateNoticesOn = o.gateNoticesOn;
  deadlineNoticeOn = o.deadlineNoticeOn;
  belowNoticeArmed = o.belowNoticeArmed;
  lastAnnouncedGate = o.lastAnnouncedGate;
  timeToGoGate = o.timeToGoGate;
  thirtySecondsArmed = o.thirtySecondsArmed;
  oneMinuteArmed = o.oneMinuteArmed;
  arrivalMarginBestGlide = o.arrivalMarginBestGlide;
  heightToFinish = o.heightToFinish;
  reachDistanceBestGlide = o.reachDistanceBestGlide;
  crossTrackDistance = o.crossTrackDistance;
  centreDistance = o.centreDistance;
  centreBearing = o.centreBearing;
  zoneDistance = o.zoneDistance;
  lastAboveBelowAltTime = o.lastAboveBelowAltTime;
  noticeQuietUntil = o.noticeQuietUntil;
  circlingVarioMean = o.circlingVarioMean;
  circlingVarioCount = o.circlingVarioCount;
  belowTimeLeft = o.belowTimeLeft;
  belowAltitudeMargin = o.belowAltitudeMargin;
}

void CActiveTask::AssignFrom(CActiveTask& other) {
  // Compared before CopyFrom, after which the old options could no longer be told from the new
  // ones. A changed gate time or deadline turns its notice on again; an unchanged one leaves the
  // flag as it is.
  if (std::fabs(other.options.firstGateTime - options.firstGateTime) > kSameTime) gateNoticesOn = true;
  if (std::fabs(other.options.deadline - options.deadline) > kSameTime) deadlineNoticeOn = true;
  CopyFrom(other);
  CopyStatistics(other);
  CopyProgress(other);
  UpdateStatistics();
}

const wchar_t* GetTaskStateFileName() { return L"mqv_task.rcv"; }

CActiveTask& GetActiveTask() {
  // Built on the first call, which C++ makes safe against concurrent callers, and never deleted,
  // so the reference stays valid until the program ends. The unlock releases the hold a new object
  // starts with.
  static CActiveTask* task = [] {
    auto* t = new CActiveTask();
    t->Unlock(ITF_LOCK_EXCLUSIVE);
    return t;
  }();
  return *task;
}

CActiveTask& GetEditTask() {
  // A second object of its own, so changes to the edit task do not reach the active task by
  // themselves.
  static CActiveTask* task = [] {
    auto* t = new CActiveTask();
    t->Unlock(ITF_LOCK_EXCLUSIVE);
    return t;
  }();
  return *task;
}

void SetTaskEventSink(TaskEventSink sink) { g_eventSink.store(sink); }

void FixupEditTask(bool notify) {
  CActiveTask& task = GetEditTask();
  const int32_t count = task.GetCount();
  if (count == 0) return;
  CTaskRunPoint* first = task.GetPoint(0, ITF_LOCK_EXCLUSIVE);
  // With a single point last stays null, so that point is not locked twice and the closing step
  // below is skipped.
  CTaskRunPoint* last = count > 1 ? task.GetPoint(count - 1, ITF_LOCK_EXCLUSIVE) : nullptr;
  if (first) first->zone.assignedArea = 0;
  if (first && last && first->zone.HasCentre() && last->zone.HasCentre()) {
    double distance = 0, bearing = 0;
    // When the two centres lie closer than kClosedTaskDistance, the finish centre is put exactly
    // on the start centre. The finish keeps its own position and elevation.
    if (DistanceBearing(distance, bearing, first->zone.longitude, first->zone.latitude, last->zone.longitude,
                        last->zone.latitude) &&
        distance < kClosedTaskDistance) {
      last->zone.latitude = first->zone.latitude;
      last->zone.longitude = first->zone.longitude;
    }
  }
  CTaskRunPoint* end = last ? last : first;
  // Only an elevation of practically 0 counts; an unset one is -16384 and does not raise the
  // event. In a task of one point that point is tested.
  const bool noElevation = end && std::fabs(end->elevation) < kZeroElevation;
  // Both points are unlocked and released before the sink is called, so the receiver can lock them
  // itself without waiting on this function.
  for (CTaskRunPoint* p : {first, last}) {
    if (!p) continue;
    p->Unlock(ITF_LOCK_EXCLUSIVE);
    p->Release();
  }
  const TaskEventSink sink = g_eventSink.load();
  if (notify && sink && noElevation) sink(1, 2);
}

void PostTaskEvent(int32_t wParam, int32_t lParam) {
  // Loaded once, so the pointer that is tested is also the one called, even if another thread
  // registers a different sink meanwhile.
  const TaskEventSink sink = g_eventSink.load();
  if (sink) sink(wParam, lParam);
}
