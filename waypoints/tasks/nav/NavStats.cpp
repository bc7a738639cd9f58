// The task figures a pilot reads: started or not, time left, required and
// achieved task speed, and the statistics record of the flight log and page.
#include <cmath>

#include "core/geo/Geodesy.h"
#include "waypoints/taskpoint/TaskRunPoint.h"
#include "waypoints/tasks/ActiveTask.h"
#include "waypoints/tasks/nav/NavCommon.h"
#include "waypoints/tasks/nav/NavPointValues.h"
#include "waypoints/tasks/nav/TaskRunEnum.h"

using nav::IsSet;
using nav::kSecondsPerDay;
using nav::kUnset;

namespace {

// Reads one value of point i under its shared lock; unset when not had.
template <class Fn>
double PointValue(CTaskBase& task, int32_t i, Fn fn) {
  // The value is copied out before the lock is given back, so callers never hold a point.
  CTaskRunPoint* p = task.GetPoint(i, ITF_LOCK_SHARED);
  if (!p) return kUnset;
  const double v = fn(*p);
  p->Unlock(ITF_LOCK_SHARED);
  p->Release();
  return v;
}

double AreaTimeOf(CTaskBase& task, int32_t i) {
  return PointValue(task, i, [](CTaskRunPoint& p) { return nav::AreaTime(p); });
}

// Finds the trace point for a time. The output may be used only when this returns true. An unset
// time or a negative index gives false.
bool TracePointFor(double t, STaskTracePoint& out) {
  ITaskNavHost* host = GetTaskNavHost();
  if (!host || !IsSet(t)) return false;
  const int32_t j = host->FindTraceByTime(t);
  return j >= 0 && host->GetTracePoint(j, out);
}

}  // namespace

// A crossed start is not enough: the current point must also have advanced past index 0, so a
// pending start still counts as not started.
bool CActiveTask::IsStarted() { return GetCount() > 0 && IsSet(AreaTimeOf(*this, 0)) && currentPoint > 0; }

// Returns days. The clock runs from the exit of the start zone and goes negative once the task
// time is used up. Before the start it stays at the full task time.
double CActiveTask::GetTaskTimeLeft(const CGpsFix& fix) {
  if (GetCount() == 0) return 0;
  const double exit = PointValue(*this, 0, [](CTaskRunPoint& p) { return p.zone.exitTime; });
  // Only tests that the point exists. It is taken without a lock, hence released without an
  // unlock.
  CTaskRunPoint* start = GetPoint(0, ITF_LOCK_NONE);
  if (!start) return kUnset;
  start->Release();
  const double total = options.taskTime / kSecondsPerDay;
  if (IsSet(exit) && IsSet(fix.time) && currentPoint != 0) return total - (fix.time - exit);
  return total;
}

double CActiveTask::GetRequiredSpeed(const CGpsFix& fix) {
  const double t = GetTaskTimeLeft(fix);
  if (!IsSet(distanceToGo) || !IsSet(t) || !(t > 0)) return kUnset;
  return distanceToGo / t / kSecondsPerDay;
}

// Positive when the rest of the task takes longer than the time left.
double CActiveTask::GetTaskTimeMargin(const CGpsFix& fix) {
  const double left = GetTaskTimeLeft(fix);
  if (!IsSet(left) || !IsSet(timeEnRoute)) return kUnset;
  return timeEnRoute - left;
}

// The window w is in days. A task of fewer than two points gives 0, one not yet started gives
// unset.
double CActiveTask::GetTaskSpeed(const CGpsFix& fix, double w) {
  const int32_t count = GetCount();
  if (count < 2) return 0;
  if (!IsStarted()) return kUnset;
  return TaskSpeedSince(AreaTimeOf(*this, 0), AreaTimeOf(*this, count - 1), fix, w);
}

// Average speed over the last w days. s is the start time, and a reached finish stops the clock so
// that the speed no longer drops afterwards.
double CActiveTask::TaskSpeedSince(double s, double finish, const CGpsFix& fix, double w) {
  double t = fix.time;
  if (IsSet(finish) && t > finish) t = finish;
  // A window reaching back before the start is replaced by the whole time since the start.
  if (t - w < s) {
    const double e = t - s;
    return e > 0 ? achievedDistance / kSecondsPerDay / e : kUnset;
  }
  STaskTracePoint p;
  if (!TracePointFor(t - w, p)) return kUnset;
  // Uses the time of the trace point found, not t - w, so that time and distance are taken from
  // the same place.
  const double e = t - p.time;
  return e > 0 ? (achievedDistance - GetAchievedDistanceAt(p)) / kSecondsPerDay / e : kUnset;
}

// The lock keeps a step from changing the task between the two reads. Before the finish is reached
// the last time is unset although the result is true.
bool CActiveTask::GetReachedTimes(double& first, double& last) {
  auto lock = LockNavigator();
  first = last = kUnset;
  if (!IsStarted()) return false;
  first = AreaTimeOf(*this, 0);
  last = AreaTimeOf(*this, GetCount() - 1);
  return true;
}

// Works out how much of the task had been achieved at an earlier trace point, from the points
// already reached at that time.
double CActiveTask::GetAchievedDistanceAt(const STaskTracePoint& tp) {
  const int32_t count = GetCount();
  int32_t i = 0;
  for (; i < count; ++i) {
    const double t = AreaTimeOf(*this, i);
    CTaskRunPoint* p = GetPoint(i, ITF_LOCK_NONE);
    if (!p) continue;
    p->Release();
    // Stops at the first point not yet reached then, which is the one being flown to. No break
    // means all were reached.
    if (!IsSet(t) || t > tp.time) break;
  }
  if (i == 0) return 0;
  if (i == count) return achievedDistance;
  CTaskRunPoint* p = GetPoint(i, ITF_LOCK_SHARED);
  if (!p) return kUnset;
  double d = 0, bearing = 0;
  DistanceBearing(d, bearing, tp.longitude, tp.latitude, nav::AreaLongitude(*p), nav::AreaLatitude(*p));
  const double along = nav::TargetDistance(*p);
  p->Unlock(ITF_LOCK_SHARED);
  p->Release();
  const double before = PointValue(*this, i - 1, [](CTaskRunPoint& q) { return nav::TargetDistance(q); });
  // The distance up to the point flown to, less what was still missing, but never below that of
  // the point before. With 80 and 50 along the task, 20 missing gives 60, and 35 missing gives 50
  // instead of 45.
  return std::max(along - d, before);
}

// Builds the record from the differences between two trace points, the start and the finish.
// Before the finish is reached, the latest trace point takes its place and finished stays false.
void CActiveTask::GetTaskStats(STaskStats& out, bool& finished, bool fromStartTime) {
  out = STaskStats{};
  finished = false;
  const int32_t count = GetCount();
  if (count < 2 || !IsStarted()) return;
  ITaskNavHost* host = GetTaskNavHost();
  if (!host) return;
  STaskTracePoint e, s;
  const double finish = AreaTimeOf(*this, count - 1);
  if (!IsSet(finish)) {
    if (!host->GetTracePoint(host->GetTraceCount() - 1, e)) return;
  } else {
    if (!TracePointFor(finish, e)) return;
    finished = true;
  }
  if (!TracePointFor(AreaTimeOf(*this, 0), s)) return;
  // The elapsed time is in days and can be counted from startTime, which may be a gate time,
  // instead of the start's trace point.
  out.elapsed = fromStartTime && IsSet(startTime) ? e.time - startTime : e.time - s.time;
  out.circlingTime = e.circlingTime - s.circlingTime;
  if (out.circlingTime > 0) out.circlingClimb = (e.circlingGain - s.circlingGain) / out.circlingTime;
  if (out.elapsed > 0 && IsSet(achievedDistance)) {
    out.distance = achievedDistance;
    out.taskSpeed = achievedDistance / (out.elapsed * kSecondsPerDay);
  }
  if (IsSet(out.circlingClimb) && out.circlingClimb != 0 && IsSet(e.energyAltitude) && IsSet(s.energyAltitude)) {
    // Height lost since the start is charged as the time needed to climb it back, while height
    // gained earns nothing. Ending 400 lower at a climb of 2 adds 200 seconds, so 100000 in 3600
    // seconds falls from 27.8 to 26.3.
    const double a = (e.energyAltitude - s.energyAltitude) / out.circlingClimb;
    const double t = out.elapsed * kSecondsPerDay - (a < 0 ? a : 0);
    if (t > 0) out.correctedSpeed = achievedDistance / t;
  }
}

// Returns a copy under a separate lock, so readers need not wait for a navigator step.
STaskOutputs CActiveTask::GetOutputs() const {
  std::lock_guard<std::mutex> lock(m_outputsLock);
  return m_outputs;
}

// Collects the figures in a local record and takes the outputs lock just for the final assignment,
// so readers get one complete record and not a mixture of two steps.
void CActiveTask::PublishOutputs(const CGpsFix& fix, double recentWindow) {
  STaskOutputs o;
  o.pointCount = GetCount();
  o.started = IsStarted();
  o.currentPoint = currentPoint;
  o.distanceToGo = distanceToGo;
  o.reachDistance = reachDistance;
  o.arrivalMargin = arrivalMargin;
  o.heightToFinish = heightToFinish;
  o.requiredGlideRatio = requiredGlideRatio;
  o.timeEnRoute = timeEnRoute;
  o.firstGateTime = options.firstGateTime;
  o.nextGateTime = nextGateTime;
  o.openGateTime = openGateTime;
  o.pendingPoint = pendingPoint;
  o.buttonUntil = buttonUntil;
  o.buttonTitle = buttonTitle;
  o.buttonText = buttonText;
  if (CTaskRunPoint* start = GetPoint(0, ITF_LOCK_SHARED)) {
    o.startLatitude = start->latitude;
    o.startLongitude = start->longitude;
    start->Unlock(ITF_LOCK_SHARED);
    start->Release();
  }
  if (o.pointCount > 0) {
    o.timeLeft = GetTaskTimeLeft(fix);
    o.timeMargin = GetTaskTimeMargin(fix);
    o.requiredSpeed = GetRequiredSpeed(fix);
    // A window of one day reaches back past the start of any shorter task, which makes this the
    // average since the start.
    o.taskSpeed = GetTaskSpeed(fix, 1.0);
    o.recentSpeed = GetTaskSpeed(fix, recentWindow);
  }
  std::lock_guard<std::mutex> lock(m_outputsLock);
  m_outputs = o;
}
