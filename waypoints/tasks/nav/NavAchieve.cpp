// Turnpoint, area and finish achievement in a step, moving on, the
// on-demand check over the flight trace and the resync after a task swap.
#include <cmath>

#include "config/settings/Settings.h"
#include "waypoints/taskpoint/TaskRunPoint.h"
#include "waypoints/tasks/ActiveTask.h"
#include "waypoints/tasks/nav/NavCommon.h"
#include "waypoints/tasks/nav/NavPointValues.h"
#include "waypoints/tasks/nav/TaskRunEnum.h"

using nav::IsSet;
using nav::kSecondsPerDay;
using nav::kUnset;

namespace {
constexpr int kKindChanging = 19;
constexpr int kKindFinished = 20;
constexpr int kKindInside = 20;
constexpr int kKindOutside = 21;
constexpr double kAreaButtonDays = 1.0;  // 24 hours
constexpr int32_t kViewEvent = 0x470;

// True up to and including the moment until. An unset until means that no quiet period is running.
bool Quiet(double now, double until) { return IsSet(until) && !(now > until); }

int32_t StepZone(CTaskRunPoint& p, const CGpsFix& fix, const CGpsFix& previous, bool startRules,
                 const OzTaskRules& rules, bool computeNearest) {
  return p.zone.Step(fix.time, fix.longitude, fix.latitude, fix.GetDisplayAltitude(), previous.time,
                     previous.longitude, previous.latitude, startRules, &rules, computeNearest);
}
}  // namespace

// Feeds one fix to point c and, where it still matters, to the point before it. On achievement it
// either moves on at once or offers the button, and it tells the pilot what happened.
void CActiveTask::StepPointProgress(CNavPoints& points, int32_t c, const CGpsFix& previous, const CGpsFix& fix) {
  const OzTaskRules rules = options.GetZoneRules();
  if (CTaskRunPoint* before = points[c - 1]) {
    // The previous point still collects samples while it has been entered but not left, and an
    // assigned area does so even after an exit, since flying further in it can lengthen the scored
    // chain.
    const bool mayBeInside = (!IsSet(before->zone.exitTime) && IsSet(before->zone.entryTime)) ||
                             before->zone.assignedArea;
    if (mayBeInside) {
      // Start rules apply only when the previous point is point 0, that is when c is 1.
      StepZone(*before, fix, previous, c - 1 == 0, rules, true);
      UpdateAreaChain(points, c - 1);
    }
  }
  CTaskRunPoint* point = points[c];
  if (!point) return;
  const int32_t progress = StepZone(*point, fix, previous, false, rules, true);
  UpdateAreaChain(points, c);
  const int32_t buttonSecs = nav::TaskButtonSecs();
  if (IsZoneAchieved(progress, c)) {
    // pendingPoint holds kAlternativeBase plus the index when an alternative start was found. The
    // index must be saved here, because the next statement overwrites pendingPoint.
    if (c == 1 && currentPoint == 0 && pendingPoint >= kAlternativeBase)
      m_startToConfirm = pendingPoint - kAlternativeBase;
    pendingPoint = c + 1;
    double buttonDays = 0;
    // pendingPoint is now c + 1 and thus ahead of currentPoint, so AdvancePoint moves straight on
    // without searching the trace or asking the pilot.
    if (point->zone.autoNext) {
      AdvancePoint();
      if (currentPoint < points.Count()) {
        nav::MarkEvent();
        CTaskRunPoint* next = points[currentPoint];
        const std::wstring name = next ? next->GetDisplayName() : L"";
        nav::Notify(kKindChanging, 5000, nav::Fill(nav::Text(45924, L"Task changing to %s."), {name}), L"", {2});
      }
    } else {
      currentPoint = c;
      // Times are in days: a 300 second button gives 300 / 86400, about 0.0035. An assigned area
      // keeps its button for a full day, as the pilot chooses when to leave it.
      buttonDays = point->zone.assignedArea ? kAreaButtonDays : buttonSecs / kSecondsPerDay;
    }
    // Reached when c is the last index: with four points, c is 3 and pendingPoint becomes 4.
    if (pendingPoint == points.Count()) {
      nav::MarkEvent();
      // From the points this step holds: taking them again would wait out their lock.
      CTaskRunPoint* start = points[0];
      CTaskRunPoint* finish = points[points.Count() - 1];
      const bool started = start && IsSet(nav::AreaTime(*start)) && currentPoint > 0;
      // Without a start time the speed is passed on as unset instead of being computed from a
      // meaningless moment.
      const std::wstring speed = nav::Speed(
          started ? TaskSpeedSince(nav::AreaTime(*start), finish ? nav::AreaTime(*finish) : kUnset, fix, 1.0) : kUnset);
      nav::Notify(kKindFinished, 30000, nav::Fill(nav::Text(45925, L"Task finished at %s."), {speed}),
                  nav::Text(45926, L"Congratulations!"), {2});
      noticeQuietUntil = fix.time + nav::kQuietDays;
      PostTaskEvent(5, 0);
    } else if (!point->zone.autoNext && buttonDays != 0) {
      // The quiet period holds back only the notice; the button below is set up regardless.
      if (!Quiet(fix.time, noticeQuietUntil)) {
        nav::MarkEvent();
        nav::Notify(kKindInside, 5000, nav::Text(45927, L"Inside zone"), L"", {2});
        noticeQuietUntil = fix.time + nav::kQuietDays;
      }
      // Counted from the entry and not from this fix, so repeated fixes inside the zone do not
      // extend the button as long as the entry time stays the same.
      buttonUntil = point->zone.entryTime + buttonDays;
      if (point->zone.assignedArea) {
        buttonTitle = nav::Text(45335, L"Goto");
        buttonText = nav::Text(45336, L"Next");
      } else {
        buttonTitle = point->GetDisplayName();
        buttonText = nav::LocalTime(point->zone.entryTime);
      }
    }
    return;
  }
  // After leaving, the button lasts only buttonSecs from the exit, which also ends the day-long
  // button of an assigned area. Notice and button time change together, and only outside the quiet
  // period.
  if (progress == kOzLeft && !Quiet(fix.time, noticeQuietUntil)) {
    nav::Notify(kKindOutside, 5000, nav::Text(45928, L"Outside zone"), L"", {});
    noticeQuietUntil = fix.time + nav::kQuietDays;
    buttonUntil = point->zone.exitTime + buttonSecs / kSecondsPerDay;
  }
}

// Swaps in the alternative start noted by StepPointProgress once the first point was reached.
// currentPoint is 0 during the swap and then put back, so the progress made is kept. A negative
// index means there is nothing to confirm.
void CActiveTask::ConfirmAlternativeStart() {
  if (m_startToConfirm < 0) return;
  const int32_t reached = currentPoint;
  currentPoint = 0;
  UseAlternativeStart(m_startToConfirm);
  currentPoint = reached;
  m_startToConfirm = -1;
}

// A pendingPoint ahead of currentPoint is taken as the destination. Callers that want a direct
// move set currentPoint one below it first; otherwise the trace is searched and the pilot may be
// asked.
void CActiveTask::AdvancePoint() {
  if (pendingPoint > currentPoint) {
    // The value kAlternativeBase + 2 means that alternative start 2 was found: it becomes the
    // start, and the task goes on to point 1.
    if (pendingPoint >= kAlternativeBase) {
      currentPoint = 0;
      UseAlternativeStart(pendingPoint - kAlternativeBase);
      pendingPoint = 1;
    }
    currentPoint = pendingPoint;
  } else {
    CTaskRunEnum work(this);
    // Returns the same index when nothing was found or the pilot declines, so the task then stays
    // where it is.
    currentPoint = CheckPointReached(work, currentPoint, true);
  }
  advancedPoint = currentPoint;
  buttonUntil = kUnset;
  // currentPoint may equal the point count once the task is finished; there is then no point to
  // announce.
  if (currentPoint < GetCount()) {
    if (currentPoint == 0) gateNoticesOn = true;
    m_announcedPoint = currentPoint;
    PostTaskEvent(3, currentPoint);
  }
}

// Between a found start and the actual move, currentPoint is still 0 although the pilot already
// heads for point 1. An alternative start counts as found too.
int32_t CActiveTask::HeadingPoint() const {
  const bool startFound = pendingPoint == 1 || pendingPoint >= kAlternativeBase;
  return currentPoint == 0 && startFound ? 1 : currentPoint;
}

// Shares m_announcedPoint with AdvancePoint, so a point is not announced twice in a row. The flag
// in the event value tells this notice from a real advance.
void CActiveTask::AnnounceHeadingPoint() {
  const int32_t point = HeadingPoint();
  if (point == m_announcedPoint || point < 0 || point >= GetCount()) return;
  m_announcedPoint = point;
  PostTaskEvent(3, point | kTaskHeadingNotice);
}

namespace {

struct SPointSearch {
  int32_t achieving = -1;
  int32_t nearest = -1;
  double nearestDistance = kUnset;
  double achievingTime = kUnset;
  double nearestTime = kUnset;
  double nearestLon = kUnset, nearestLat = kUnset;
};

// The first trace index to search for point i; -1 when point i - 1 cannot be had.
int32_t FirstTraceIndex(CTaskRunEnum& work, int32_t i, ITaskNavHost& host) {
  // Index 1 is the lowest usable one, because each step of the search also reads the trace point
  // before it.
  if (i == 0) return 1;
  CTaskRunPoint* before = work.GetPoint(i - 1, ITF_LOCK_SHARED);
  if (!before) return -1;
  const double exit = before->zone.exitTime;
  before->Unlock(ITF_LOCK_SHARED);
  before->Release();
  // The search begins where the previous zone was left. With no exit time only the newest trace
  // point is tried: 99 for a trace of 100. An empty trace gives -1, which becomes 1, and the
  // caller's loop does not run.
  const int32_t j = IsSet(exit) ? host.FindTraceByTime(exit) : host.GetTraceCount() - 1;
  return j < 1 ? 1 : j;
}

}  // namespace

// Replays the recorded trace against point i. The result is i + 1 when the point counts as
// reached, i when not, and 0 when the previous point cannot be had. With ask false no question is
// put, and a mere near miss does not count.
int32_t CActiveTask::CheckPointReached(CTaskRunEnum& work, int32_t i, bool ask) {
  ITaskNavHost* host = GetTaskNavHost();
  if (!host || i < 0 || i >= work.GetCount()) return i;
  const int32_t j0 = FirstTraceIndex(work, i, *host);
  if (j0 < 0) return 0;
  SPointSearch found;
  std::wstring name;
  {
    CNavPoints points(work);
    // Later points are cleared as well, since their achievement was built on the one now being
    // searched again.
    for (int32_t k = i; k < points.Count(); ++k)
      if (points[k]) nav::ClearAchievement(*points[k]);
    CTaskRunPoint* point = points[i];
    if (!point) return i;
    name = point->GetDisplayName();
    const OzTaskRules rules = options.GetZoneRules();
    STaskTracePoint before, here;
    const int32_t count = host->GetTraceCount();
    for (int32_t j = j0; j < count; ++j) {
      if (!host->GetTracePoint(j - 1, before) || !host->GetTracePoint(j, here) || !here.flying) continue;
      const int32_t progress =
          point->zone.Step(here.time, here.longitude, here.latitude, here.altitude, before.time, before.longitude,
                           before.latitude, i == 0, &rules, false);
      // The loop goes on after a hit, so the last achieving trace point supplies the time shown to
      // the pilot.
      if (IsZoneAchieved(progress, i)) {
        found.achieving = j;
        found.achievingTime = here.time;
        UpdateAreaChain(points, i);
      }
      double lon = kUnset, lat = kUnset, distance = kUnset;
      point->zone.NearestBoundaryPoint(here.longitude, here.latitude, lon, lat, distance);
      // The sign is dropped so that distances compare by size alone. On a tie the later trace
      // point wins.
      if (IsSet(distance) && (!IsSet(found.nearestDistance) || std::fabs(distance) <= found.nearestDistance)) {
        found.nearest = j;
        found.nearestDistance = std::fabs(distance);
        found.nearestTime = here.time;
        found.nearestLon = here.longitude;
        found.nearestLat = here.latitude;
      }
    }
  }
  // The question waits for the pilot with no point locked, so the Reader keeps stepping.
  if (found.achieving >= 0) {
    if (!ask) return i + 1;
    const std::wstring first = i == 0 ? nav::Text(45930, L"Valid start found at %s.")
                                      : nav::Text(45929, L"Valid point found at %s.");
    const std::wstring text = nav::Fill(first, {nav::LocalTime(found.achievingTime)}) + L" \n" +
                              nav::Text(45931, L"Proceed to next point?");
    return AskTaskQuestion(text) ? i + 1 : i;
  }
  if (found.nearest < 0 || !ask) return i;
  const std::wstring text = nav::Fill(nav::Text(45932, L"Only near to %s (%s) at %s."),
                                      {name, nav::Distance(found.nearestDistance), nav::LocalTime(found.nearestTime)}) +
                            L" \n" + nav::Text(45931, L"Proceed to next point?");
  if (!AskTaskQuestion(text)) return i;
  // The pointer used in the search ended with its block, so the point is fetched again, this time
  // exclusively because its zone is changed.
  CTaskRunPoint* point = work.GetPoint(i, ITF_LOCK_EXCLUSIVE);
  if (!point) return i;
  point->zone.AddSample(found.nearestTime, found.nearestLon, found.nearestLat, true);
  // Entry and exit get the same moment, so the zone counts as already left and the search for the
  // next point starts from this time.
  point->zone.entryTime = point->zone.exitTime = found.nearestTime;
  point->Unlock(ITF_LOCK_EXCLUSIVE);
  point->Release();
  return i + 1;
}

// Rebuilds the progress from the trace without asking: first the current start, then the
// alternatives, then point after point until one was not reached.
void CActiveTask::Resync() {
  if (GetCount() < 2) return;
  int32_t s = 0;
  {
    CTaskRunEnum work(this);
    s = CheckPointReached(work, 0, false);
  }
  const int32_t alternatives = starts.GetCount();
  if (s == 0 && alternatives > 0) {
    currentPoint = 0;
    for (int32_t n = 0; n < alternatives && s == 0; ++n) {
      // Entry 0 is taken in each round, not entry n, so the loop relies on the swap changing which
      // start stands first. The enumerator is built after the swap to work on the new start.
      UseAlternativeStart(0);
      CTaskRunEnum work(this);
      s = CheckPointReached(work, 0, false);
    }
    if (s == 0) UseAlternativeStart(0);
  }
  int32_t a = s;
  if (s != 0) {
    a = 1;
    CTaskRunEnum work(this);
    while (a < GetCount() && CheckPointReached(work, a, false) > a) ++a;
  }
  pendingPoint = a;
  // Placing currentPoint one below pendingPoint makes AdvancePoint move directly, without a
  // question. If points 0 to 2 were reached, a is 3, currentPoint is briefly 2 and ends as 3. With
  // no start found it goes from -1 to 0.
  currentPoint = a - 1;
  AdvancePoint();
}
