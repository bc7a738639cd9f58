// The navigator over synthetic flights of a 3-point task: the start through a
// line, a cylinder or an alternative start, gates and a restart; turnpoints as
// FAI sectors, cylinders, keyholes and assigned areas; the finish as a line or
// a ring. Expectations come from the path's own geometry, not from the zones.
#include <gtest/gtest.h>

#include <cmath>
#include <cwchar>
#include <atomic>
#include <functional>
#include <thread>
#include <utility>
#include <vector>

#include "tests/waypoints/support/nav_flight.h"
#include "tests/waypoints/support/recording_painter.h"
#include "tests/waypoints/support/task_builder.h"
#include "waypoints/tasks/nav/TaskDraw.h"
#include "waypoints/tasks/nav/TaskRunEnum.h"

using namespace wptest;

namespace {

// Flies sampled paths through a task and compares what the navigator reports with fix indices
// found from the path alone. BuildTask gives the points their zones and resets navigation,
// SamplePath makes the fixes, and Fly passes them on while a callback watches the task and plays
// the pilot at the button. pendingPoint runs ahead when a point is reached, and currentPoint
// follows by itself or at the button. Later tests vary this with gates, restarts, alternative
// starts, a drawing thread and a question to the pilot.
constexpr double kDay = 46000.0;
constexpr double kTaskNavigatorNoon = kDay + 0.5;
constexpr double kSpacing = 170.0;  // m between fixes
constexpr double kSeconds = 6.0;    // s between fixes
constexpr double kPi = 3.14159265358979323846;

// Start and finish share a place, so the course closes. A search for the finish must therefore
// begin behind the second turnpoint, or the start would match.
const LatLon kTaskNavigatorS{46.0, 10.0};
const LatLon kTaskNavigatorT1{46.0, 10.4};
const LatLon kTaskNavigatorT2{46.25, 10.2};
const LatLon kF{46.0, 10.0};

// Radii in metres and half angles in degrees; 180 makes a full circle. r2 and a2 add a second zone
// around the same point, and r2 of 0 means none. autoNext false leaves the step to the next point
// to the button.
struct TaskNavigatorZoneSpec {
  int32_t style;
  int32_t r1;
  double a1;
  int32_t r2 = 0;
  double a2 = 0;
  bool line = false;
  bool area = false;
  bool autoNext = true;
};

const TaskNavigatorZoneSpec kCylinder500{kOzSymmetric, 500, 180};
const TaskNavigatorZoneSpec kStartCylinder{kOzSymmetric, 1000, 180};
const TaskNavigatorZoneSpec kStartLine{kOzNext, 1000, 90, 0, 0, true};
const TaskNavigatorZoneSpec kFaiSector{kOzSymmetric, 3000, 45};
// A 500 m circle joined to a sector of 45 degrees either side of the axis out to 10 km; being in
// one of them is enough.
const TaskNavigatorZoneSpec kTaskNavigatorKeyhole{kOzSymmetric, 10000, 45, 500, 180};
const TaskNavigatorZoneSpec kArea{kOzSymmetric, 5000, 180, 0, 0, false, true, false};
const TaskNavigatorZoneSpec kFinishLine{kOzPrevious, 1000, 90, 0, 0, true};
const TaskNavigatorZoneSpec kFinishRing{kOzSymmetric, 1000, 180};

void Apply(CTaskRunPoint& p, const TaskNavigatorZoneSpec& z) {
  SetZone(p, z.style, z.r1, z.a1, z.line);
  p.zone.r2 = z.r2;
  // SetZone takes a1 as the table has it, while a2 goes straight into the zone and has to be in
  // radians.
  p.zone.a2 = z.a2 * geo::kDegToRad;
  p.zone.assignedArea = z.area;
  p.zone.autoNext = z.autoNext;
  p.elevation = 300;
}

// The task has to be empty at the call, as the points are appended. The statistics come after the
// zones, and navigation is reset last so that it starts from the finished task.
void BuildTask(CActiveTask& task, const TaskNavigatorZoneSpec& start, const TaskNavigatorZoneSpec& tp1, const TaskNavigatorZoneSpec& tp2,
               const TaskNavigatorZoneSpec& finish) {
  Apply(*AddTaskPoint(task, {kTaskNavigatorS.lat, kTaskNavigatorS.lon}, L"S"), start);
  Apply(*AddTaskPoint(task, {kTaskNavigatorT1.lat, kTaskNavigatorT1.lon}, L"T1"), tp1);
  Apply(*AddTaskPoint(task, {kTaskNavigatorT2.lat, kTaskNavigatorT2.lon}, L"T2"), tp2);
  Apply(*AddTaskPoint(task, {kF.lat, kF.lon}, L"F"), finish);
  task.UpdateStatistics();
  task.ResetNavigation();
}

double Distance(LatLon c, const CGpsFix& f) {
  double d = 0, b = 0;
  DistBearing(c, f.longitude, f.latitude, d, b);
  return d;
}

double BearingDeg(LatLon from, LatLon to) {
  double d = 0, b = 0;
  DistBearing(from, geo::kDegToRad * to.lon, geo::kDegToRad * to.lat, d, b);
  return b / geo::kDegToRad;
}

// The sector's axis: away from the bisector of the reversed inbound and the outbound leg.
double SectorAxisDeg(LatLon before, LatLon at, LatLon after) {
  // Adding unit vectors instead of averaging angles avoids trouble where bearings wrap at north.
  // With legs at 270 and 0 degrees the sums are -1 and 1, and their negation gives 135, opposite
  // the bisector at 315. The result lies between -180 and 180.
  const double in = BearingDeg(at, before) * geo::kDegToRad, out = BearingDeg(at, after) * geo::kDegToRad;
  return std::atan2(-(std::sin(in) + std::sin(out)), -(std::cos(in) + std::cos(out))) / geo::kDegToRad;
}

bool InSector(LatLon c, double r, double axisDeg, double halfDeg, const CGpsFix& f) {
  double d = 0, b = 0;
  DistBearing(c, f.longitude, f.latitude, d, b);
  // Brings the difference to between 0 and 180 whichever way the angles wrap: bearing 350 and axis
  // -20 differ by 370, so by 10; 350 and 5 differ by 345, so by 15.
  double diff = std::fmod(std::fabs(b / geo::kDegToRad - axisDeg), 360.0);
  if (diff > 180) diff = 360 - diff;
  return d < r && diff <= halfDeg;
}

// The path: from the west through the start, over each turnpoint and a little
// beyond it along its sector's axis, and on past the finish.
std::vector<LatLon> Turns() {
  const double axis1 = SectorAxisDeg(kTaskNavigatorS, kTaskNavigatorT1, kTaskNavigatorT2);
  const LatLon t1Beyond = Move(kTaskNavigatorT1, 800, axis1);
  // The second axis is reckoned from the point beyond T1, since the glider comes from there.
  const double axis2 = SectorAxisDeg(t1Beyond, kTaskNavigatorT2, kF);
  const LatLon t2Beyond = Move(kTaskNavigatorT2, 800, axis2);
  // The tests take places from this list by index, 3 for the point beyond T1 and 5 for the one
  // beyond T2, so a new place in front of them would need those changed.
  return {Move(kTaskNavigatorS, 4000, 270), kTaskNavigatorS, kTaskNavigatorT1, t1Beyond, kTaskNavigatorT2, t2Beyond, kF, Move(kF, 2000, BearingDeg(t2Beyond, kF))};
}

using FixTest = std::function<bool(const CGpsFix&)>;

// The first index from `from` whose fix passes.
size_t First(const std::vector<CGpsFix>& fixes, size_t from, const FixTest& test) {
  // A start at or beyond the end gives the size as well. A chain of searches thus stays at the
  // size once one has failed, and a single check of the last index covers them.
  for (size_t i = from; i < fixes.size(); ++i)
    if (test(fixes[i])) return i;
  return fixes.size();
}

FixTest ForZone(const TaskNavigatorZoneSpec& z, LatLon c, LatLon before, LatLon after) {
  const double axis = SectorAxisDeg(before, c, after);
  // Captured by value, because the returned test may outlive the arguments.
  return [=](const CGpsFix& f) {
    if (z.r2 > 0 && Distance(c, f) < z.r2) return true;
    // A full circle takes axis 0, as no bearing can be more than 180 degrees off it.
    return InSector(c, z.r1, z.a1 >= 180 ? 0 : axis, z.a1, f);
  };
}

struct FlightCase {
  const char* name;
  TaskNavigatorZoneSpec start, tp1, tp2, finish;
};

const FlightCase kCases[] = {
    {"line start, FAI sectors, line finish", kStartLine, kFaiSector, kFaiSector, kFinishLine},
    {"cylinder start, cylinders, ring finish", kStartCylinder, kCylinder500, kCylinder500, kFinishRing},
    {"line start, keyholes, ring finish", kStartLine, kTaskNavigatorKeyhole, kTaskNavigatorKeyhole, kFinishRing},
    {"cylinder start, area then sector, line finish", kStartCylinder, kArea, kFaiSector, kFinishLine},
};

class TaskNavigatorTest : public TaskTest {
 protected:
  CNavTestHost m_host;
};

TEST_F(TaskNavigatorTest, SyntheticFlightsGiveStartAchievementsAndFinish) {
  for (const FlightCase& c : kCases) {
    SCOPED_TRACE(c.name);
    CActiveTask task;
    BuildTask(task, c.start, c.tp1, c.tp2, c.finish);
    // The host serves the whole table while the task is new for each case; old notices would spoil
    // the counts below.
    m_host.notices.clear();
    m_host.trace.clear();
    const std::vector<CGpsFix> fixes = SamplePath(Turns(), kSpacing, kSeconds, kTaskNavigatorNoon);

    // Independent expectations from the path.
    // A line counts at the fix after the crossing; a cylinder is left at its last fix inside,
    // seen at the first fix outside.
    size_t startIndex, crossingIndex;
    if (c.start.line) {
      startIndex = crossingIndex = First(fixes, 0, [](const CGpsFix& f) { return f.longitude > Rad(kTaskNavigatorS.lon); });
    } else {
      // The path begins 4 km outside, so the first fix outside would be index 0; the search for
      // the exit has to begin at the first fix inside.
      const size_t firstOut = First(fixes, First(fixes, 0, [&](const CGpsFix& f) { return Distance(kTaskNavigatorS, f) < 1000; }),
                                    [&](const CGpsFix& f) { return Distance(kTaskNavigatorS, f) >= 1000; });
      startIndex = firstOut;
      crossingIndex = firstOut - 1;
    }
    const std::vector<LatLon> turns = Turns();
    // Each search begins behind the last hit, as the points are to be reached in order.
    const size_t t1Index = First(fixes, startIndex + 1, ForZone(c.tp1, kTaskNavigatorT1, kTaskNavigatorS, kTaskNavigatorT2));
    const size_t t2Index = First(fixes, t1Index + 1, ForZone(c.tp2, kTaskNavigatorT2, turns[3], kF));
    const double lastLeg = BearingDeg(turns[5], kF);
    const size_t finishIndex =
        c.finish.line ? First(fixes, t2Index + 1,
                              [&](const CGpsFix& f) {
                                double d = 0, b = 0;
                                DistBearing(kF, f.longitude, f.latitude, d, b);
                                // Past the line means within 90 degrees of the last leg's
                                // direction as seen from the finish, where the cosine is positive.
                                return d < 1000 && std::cos(b - lastLeg * geo::kDegToRad) > 0;
                              })
                      : First(fixes, t2Index + 1, [](const CGpsFix& f) { return Distance(kF, f) < 1000; });
    ASSERT_LT(finishIndex, fixes.size());

    // The pilot confirms the start and an area once the glider is out of it.
    size_t started = 0, reached[4] = {0, 0, 0, 0};
    Fly(task, m_host, fixes, [&](CActiveTask& t, const CGpsFix& f, size_t i) {
      // Zero stands for not yet, which works because the path begins 4 km out and nothing is
      // reached at fix 0.
      if (!started && t.pendingPoint == 1) started = i;
      for (int k = 1; k < 4; ++k)
        if (!reached[k] && t.pendingPoint > k) reached[k] = i;
      // pendingPoint 1 with currentPoint 0 is a start found but not confirmed. Waiting for 3 km
      // puts the press well outside the start zone.
      if (t.pendingPoint == 1 && t.currentPoint == 0 && Distance(kTaskNavigatorS, f) > 3000) PressTaskButton(t);
      // An area counts as reached on entry, so pendingPoint is 2 already, but the task stays at it
      // until this press.
      if (c.tp1.area && t.currentPoint == 1 && t.pendingPoint == 2 && Distance(kTaskNavigatorT1, f) > 5000) PressTaskButton(t);
    });

    EXPECT_EQ(started, startIndex);
    EXPECT_DOUBLE_EQ(task.startCrossingTime, fixes[crossingIndex].time);
    EXPECT_DOUBLE_EQ(task.startTime, task.startCrossingTime) << "no gates";
    EXPECT_EQ(reached[1], t1Index);
    EXPECT_EQ(reached[2], t2Index);
    EXPECT_EQ(reached[3], finishIndex);
    // The finish has index 3, so 4 means nothing is left to reach.
    EXPECT_EQ(task.pendingPoint, 4);
    EXPECT_EQ(m_host.Count(L"Task finished at"), 1);
    // The finish tells the task speed: 170 m per 6 s is 102 km/h, a little less over the task distance.
    for (const STaskNotice& n : m_host.notices)
      if (n.title.rfind(L"Task finished at ", 0) == 0)
        EXPECT_NEAR(std::wcstod(n.title.c_str() + 17, nullptr), 100, 5) << std::string(n.title.begin(), n.title.end());
    EXPECT_EQ(m_host.Count(L"Task started at"), 1);
    if (c.tp1.area) {
      EXPECT_EQ(m_host.Count(L"Inside zone"), 1) << "the area offers its button";
    } else {
      EXPECT_EQ(m_host.Count(L"Task changing to T2"), 1);
    }
    CTaskRunPoint& t1 = At(task, 1);
    // The entry time is that of the first fix inside, not one worked out between two fixes.
    EXPECT_DOUBLE_EQ(t1.zone.entryTime, fixes[t1Index].time);
    EXPECT_GT(task.achievedDistance, 0.95 * task.taskDistance);
  }
}

// The map draws the task on the UI thread while the Reader flies it: each
// drawing sees the whole course, and the flight comes out as without one.
TEST_F(TaskNavigatorTest, TheMapDrawsTheTaskWhileTheReaderFliesIt) {
  CActiveTask task;
  BuildTask(task, kStartCylinder, kCylinder500, kCylinder500, kFinishRing);
  const std::vector<CGpsFix> fixes = SamplePath(Turns(), kSpacing, kSeconds, kTaskNavigatorNoon);
  // A drawing between every two fixes; relaxed, so that the handshake itself
  // orders nothing the navigator's lock should.
  std::atomic<bool> landed{false};
  std::atomic<int> drawn{0};
  std::thread reader([&] {
    Fly(task, m_host, fixes, [&](CActiveTask& t, const CGpsFix& f, size_t) {
      if (t.pendingPoint == 1 && t.currentPoint == 0 && Distance(kTaskNavigatorS, f) > 3000) PressTaskButton(t);
      // One drawing may have begun before this point; waiting for two makes sure that one both
      // began and ended after it.
      const int seen = drawn.load(std::memory_order_relaxed);
      while (drawn.load(std::memory_order_relaxed) < seen + 2) std::this_thread::yield();
    });
    landed = true;
  });
  CRecordingPainter painter;
  STaskDrawStyle style;
  style.clip = {0, 0, 200, 200};
  CPointArray points;
  int drawings = 0, broken = 0;
  // The drawing must go on until the reader has landed, as the reader waits for it after each fix
  // and would hang without it.
  for (; !landed.load(); ++drawings) {
    painter.lines.clear();
    task.DrawTask(painter, style, 0, points, -1);
    broken += painter.lines.empty() || painter.lines.back().size() != 4;  // the course (no arrowheads at one pixel)
    drawn.fetch_add(1, std::memory_order_relaxed);
  }
  // After the join the task and the host's notices can be read without a lock.
  reader.join();
  EXPECT_EQ(broken, 0) << "of " << drawings << " drawings";
  EXPECT_EQ(task.pendingPoint, 4);
  EXPECT_EQ(m_host.Count(L"Task finished at"), 1);
}

// The area's target is the sample that makes the longest chain start - area - next point.
TEST_F(TaskNavigatorTest, AreaTargetIsTheSampleOfTheLongestChain) {
  CActiveTask task;
  BuildTask(task, kStartCylinder, kArea, kFaiSector, kFinishRing);
  const std::vector<CGpsFix> fixes = SamplePath(Turns(), kSpacing, kSeconds, kTaskNavigatorNoon);
  Fly(task, m_host, fixes, [&](CActiveTask& t, const CGpsFix& f, size_t) {
    if (t.pendingPoint == 1 && t.currentPoint == 0 && Distance(kTaskNavigatorS, f) > 3000) PressTaskButton(t);
    if (t.currentPoint == 1 && t.pendingPoint == 2 && Distance(kTaskNavigatorT1, f) > 5000) PressTaskButton(t);
  });
  // Best by hand: the fix inside the area farthest from the start and the next point together.
  const CTaskRunPoint& start = At(task, 0);
  double best = 0, bestLat = 0, bestLon = 0;
  for (const CGpsFix& f : fixes) {
    // Left out are fixes outside the area and those after the entry at the second turnpoint, which
    // come too late for the chain.
    if (Distance(kTaskNavigatorT1, f) >= 5000 || f.time > At(task, 2).zone.entryTime) continue;
    double a = 0, b = 0, x = 0;
    DistanceBearing(a, x, start.longitude, start.latitude, f.longitude, f.latitude);
    DistBearing(kTaskNavigatorT2, f.longitude, f.latitude, b, x);
    if (a + b > best) {
      best = a + b;
      bestLat = f.latitude;
      bestLon = f.longitude;
    }
  }
  CTaskRunPoint& area = At(task, 1);
  // Fields 6 and 5 hold latitude and longitude in radians. 2e-6 is about 13 m of latitude, far
  // less than the 170 m between fixes, so the right sample is singled out.
  EXPECT_NEAR(area.achieved[6], bestLat, 2e-6);
  EXPECT_NEAR(area.achieved[5], bestLon, 2e-6);
}

// Moves the fixes in time so that fix i is at the given time.
void ShiftTo(std::vector<CGpsFix>& fixes, size_t i, double time) {
  const double shift = time - fixes[i].time;
  for (CGpsFix& f : fixes) f.time += shift;
}

double Clock(int h, int m, int s) { return kDay + (h * 3600 + m * 60 + s) / 86400.0; }

struct GateCase {
  const char* name;
  double crossing;
  bool started;
  double startTime;
};

TEST_F(TaskNavigatorTest, StartLineWithGatesGivesTheStartTimeOfTheRules) {
  // Gates open at 12:00 and 12:10, and the grace of 30 s lets a start count from 11:59:30. Up to
  // the last gate the crossing time itself is the start time, but after it the time falls back to
  // that gate: crossing at 12:25 starts the clock at 12:10.
  const GateCase cases[] = {
      {"before the first gate and its grace", Clock(11, 58, 0), false, 0},
      {"within the grace period", Clock(11, 59, 45), true, Clock(11, 59, 45)},
      {"between the gates", Clock(12, 3, 0), true, Clock(12, 3, 0)},
      {"after the last gate", Clock(12, 25, 0), true, Clock(12, 10, 0)},
  };
  for (const GateCase& g : cases) {
    SCOPED_TRACE(g.name);
    CActiveTask task;
    BuildTask(task, kStartLine, kCylinder500, kCylinder500, kFinishRing);
    // A fraction of the day, so 0.5 is noon; the interval and the grace are in seconds.
    task.options.firstGateTime = 0.5;
    task.options.gateInterval = 600;
    task.options.gateCount = 2;
    task.options.gracePeriod = 30;
    m_host.notices.clear();
    std::vector<CGpsFix> fixes = SamplePath({Move(kTaskNavigatorS, 3000, 270), Move(kTaskNavigatorS, 3000, 90)}, kSpacing, kSeconds, kTaskNavigatorNoon);
    const size_t crossing = First(fixes, 0, [](const CGpsFix& f) { return f.longitude > Rad(kTaskNavigatorS.lon); });
    // A line counts at the first fix beyond it, so that fix is put at the case's time and the
    // others move along.
    ShiftTo(fixes, crossing, g.crossing);
    Fly(task, m_host, fixes);
    EXPECT_EQ(task.pendingPoint, g.started ? 1 : 0);
    if (g.started) {
      EXPECT_NEAR(task.startTime, g.startTime, 1e-9);
      EXPECT_NEAR(task.startCrossingTime, g.crossing, 1e-9);
    } else {
      // The refused crossing gives no start, yet the pilot is still told of being in the zone.
      EXPECT_EQ(m_host.Count(L"Inside start zone"), 1);
      EXPECT_EQ(task.startTime, kUnset);
    }
  }
}

TEST_F(TaskNavigatorTest, GateIndexAndTimesFollowTheDay) {
  CActiveTask task;
  BuildTask(task, kStartLine, kCylinder500, kCylinder500, kFinishRing);
  task.options.firstGateTime = 0.5;
  task.options.gateInterval = 600;
  task.options.gateCount = 3;
  std::vector<CGpsFix> fixes = SamplePath({Move(kTaskNavigatorS, 9000, 270), Move(kTaskNavigatorS, 8000, 270)}, kSpacing, kSeconds, kTaskNavigatorNoon);
  // Five minutes after the first of the gates at 12:00, 12:10 and 12:20. gateIndex counts the
  // gates opened so far, so it is 1.
  ShiftTo(fixes, 0, Clock(12, 5, 0));
  Fly(task, m_host, {fixes[0], fixes[1]});
  EXPECT_EQ(task.gateIndex, 1);
  EXPECT_NEAR(task.openGateTime, Clock(12, 0, 0), 1e-9);
  EXPECT_NEAR(task.nextGateTime, Clock(12, 10, 0), 1e-9);
  // The jump to 12:25 passes two gates at once. The last has no successor, so the next time
  // becomes kUnset.
  ShiftTo(fixes, 2, Clock(12, 25, 0));
  Fly(task, m_host, {fixes[2]});
  EXPECT_EQ(task.gateIndex, 3);
  EXPECT_NEAR(task.openGateTime, Clock(12, 20, 0), 1e-9);
  EXPECT_EQ(task.nextGateTime, kUnset);
  EXPECT_EQ(m_host.Count(L"Start gate 1/3 is now opened."), 1);
  EXPECT_EQ(m_host.Count(L"Start gate 3/3 is now opened."), 1);
}

TEST_F(TaskNavigatorTest, ARestartReplacesTheStartUntilThePilotConfirms) {
  CActiveTask task;
  BuildTask(task, kStartCylinder, kCylinder500, kCylinder500, kFinishRing);
  // Out of the cylinder to the east, back to its centre and out again, with no press of the button
  // in between. Each of the two exits is a start.
  const std::vector<CGpsFix> fixes =
      SamplePath({Move(kTaskNavigatorS, 3000, 270), kTaskNavigatorS, Move(kTaskNavigatorS, 2500, 90), kTaskNavigatorS, Move(kTaskNavigatorS, 10000, 90)}, kSpacing, kSeconds, kTaskNavigatorNoon);
  std::vector<size_t> exits;
  // The index kept is that of the last fix inside, whose time is the crossing time.
  for (size_t i = 1; i < fixes.size(); ++i)
    if (Distance(kTaskNavigatorS, fixes[i - 1]) < 1000 && Distance(kTaskNavigatorS, fixes[i]) >= 1000) exits.push_back(i - 1);
  ASSERT_EQ(exits.size(), 2u);
  Fly(task, m_host, fixes, [&](CActiveTask& t, const CGpsFix&, size_t i) {
    if (i == exits[0] + 1) EXPECT_DOUBLE_EQ(t.startCrossingTime, fixes[exits[0]].time);
  });
  EXPECT_DOUBLE_EQ(task.startCrossingTime, fixes[exits[1]].time);
  EXPECT_EQ(task.currentPoint, 0) << "nobody pressed the button, the first turnpoint not reached yet";
  EXPECT_EQ(m_host.Count(L"Task started at"), 2);
  EXPECT_EQ(m_host.Count(L"Inside start zone"), 1) << "the re-entry falls within the quiet time";
}

// The map view flies to the start before the start and to the first
// turnpoint once a start was found, though the start still waits for the
// pilot's confirmation; each told once, and again after a reset.
TEST_F(TaskNavigatorTest, TheViewIsToldTheStartThenTheFirstTurnpointOnceAStartIsFound) {
  // Static, so that the sink's lambda can reach it without a capture; cleared because it outlives
  // the test.
  static std::vector<std::pair<int32_t, int32_t>> told;
  told.clear();
  SetTaskEventSink([](int32_t w, int32_t l) { told.push_back({w, l}); });
  CActiveTask task;
  BuildTask(task, kStartCylinder, kCylinder500, kCylinder500, kFinishRing);
  const std::vector<CGpsFix> fixes =
      SamplePath({Move(kTaskNavigatorS, 3000, 270), kTaskNavigatorS, Move(kTaskNavigatorS, 10000, 90)}, kSpacing, kSeconds, kTaskNavigatorNoon);
  const size_t out = First(fixes, First(fixes, 0, [](const CGpsFix& f) { return Distance(kTaskNavigatorS, f) < 1000; }),
                           [](const CGpsFix& f) { return Distance(kTaskNavigatorS, f) >= 1000; });
  ASSERT_LT(out, fixes.size());
  std::vector<std::pair<size_t, int32_t>> points;  // fix index, point told
  // The events are taken and cleared after each fix, so that one can be tied to the fix that
  // caused it. The heading flag is masked off to leave the point's index.
  Fly(task, m_host, fixes, [&](CActiveTask&, const CGpsFix&, size_t i) {
    for (const auto& [w, l] : told)
      if (w == 3) points.push_back({i, l & ~kTaskHeadingNotice});
    told.clear();
  });
  // Point 0 at the first fix and point 1 at the first fix out of the cylinder, with no repeats in
  // between.
  const std::vector<std::pair<size_t, int32_t>> expected = {{0, 0}, {out, 1}};
  EXPECT_EQ(points, expected);
  EXPECT_EQ(task.currentPoint, 0) << "the start waits for the pilot";
  {
    // The navigator's lock covers the reset and ends with the block, before the next fix.
    auto navigator = task.LockNavigator();
    task.ResetNavigation();
  }
  task.OnFix(fixes.front(), false);
  ASSERT_EQ(told.size(), 1u);
  // The start has index 0, so the value is the bare flag.
  EXPECT_EQ(told[0], std::make_pair(3, kTaskHeadingNotice)) << "a new flight heads for the start again";
  SetTaskEventSink(nullptr);
}

TEST_F(TaskNavigatorTest, AnAlternativeStartFlownBecomesTheStartAtTheButton) {
  CActiveTask task;
  BuildTask(task, kStartCylinder, kCylinder500, kCylinder500, kFinishRing);
  const LatLon a{45.95, 10.05};
  CTaskRunPoint* alternative = MakeTaskPoint({a.lat, a.lon}, L"A");
  Apply(*alternative, kStartCylinder);
  // The list keeps the point alive, so the test gives up its own reference below. BuildTask's
  // statistics and reset came before this start existed and have to be repeated.
  task.starts.Add(alternative);
  alternative->Release();
  task.UpdateStatistics();
  task.ResetNavigation();
  const std::vector<CGpsFix> fixes = SamplePath({Move(a, 3000, 270), a, kTaskNavigatorT1, kTaskNavigatorT2}, kSpacing, kSeconds, kTaskNavigatorNoon);
  bool pressed = false;
  Fly(task, m_host, fixes, [&](CActiveTask& t, const CGpsFix& f, size_t) {
    // 1000 is the pending index of the first alternative start, found but not confirmed. The flag
    // limits it to one press.
    if (!pressed && t.pendingPoint == 1000 && Distance(a, f) > 3000) {
      pressed = true;
      PressTaskButton(t);
    }
  });
  ASSERT_TRUE(pressed);
  EXPECT_EQ(At(task, 0).name, L"A");
  // The two have changed places: the list still holds one start, now the former one.
  ASSERT_EQ(task.starts.GetCount(), 1);
  CTaskRunPoint* former = task.starts.GetStart(0, ITF_LOCK_NONE);
  EXPECT_EQ(former->name, L"S");
  former->Release();
  EXPECT_EQ(task.pendingPoint, 3) << "both turnpoints reached after the alternative start";
}

// Nobody presses the button: reaching the first turnpoint confirms the
// alternative start, which becomes the task's start as the button would make it.
TEST_F(TaskNavigatorTest, TheFirstTurnpointConfirmsAnAlternativeStartWithoutTheButton) {
  CActiveTask task;
  BuildTask(task, kStartCylinder, kCylinder500, kCylinder500, kFinishRing);
  const LatLon a{45.95, 10.05};
  CTaskRunPoint* alternative = MakeTaskPoint({a.lat, a.lon}, L"A");
  Apply(*alternative, kStartCylinder);
  task.starts.Add(alternative);
  alternative->Release();
  task.UpdateStatistics();
  task.ResetNavigation();
  const std::vector<CGpsFix> fixes = SamplePath({Move(a, 3000, 270), a, kTaskNavigatorT1, kTaskNavigatorT2}, kSpacing, kSeconds, kTaskNavigatorNoon);
  const size_t atT1 = First(fixes, 0, [](const CGpsFix& f) { return Distance(kTaskNavigatorT1, f) < 500; });
  ASSERT_LT(atT1, fixes.size());
  Fly(task, m_host, fixes, [&](CActiveTask& t, const CGpsFix&, size_t i) {
    // atT1 is the first fix within 500 m of T1. One fix earlier the start at A is still open; with
    // the fix itself it is swapped in and the task moves on.
    if (i + 1 == atT1) EXPECT_EQ(t.pendingPoint, CActiveTask::kAlternativeBase) << "started at A, not yet confirmed";
    if (i == atT1) {
      EXPECT_GE(t.currentPoint, 1) << "the fix inside T1 moves the task on";
      EXPECT_EQ(At(t, 0).name, L"A");
    }
  });
  EXPECT_EQ(At(task, 0).name, L"A");
  ASSERT_EQ(task.starts.GetCount(), 1);
  CTaskRunPoint* former = task.starts.GetStart(0, ITF_LOCK_NONE);
  EXPECT_EQ(former->name, L"S");
  former->Release();
  EXPECT_EQ(task.pendingPoint, 3) << "both turnpoints reached after the alternative start";
}

TEST_F(TaskNavigatorTest, TheStartPointWinsOverAlternativesAchievedInTheSameStep) {
  CActiveTask task;
  BuildTask(task, kStartCylinder, kCylinder500, kCylinder500, kFinishRing);
  for (const wchar_t* name : {L"A", L"B"}) {
    CTaskRunPoint* alternative = MakeTaskPoint({kTaskNavigatorS.lat, kTaskNavigatorS.lon}, name);
    // Same place and size as S, so the three zones are left at the same fix.
    Apply(*alternative, kStartCylinder);
    task.starts.Add(alternative);
    alternative->Release();
  }
  task.UpdateStatistics();
  task.ResetNavigation();
  Fly(task, m_host, SamplePath({kTaskNavigatorS, Move(kTaskNavigatorS, 3000, 90)}, kSpacing, kSeconds, kTaskNavigatorNoon));
  // A winning alternative would show as 1000 or more.
  EXPECT_EQ(task.pendingPoint, 1);
}

TEST_F(TaskNavigatorTest, UsingAnAlternativeStartRotatesTheStarts) {
  CActiveTask task;
  BuildTask(task, kStartCylinder, kCylinder500, kCylinder500, kFinishRing);
  for (const wchar_t* name : {L"A", L"B"}) {
    CTaskRunPoint* alternative = MakeTaskPoint({45.9, 10.0}, name);
    task.starts.Add(alternative);
    alternative->Release();
  }
  // B, at index 1, becomes the start; A stays in the list and S joins it, so no start is lost.
  task.UseAlternativeStart(1);
  EXPECT_EQ(At(task, 0).name, L"B");
  ASSERT_EQ(task.starts.GetCount(), 2);
  const wchar_t* expected[] = {L"A", L"S"};
  for (int k = 0; k < 2; ++k) {
    CTaskRunPoint* start = task.starts.GetStart(k, ITF_LOCK_NONE);
    EXPECT_EQ(start->name, expected[k]);
    start->Release();
  }
}

// The pilot's answer may take long: meanwhile the Reader must be able to take the point.
std::atomic<bool> g_pointFreeDuringQuestion{false};
// Globals, as the hook is a plain function and can't be given the test's objects.
CActiveTask* g_questionTask = nullptr;
std::wstring g_question;

bool AnswerYesAfterTryingThePoint(const std::wstring& text) {
  g_question = text;
  // A thread of its own stands for the Reader, since a lock may let its own holder in again.
  // Getting no point counts as not free. The join below makes sure the result is in before the
  // hook answers Yes.
  std::thread reader([] {
    CTaskRunPoint* point = g_questionTask->GetPoint(1, ITF_LOCK_EXCLUSIVE, 0);
    g_pointFreeDuringQuestion = point != nullptr;
    if (point) {
      // The lock goes first, then the reference that keeps the point alive.
      point->Unlock(ITF_LOCK_EXCLUSIVE);
      point->Release();
    }
  });
  reader.join();
  return true;
}

TEST_F(TaskNavigatorTest, PressingNextBeforeThePointAsksWithoutHoldingThePoint) {
  CActiveTask task;
  BuildTask(task, kStartCylinder, kCylinder500, kCylinder500, kFinishRing);
  // The glider passes 800 m north of the first turnpoint, outside its 500 m cylinder.
  const std::vector<CGpsFix> fixes =
      SamplePath({Move(kTaskNavigatorS, 3000, 270), kTaskNavigatorS, Move(kTaskNavigatorT1, 800, 0), Move(kTaskNavigatorT1, 5000, 0)}, kSpacing, kSeconds, kTaskNavigatorNoon);
  Fly(task, m_host, fixes, [&](CActiveTask& t, const CGpsFix& f, size_t) {
    if (t.pendingPoint == 1 && t.currentPoint == 0 && Distance(kTaskNavigatorS, f) > 3000) PressTaskButton(t);
  });
  // The question is about the current point, so the flight must have left the task at T1, not
  // reached.
  ASSERT_EQ(task.currentPoint, 1);
  g_questionTask = &task;
  g_pointFreeDuringQuestion = false;
  SetTaskQuestionHook(&AnswerYesAfterTryingThePoint);
  task.AdvancePoint();
  SetTaskQuestionHook(nullptr);
  EXPECT_TRUE(g_pointFreeDuringQuestion) << "the point stayed locked across the question";
  // rfind from position 0 tests for a prefix; what follows the bracket is left open.
  EXPECT_EQ(g_question.rfind(L"Only near to T1 (", 0), 0u) << std::string(g_question.begin(), g_question.end());
  EXPECT_EQ(task.currentPoint, 2) << "Yes counts the closest approach";
  // Yes gives the point an entry time although the glider stayed out of its zone.
  EXPECT_NE(At(task, 1).zone.entryTime, kUnset);

  // Without a question hook the answer is No: the point stays.
  task.currentPoint = 2;
  // Current and pending alike mean T2 is not reached yet, the state in which the button has to
  // ask.
  task.pendingPoint = 2;
  task.AdvancePoint();
  EXPECT_EQ(task.currentPoint, 2);
}

}  // namespace
