// One navigator step per accepted fix, and the parts of it before the start:
// gates, the gate margin, the start-window and gate notices, the below-altitude rule.
#include <cmath>

#include "config/settings/Settings.h"
#include "core/geo/Geodesy.h"
#include "waypoints/target/TargetData.h"
#include "waypoints/taskpoint/TaskRunPoint.h"
#include "waypoints/tasks/ActiveTask.h"
#include "waypoints/tasks/nav/NavCommon.h"
#include "waypoints/tasks/nav/TaskRunEnum.h"

using nav::IsSet;
using nav::kSecondsPerDay;
using nav::kUnset;

namespace {
constexpr int kKindStartWindow = 18;
constexpr int kKindBelow = 15;
constexpr uint16_t kSoundGate = 50;

void GateNotice(const std::wstring& text) { nav::Notify(kKindStartWindow, 5000, text, L"", {kSoundGate}); }
}  // namespace

// Runs one step under the navigator lock and publishes the outputs afterwards, also when the task
// could not run, so readers see cleared values instead of old ones.
void CActiveTask::OnFix(const CGpsFix& fix, bool save) {
  auto navigator = LockNavigator();
  // Kept for RecomputeLegs, which works without a new fix.
  m_lastFix = fix;
  CheckGateDate(fix);
  if (CanRun()) {
    CTaskRunEnum work(this);
    const bool ran = RunStep(work, previousFix, fix);
    // Taken over even when the step ended early, so the glide values computed up to then are still
    // shown.
    TakeRunResults(work);
    // Moves on after a complete step only. Zone detection therefore spans the gap from the last
    // fully used fix across any poor ones.
    if (ran) previousFix = fix;
  }
  ConfirmAlternativeStart();
  if (GetCount() >= 2) AnnounceHeadingPoint();
  if (!IsStarted()) {
    circlingVarioMean = kUnset;
    circlingVarioCount = 0;
  } else if (fix.IsCircling()) {
    if (IsSet(fix.vario)) {
      const double n = circlingVarioCount;
      // A running mean: 2.0 over three fixes followed by 4.0 gives (6 + 4) / 4 = 2.5. It is reset
      // as long as the task is not started.
      circlingVarioMean = IsSet(circlingVarioMean) ? (circlingVarioMean * n + fix.vario) / (n + 1) : fix.vario;
    }
    ++circlingVarioCount;
  }
  PublishOutputs(fix, nav::StatTimeDays());
  if (save) SaveState(false);
}

// Has a side effect: when the task has too few points or the current index is out of range, the
// outputs are cleared as well.
bool CActiveTask::CanRun() {
  if (GetCount() >= 2 && currentPoint >= 0 && currentPoint < GetCount()) return true;
  ClearRunOutputs();
  return false;
}

// Also ends the quiet period of the start notices and gives back the full time allowed below the
// altitude.
void CActiveTask::ClearRunOutputs() {
  distanceToGo = arrivalMargin = arrivalMarginBestGlide = heightToFinish = reachDistance = kUnset;
  reachDistanceBestGlide = crossTrackDistance = centreDistance = centreBearing = zoneDistance = kUnset;
  requiredGlideRatio = timeEnRoute = noticeQuietUntil = belowAltitudeMargin = kUnset;
  belowTimeLeft = options.belowTime;
}

// Until this copy is made, the members hold the values of the step before, which is why code
// inside a step reads the work object instead.
void CActiveTask::TakeRunResults(const CTaskRunEnum& w) {
  distanceToGo = w.distanceToGo;
  arrivalMargin = w.arrivalMargin;
  arrivalMarginBestGlide = w.arrivalMarginBestGlide;
  heightToFinish = w.heightToFinish;
  reachDistance = w.reachDistance;
  reachDistanceBestGlide = w.reachDistanceBestGlide;
  timeEnRoute = w.timeEnRoute;
  requiredGlideRatio = w.requiredGlideRatio;
  crossTrackDistance = w.crossTrackDistance;
  centreDistance = w.centreDistance;
  zoneDistance = w.zoneDistance;
  centreBearing = w.centreBearing;
}

// A first gate time is valid for one local day. When a fix falls on another day than the one it
// was set on, the gate time is cleared.
void CActiveTask::CheckGateDate(const CGpsFix& fix) {
  CSettings* settings = g_settings;
  if (!settings || fix.quality < 4 || !IsSet(fix.time)) return;
  auto lock = settings->WriteLock();
  CTaskOptionSettings& o = settings->taskOptions;
  // A pending gate time is dated by the first good fix. Doing this before the comparison keeps
  // that same fix from clearing it.
  if (o.gateSetPending) {
    o.gateSet = fix.time;
    o.gateSetPending = false;
  }
  if (IsSet(o.gateSet) && nav::LocalDay(fix.time) != nav::LocalDay(o.gateSet)) {
    o.gateSet = kUnset;
    options.firstGateTime = kUnset;
  }
}

// Carries one fix through gates, glide, notices, start or turnpoint detection and leg values.
// Returns true only when all of it ran, which lets the caller advance the previous fix.
bool CActiveTask::RunStep(CTaskRunEnum& work, const CGpsFix& previous, const CGpsFix& fix) {
  ITaskNavHost* host = GetTaskNavHost();
  if (work.GetActiveTask() != this || !host || !host->HasNotifyQueue() || fix.quality < 3) return false;
  work.ClearResults();
  CNavPoints points(work);
  const bool goodPosition = (fix.flags & fix::kPoorForCircling) == 0;
  double distance = kUnset, bearing = kUnset;
  DistanceToCurrent(points, fix, distance, bearing);
  // The order matters: the gate margin needs the next gate time set here, and the gate notices
  // further down need both.
  StepGates(fix);
  StepGateMargin(points, fix);
  const bool flying = (previous.flags & fix::kFlying) != 0;
  StepTaskGlide(points, work, fix, currentPoint, distance, bearing, flying);
  // On the ground all notices are armed again for the next flight. The state comes from the
  // previous fix, not this one.
  if (!flying) {
    twoMinutesArmed = finalGlideArmed = gateNoticesOn = deadlineNoticeOn = belowNoticeArmed = true;
    thirtySecondsArmed = oneMinuteArmed = true;
    lastAnnouncedGate = timeToGoGate = 0;
  }
  // Restarts the low-altitude clock with each fix, so waiting on the ground is not counted. Start
  // detection is not reached.
  if (host->IsBeforeFlight()) {
    lastAboveBelowAltTime = fix.time;
    belowTimeLeft = options.belowTime;
    belowAltitudeMargin = kUnset;
    buttonTitle = nav::Text(45197, L"Start");
    buttonText = L"--:--:--";
    UpdateLegValues(work, points, fix);
    return false;
  }
  // When a pilot event governs the start, its window notices replace those of the gates.
  const bool startWindowRule = host->HasLogger() && host->GetPilotEventTime() > 0 && options.pevValidStart > 0 &&
                               (options.pevAfter > 0 || options.pevBefore > 0);
  if (startWindowRule)
    StepStartWindowNotices(fix);
  else
    StepGateNotices();
  int32_t current = currentPoint;
  if (current == 0) {
    // Comes before the position check because it needs only altitude and time.
    StepBelowAltitude(fix);
    if (!goodPosition) return false;
    // A start found in an earlier step (through the start point or an
    // alternative) and not yet advanced past: the first turnpoint is followed
    // all the same, so that reaching it moves the task on.
    if (DetectStart(work, points, previous, fix) || pendingPoint == 1 || pendingPoint >= kAlternativeBase) current = 1;
  }
  // Uses the local index, so these notices begin as soon as a start is found, even while
  // currentPoint is still 0.
  if (current > 0) StepGlideNotices(work);
  if (!goodPosition) return false;
  if (current > 0) StepPointProgress(points, current, previous, fix);
  UpdateLegValues(work, points, fix);
  UpdateAchievedDistance(points, achievedDistance, currentPoint, fix);
  return true;
}

// At the start the distance is zero, so the distance to go covers the whole task. With a poor
// position both values are unset, and StepTaskGlide then returns without results.
void CActiveTask::DistanceToCurrent(CNavPoints& points, const CGpsFix& fix, double& distance, double& bearing) {
  distance = bearing = kUnset;
  if (currentPoint == 0) {
    distance = bearing = 0;
  } else if ((fix.flags & fix::kPoorForCircling) == 0 && points[currentPoint]) {
    const CTaskRunPoint& p = *points[currentPoint];
    if (!DistanceBearing(distance, bearing, fix.longitude, fix.latitude, p.longitude, p.latitude))
      distance = bearing = kUnset;
  }
}

// Refreshes the figures from the last fix after the task has changed. It leaves out start and
// turnpoint detection and the notices, so it cannot move the task on.
void CActiveTask::RecomputeLegs() {
  auto navigator = LockNavigator();
  UpdateStatistics();
  const CGpsFix fix = m_lastFix;
  ITaskNavHost* host = GetTaskNavHost();
  if (CanRun() && host && fix.quality >= 3) {
    CTaskRunEnum work(this);
    {
      CNavPoints points(work);
      double distance = kUnset, bearing = kUnset;
      DistanceToCurrent(points, fix, distance, bearing);
      StepTaskGlide(points, work, fix, currentPoint, distance, bearing, (fix.flags & fix::kFlying) != 0);
      UpdateLegValues(work, points, fix);
      if (!host->IsBeforeFlight() && (fix.flags & fix::kPoorForCircling) == 0)
        UpdateAchievedDistance(points, achievedDistance, currentPoint, fix);
    }
    TakeRunResults(work);
  }
  PublishOutputs(fix, nav::StatTimeDays());
}

// Finds the gates around this fix. The first gate is a fraction of the local day, and gateIndex
// becomes the number of gates already open. With gates every 10 minutes from 12:00, 12:25 gives
// index 3, 12:20 as the open gate and 12:30 as the next.
void CActiveTask::StepGates(const CGpsFix& fix) {
  const double first = options.firstGateTime;
  const int32_t interval = options.gateInterval, count = options.gateCount;
  // An interval of zero is allowed and lets all gates open at the same moment.
  if (!(first > 0 && interval >= 0 && count > 0) || !IsSet(fix.time)) {
    gateIndex = kUnsetGate;
    openGateTime = nextGateTime = kUnset;
    return;
  }
  const double local = fix.time + nav::UtcOffset();
  const double t = local - std::floor(local);
  const auto gate = [&](int32_t i) { return first + i * interval / kSecondsPerDay; };
  int32_t i = 0;
  while (i < count && !(t < gate(i))) ++i;
  gateIndex = i;
  const double day = std::floor(local);
  // Turns a gate's local time of day back into a date on the scale of fix.time by taking off the
  // offset added above.
  const auto date = [&](int32_t g) { return day + (gate(g) - nav::UtcOffset()); };
  openGateTime = i > 0 ? date(i - 1) : kUnset;
  nextGateTime = i < count ? date(i) : kUnset;
}

// Compares the time needed to reach the start with the time until the next gate, in days. Five
// minutes of flight with seven to wait gives minus two minutes, and zero or more means it is time
// to leave.
void CActiveTask::StepGateMargin(CNavPoints& points, const CGpsFix& fix) {
  gateTimeMargin = kUnset;
  if (currentPoint != 0 || !IsSet(nextGateTime) || !points[0]) return;
  const CTaskRunPoint& start = *points[0];
  CTargetDataBase target;
  target.Unlock(ITF_LOCK_EXCLUSIVE);
  target.latitude = options.nearFinish ? start.zone.nearestLatitude : start.latitude;
  target.longitude = options.nearFinish ? start.zone.nearestLongitude : start.longitude;
  target.elevation = start.elevation;
  if (!IsSet(target.latitude) || !IsSet(target.longitude)) return;
  target.Update(fix, false, false, true);
  const double ete = target.CalcFinalGlide(fix);
  // Without an arrival time the margin stays unset, and StepGateNotices then gives no countdown.
  if (IsSet(ete)) gateTimeMargin = ete - (nextGateTime - fix.time);
}

// Each notice belongs to one whole second counted from the pilot event. The host is not tested
// here because RunStep has already done so.
void CActiveTask::StepStartWindowNotices(const CGpsFix& fix) {
  ITaskNavHost* host = GetTaskNavHost();
  const long s = std::lround((fix.time - host->GetPilotEventTime()) * kSecondsPerDay);
  const int32_t before = options.pevBefore, valid = options.pevValidStart, after = options.pevAfter;
  const std::wstring opens = nav::Text(46205, L"Start window opens in %dmin.");
  for (int32_t minutes = 3; minutes >= 1; --minutes) {
    // With 300 seconds before the window opens, the three-minute notice falls at second 120. The
    // first test leaves out notices that would fall on or before the event itself.
    if (before > minutes * 60 && s == before - minutes * 60) {
      GateNotice(nav::Fill(opens, {nav::Number(minutes)}));
      return;
    }
  }
  if (before > 0 && s == before) {
    GateNotice(nav::Text(46206, L"Start window is open."));
  } else if (after > 0 && s == valid + before) {
    GateNotice(nav::Fill(nav::Text(46207, L"Next possible start in %dmin."), {nav::Number(after / 60)}));
  } else if (s == valid + after + before) {
    GateNotice(nav::Text(46208, L"Start is possible again."));
  }
}

// Announces opened gates and counts down to the moment to leave for the next one, with at most one
// notice per step.
void CActiveTask::StepGateNotices() {
  if (!gateNoticesOn) return;
  // Without gates the notices switch themselves off until they are armed again on the ground.
  if (!IsSet(openGateTime) && !IsSet(nextGateTime)) {
    gateNoticesOn = false;
    return;
  }
  // If several gates have opened since the last notice, just the latest is announced.
  if (lastAnnouncedGate < gateIndex) {
    lastAnnouncedGate = gateIndex;
    GateNotice(nav::Fill(nav::Text(45971, L"Start gate %d/%d is now opened."),
                         {nav::Number(gateIndex), nav::Number(options.gateCount)}));
    if (gateIndex >= options.gateCount) gateNoticesOn = false;
    return;
  }
  // After the call to go, timeToGoGate is one above gateIndex, which keeps the countdown silent
  // until that gate has opened.
  if (!IsSet(gateTimeMargin) || timeToGoGate > gateIndex) return;
  if (gateTimeMargin >= 0) {
    timeToGoGate = gateIndex + 1;
    // Prepares both countdown notices for the gate after this one.
    thirtySecondsArmed = oneMinuteArmed = true;
    GateNotice(nav::Text(45999, L"Time to go!"));
  } else if (thirtySecondsArmed && gateTimeMargin >= -30 / kSecondsPerDay) {
    // Disarms the one-minute notice too, so it cannot follow if the margin falls back below 30
    // seconds.
    thirtySecondsArmed = oneMinuteArmed = false;
    GateNotice(nav::Text(46000, L"30 seconds to go."));
  } else if (oneMinuteArmed && gateTimeMargin >= -60 / kSecondsPerDay) {
    // A margin of -45 seconds gives this notice, and a later -25 gives the 30-second one.
    thirtySecondsArmed = true;
    oneMinuteArmed = false;
    GateNotice(nav::Text(46001, L"1 minute to go."));
  }
}

// Counts the time since the last fix above the altitude limit and gives one notice when the
// allowed time is exceeded. Climbing above the limit restarts the count and arms the notice again.
void CActiveTask::StepBelowAltitude(const CGpsFix& fix) {
  if (!(options.belowTime > 0 && options.belowAltitude > 0)) return;
  const double altitude = fix.GetDisplayAltitude();
  belowAltitudeMargin = IsSet(altitude) ? altitude - options.belowAltitude : kUnset;
  if (IsSet(belowAltitudeMargin) && belowAltitudeMargin > 0) {
    lastAboveBelowAltTime = fix.time;
    belowNoticeArmed = true;
  }
  // A fix without an altitude does not stop the clock, which goes on from the last fix known to be
  // above.
  if (!IsSet(lastAboveBelowAltTime)) return;
  // With 60 seconds allowed, 45 below leave 15. At exactly 60 the rest is 0 and still accepted,
  // and the notice comes at 61.
  belowTimeLeft = options.belowTime - static_cast<int32_t>((fix.time - lastAboveBelowAltTime) * kSecondsPerDay);
  if (belowTimeLeft >= 0) return;
  belowTimeLeft = 0;
  if (!belowNoticeArmed) return;
  belowNoticeArmed = false;
  const std::wstring text = nav::Fill(nav::Text(45674, L"You were %s seconds below %s!"),
                                      {nav::Number(options.belowTime), nav::Altitude(options.belowAltitude)});
  nav::Notify(kKindBelow, 5000, text, L"", {});
}
