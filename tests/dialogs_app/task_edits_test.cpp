// The task dialogs' edits on the edit task, checked against distances and
// triangle rules computed here on a sphere, apart from the program's
// ellipsoid; the refusals that keep the active task; stored tasks saved and
// loaded; the zone fields' angle texts.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <cwchar>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

#include "dialogs/app/task/OzControls.h"
#include "core/geo/UnitConverter.h"
#include "dialogs/app/task/TaskEdits.h"
#include "dialogs/app/task/TaskOptionFields.h"
#include "dialogs/app/task/TaskPointRows.h"
#include "flight/trace/FlightTrace.h"
#include "polar/PolarFigures.h"
#include "dialogs/app/team/TeamDlg.h"
#include "waypoints/task/TaskOptions.h"
#include "tests/waypoints/support/task_builder.h"
#include "waypoints/container/WpGlobals.h"
#include "waypoints/route/RteBase.h"
#include "waypoints/tasks/ActiveTask.h"

using namespace wptest;

namespace {

// The sample flight's three points (its IGC file's task).
struct NamedDeg {
  // Names must match the waypoint's name exactly, since both the container lookup and PointNamed
  // compare by it.
  const wchar_t* name;
  // Degrees, south negative. The minus stands before the bracket so that the minutes count
  // southwards too: -(35 + 58.983 / 60) is -35.983, not -34.017.
  double lat;
  double lon;
};
// The order matters: the FAI test takes the triangle from places 0 to 2 and its replacement,
// LOCKHART, from place 3.
const NamedDeg kPoints[] = {
    {L"COR 14", -(35 + 58.983 / 60), 146 + 20.784 / 60},
    {L"YERONG CREEK", -(35 + 23.300 / 60), 147 + 3.300 / 60},
    {L"JERILDAD", -(35 + 22.400 / 60), 145 + 43.350 / 60},
    {L"LOCKHART", -(35 + 13.0 / 60), 146 + 43.0 / 60},
};

// An unknown name fails the test but still returns the first point, so the reference is valid and
// the caller can go on.
const NamedDeg& PointNamed(const std::wstring& name) {
  for (const NamedDeg& p : kPoints)
    if (name == p.name) return p;
  ADD_FAILURE() << "no point " << std::string(name.begin(), name.end());
  return kPoints[0];
}

// Great-circle metres on the mean earth sphere.
double SphereDistance(const NamedDeg& a, const NamedDeg& b) {
  const double k = std::numbers::pi / 180, r = 6371008.8;
  const double dlat = (b.lat - a.lat) * k, dlon = (b.lon - a.lon) * k;
  // Haversine form: h is the squared half chord, and the arcsine of its root is half the central
  // angle, hence the factor 2 below. Equal points give exactly 0, which the edit table needs for
  // its two JERILDAD points in a row.
  const double h = std::sin(dlat / 2) * std::sin(dlat / 2) +
                   std::cos(a.lat * k) * std::cos(b.lat * k) * std::sin(dlon / 2) * std::sin(dlon / 2);
  return 2 * r * std::asin(std::sqrt(h));
}

// The task's point names in order, with "?" for a point that cannot be had so that later names
// keep their place. The points are taken without a lock, so each needs a Release but no Unlock.
std::vector<std::wstring> Names(CActiveTask& task) {
  std::vector<std::wstring> names;
  for (int32_t i = 0; i < task.GetCount(); ++i) {
    CTaskRunPoint* point = task.GetPoint(i, ITF_LOCK_NONE);
    names.emplace_back(point ? point->name : L"?");
    if (point) point->Release();
  }
  return names;
}

// The caller releases the waypoint it gets.
CWpItem* Waypoint(const std::wstring& name) { return task_edit::FindWaypointByName(name); }

// Passes a null waypoint on as it is. InsertPoint accepts null and adds a point without position,
// so a true result alone does not prove that the name was found.
bool Insert(CActiveTask& task, int32_t index, const std::wstring& name) {
  CWpItem* wp = Waypoint(name);
  const bool done = task_edit::InsertPoint(task, index, wp);
  if (wp) wp->Release();
  return done;
}

// One step of the edit table: the edit, the result it must return and the point names it must
// leave behind.
struct EditCase {
  const char* what;
  std::function<bool(CActiveTask&)> edit;
  // Where this is false, the expected names are those of the step before, because a refused edit
  // must leave the task alone.
  bool done;
  std::vector<std::wstring> expected;
};

class TaskEdits : public TaskTest {
 protected:
  void SetUp() override {
    TaskTest::SetUp();
    for (const NamedDeg& p : kPoints) AddWp(*GetWpContainer(), MakeWp(p.name, p.lat, p.lon));
    // Both tasks are reached through global getters, so points of an earlier test could still be
    // in them.
    GetEditTask().Clear();
    GetActiveTask().Clear();
  }
  void TearDown() override {
    GetEditTask().Clear();
    GetActiveTask().Clear();
    GetRteContainer()->RemoveAll();
    GetWpContainer()->RemoveAll();
    TaskTest::TearDown();
  }
  // Closes the triangle by using COR 14 as both start and finish. An ASSERT in a helper leaves
  // only the helper, so a failed insert does not stop the calling test.
  void BuildTriangle() {
    CActiveTask& task = GetEditTask();
    for (const wchar_t* name : {L"COR 14", L"YERONG CREEK", L"JERILDAD", L"COR 14"})
      ASSERT_TRUE(Insert(task, task.GetCount(), name));
  }
};

TEST_F(TaskEdits, EachEditGivesTheTaskItsDistanceAndKind) {
  BuildTriangle();
  // The steps work on one task, each starting from the names the step before left, so they cannot
  // be reordered or dropped singly. MovePoint's last argument is the direction, 1 towards the
  // finish and -1 towards the start. With four points, moving index 3 down and deleting index 4
  // both reach past the end and are refused.
  const std::vector<EditCase> cases = {
      {"the triangle as built", [](CActiveTask&) { return true; }, true,
       {L"COR 14", L"YERONG CREEK", L"JERILDAD", L"COR 14"}},
      {"insert first", [](CActiveTask& t) { return Insert(t, 0, L"LOCKHART"); }, true,
       {L"LOCKHART", L"COR 14", L"YERONG CREEK", L"JERILDAD", L"COR 14"}},
      {"delete last", [](CActiveTask& t) { return task_edit::RemovePoint(t, t.GetCount() - 1); }, true,
       {L"LOCKHART", L"COR 14", L"YERONG CREEK", L"JERILDAD"}},
      {"move the start down", [](CActiveTask& t) { return task_edit::MovePoint(t, 0, 1); }, true,
       {L"COR 14", L"LOCKHART", L"YERONG CREEK", L"JERILDAD"}},
      {"replace the second", [](CActiveTask& t) {
         CWpItem* wp = Waypoint(L"JERILDAD");
         const bool done = task_edit::ReplaceWaypoint(t, 1, wp);
         wp->Release();
         return done;
       }, true, {L"COR 14", L"JERILDAD", L"YERONG CREEK", L"JERILDAD"}},
      {"move the last up", [](CActiveTask& t) { return task_edit::MovePoint(t, 3, -1); }, true,
       {L"COR 14", L"JERILDAD", L"JERILDAD", L"YERONG CREEK"}},
      {"move beyond the finish", [](CActiveTask& t) { return task_edit::MovePoint(t, 3, 1); }, false,
       {L"COR 14", L"JERILDAD", L"JERILDAD", L"YERONG CREEK"}},
      {"delete a point that is not there", [](CActiveTask& t) { return task_edit::RemovePoint(t, 4); }, false,
       {L"COR 14", L"JERILDAD", L"JERILDAD", L"YERONG CREEK"}},
      {"invert", [](CActiveTask& t) { task_edit::Invert(t); return true; }, true,
       {L"YERONG CREEK", L"JERILDAD", L"JERILDAD", L"COR 14"}},
  };
  CActiveTask& task = GetEditTask();
  for (const EditCase& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(c.edit(task), c.done);
    // Stops the whole table on a mismatch, since the later steps would start from the wrong
    // points.
    ASSERT_EQ(Names(task), c.expected);
    // The legs are summed from the expected names. The test never asks the task to recompute, so
    // each edit has to leave taskDistance up to date by itself, in metres.
    double distance = 0;
    for (size_t i = 1; i < c.expected.size(); ++i)
      distance += SphereDistance(PointNamed(c.expected[i - 1]), PointNamed(c.expected[i]));
    // The sphere and the ellipsoid differ by far less than half a per cent here.
    EXPECT_NEAR(task.taskDistance, distance, distance * 0.005);
  }
}

// Initial great-circle bearing, degrees 0..360.
double SphereBearing(const NamedDeg& a, const NamedDeg& b) {
  const double k = std::numbers::pi / 180;
  // y is the eastward and x the northward part of the direction, so atan2(y, x) runs clockwise
  // from north.
  const double y = std::sin((b.lon - a.lon) * k) * std::cos(b.lat * k);
  const double x = std::cos(a.lat * k) * std::sin(b.lat * k) - std::sin(a.lat * k) * std::cos(b.lat * k) * std::cos((b.lon - a.lon) * k);
  // atan2 gives -180 to 180; adding 360 before fmod brings that to 0..360: -90 becomes 270, and 90
  // becomes 450 and then 90 again.
  return std::fmod(std::atan2(y, x) / k + 360, 360);
}

// "12:34", "12:34:56" or "12:34 AM" as minutes of the day.
int Minutes(const std::wstring& text) {
  int h = 0, m = 0;
  // Seconds are left unread, so "12:34:56" gives 754. Text without hours and minutes, an empty one
  // included, gives -1, which is no time of day.
  if (std::swscanf(text.c_str(), L" %d:%d", &h, &m) != 2) return -1;
  // In 12-hour texts 12 AM is hour 0 and 12 PM stays 12: "12:34 AM" gives 34, "1:05 PM" gives 785.
  if (text.find(L"AM") != std::wstring::npos && h == 12) h = 0;
  if (text.find(L"PM") != std::wstring::npos && h < 12) h += 12;
  return h * 60 + m;
}

// The task editor's rows: labels and radii below; the legs' bearings and
// distances, the distance from the start and the arrival at the MacCready
// cross-country speed above, each against values worked out here.
TEST_F(TaskEdits, TheTaskRowsShowTheLegsAndTheArrivalAtTheMacCreadySpeed) {
  BuildTriangle();
  task_edit::Finish(GetEditTask());
  CUnitConverter units;
  // The checks below rely on metric texts: they read the distances as kilometres and multiply by
  // 1000.
  units.SetMetricUnits();
  CPolarFigures polar;  // sink(v) = A v^2 + B v + C, m/s
  polar.A = 0.0008;
  polar.B = -0.045;
  polar.C = 1.25;
  // Fits the coefficients: the parabola's lowest point lies at 0.045 / (2 * 0.0008), about 28.1
  // m/s.
  polar.vMinSink = 28;
  polar.mc = 2.0;
  // The best v * m / (m + sink(v)) by scanning every speed.
  double best = 0;
  // The best speed to fly is sqrt((2.0 + 1.25) / 0.0008), about 63.7 m/s, which the scan's range
  // must contain. It gives a cross-country speed of about 35.1 m/s.
  for (double v = 15; v < 69; v += 0.001) best = std::max(best, v * polar.mc / (polar.mc + polar.Sink(v)));
  EXPECT_NEAR(AverageTaskSpeed(polar), best, best * 1e-3);
  CFlightTrace trace;
  const char* labels[] = {"Start: COR 14", "1. YERONG CREEK", "2. JERILDAD", "Finish: COR 14"};
  const wchar_t* names[] = {L"COR 14", L"YERONG CREEK", L"JERILDAD", L"COR 14"};
  double fromStart = 0;
  for (int row = 0; row < 4; ++row) {
    const STaskPointRow r = TaskPointRowTexts(GetEditTask(), row, polar, units, trace);
    EXPECT_EQ(r.name, std::wstring(labels[row], labels[row] + std::strlen(labels[row]))) << row;
    EXPECT_FALSE(r.radius.empty()) << row;
    if (row == 0) {
      // The start has no leg behind it, and without a start time it has no time to show either.
      for (const std::wstring& value : r.values) EXPECT_TRUE(value.empty()) << "no start time yet";
      continue;
    }
    const NamedDeg &from = PointNamed(names[row - 1]), &to = PointNamed(names[row]);
    const double leg = SphereDistance(from, to);
    fromStart += leg;
    // The values are bearing, leg, distance from the start and arrival, in that order. stod reads
    // the leading number and ignores what follows it.
    EXPECT_NEAR(std::stod(r.values[1]) * 1000, leg, leg * 0.01) << row;
    EXPECT_NEAR(std::stod(r.values[2]) * 1000, fromStart, fromStart * 0.01) << row;
    const double bearing = std::stod(r.values[0]);
    // remainder folds the difference into -180..180, so bearings of 359.5 and 0.5 are 1 degree
    // apart and not 359.
    EXPECT_LT(std::fabs(std::remainder(bearing - SphereBearing(from, to), 360)), 1.5) << row;
    // With no start time the arrival counts from 0:00, so it reads as a flying time: about 301 km
    // at 35.1 m/s puts the finish near 143 minutes.
    const double minutes = fromStart / best / 60;
    EXPECT_NEAR(Minutes(r.values[3]), minutes, 1.5) << row;
  }
  // Without MacCready there is no arrival; with a start time it counts from there.
  polar.mc = 0;
  EXPECT_TRUE(TaskPointRowTexts(GetEditTask(), 3, polar, units, trace).values[3].empty());
  polar.mc = 2.0;
  // Local noon written as UTC in days: the offset taken off here is added again for display, so
  // the row shows 720 minutes in any time zone.
  GetEditTask().startTime = 40000 + 12.0 / 24 - units.GetUtcOffset();
  EXPECT_EQ(Minutes(TaskPointRowTexts(GetEditTask(), 0, polar, units, trace).values[3]), 720);
  EXPECT_NEAR(Minutes(TaskPointRowTexts(GetEditTask(), 3, polar, units, trace).values[3]), 720 + fromStart / best / 60, 1.5);
  // Puts the start time back to unset. Row 4 is one past the finish of the four points.
  GetEditTask().startTime = -16384.0;
  EXPECT_TRUE(TaskPointRowTexts(GetEditTask(), 4, polar, units, trace).name.empty()) << "the empty row";
}

TEST_F(TaskEdits, TheSampleTriangleIsFaiAndLosesItWithAShortLeg) {
  BuildTriangle();
  CActiveTask& task = GetEditTask();
  const NamedDeg &a = kPoints[0], &b = kPoints[1], &c = kPoints[2];
  const double legs[] = {SphereDistance(a, b), SphereDistance(b, c), SphereDistance(c, a)};
  // The shortest leg, JERILDAD to COR 14, is about 88 of 301 km or 29.3 %. The margin of 0.005 in
  // the check below keeps the difference between sphere and ellipsoid from deciding the case.
  const double total = legs[0] + legs[1] + legs[2];
  // Under 750 km a triangle is FAI when its shortest leg is 28 % of it.
  ASSERT_GT(std::min({legs[0], legs[1], legs[2]}) / total, 0.28 + 0.005);
  EXPECT_TRUE(task.isTriangle);
  EXPECT_TRUE(task.isFai);
  EXPECT_NEAR(task.triangleDistance, total, total * 0.005);
  // Lockhart lies close to the start: its leg is far below 28 %.
  CWpItem* lockhart = Waypoint(L"LOCKHART");
  ASSERT_TRUE(task_edit::ReplaceWaypoint(task, 2, lockhart));
  lockhart->Release();
  const NamedDeg& d = kPoints[3];
  // By these coordinates the short leg is YERONG CREEK to LOCKHART, about 36 of 220 km or 16 %.
  // COR 14 still closes the task, so it stays a triangle.
  const double shortLegs[] = {SphereDistance(a, b), SphereDistance(b, d), SphereDistance(d, a)};
  ASSERT_LT(std::min({shortLegs[0], shortLegs[1], shortLegs[2]}) / (shortLegs[0] + shortLegs[1] + shortLegs[2]), 0.28);
  EXPECT_TRUE(task.isTriangle);
  EXPECT_FALSE(task.isFai);
}

TEST_F(TaskEdits, ThePointAfterTheHundredthIsRefused) {
  CActiveTask& task = GetEditTask();
  for (int i = 0; i < task_edit::kMaxPoints; ++i) ASSERT_TRUE(Insert(task, task.GetCount(), L"COR 14")) << i;
  // Tried at the front, which shows that the limit is on the number of points and not on the
  // index.
  EXPECT_FALSE(Insert(task, 0, L"JERILDAD"));
  EXPECT_EQ(task.GetCount(), task_edit::kMaxPoints);
  std::wstring refusal;
  EXPECT_TRUE(task_edit::CommitEditTask(0, refusal)) << refusal;
  EXPECT_EQ(GetActiveTask().GetCount(), task_edit::kMaxPoints);
}

TEST_F(TaskEdits, APointWithoutPositionIsRefusedAndTheActiveTaskKept) {
  BuildTriangle();
  std::wstring refusal;
  // Gives the active task known points, which the refused commit further down must not touch.
  ASSERT_TRUE(task_edit::CommitEditTask(0, refusal)) << refusal;
  ASSERT_EQ(Names(GetActiveTask()).size(), 4u);
  CActiveTask& task = GetEditTask();
  // The edit itself accepts a point without a waypoint; only the commit refuses it.
  ASSERT_TRUE(task_edit::InsertPoint(task, 1, nullptr));
  EXPECT_FALSE(task_edit::CommitEditTask(0, refusal));
  // The message counts points from 1, so index 1 is "point 2".
  EXPECT_NE(refusal.find(L"point 2"), std::wstring::npos);
  EXPECT_EQ(Names(GetActiveTask()), (std::vector<std::wstring>{L"COR 14", L"YERONG CREEK", L"JERILDAD", L"COR 14"}));
}

TEST_F(TaskEdits, ACommittedTaskWithAnotherStartWaitsForIt) {
  BuildTriangle();
  std::wstring refusal;
  ASSERT_TRUE(task_edit::CommitEditTask(0, refusal));
  // Stands for a flight already on its way to the third point. AssignFrom then starts the edit
  // from that state, and only the changed start can send currentPoint back to 0.
  GetActiveTask().currentPoint = 2;
  GetEditTask().AssignFrom(GetActiveTask());
  task_edit::MovePoint(GetEditTask(), 0, 1);
  ASSERT_TRUE(task_edit::CommitEditTask(0, refusal));
  EXPECT_EQ(GetActiveTask().currentPoint, 0);
  EXPECT_EQ(Names(GetActiveTask())[0], L"YERONG CREEK");
}

TEST_F(TaskEdits, SavingTwiceKeepsOneStoredTaskWhichLoadsBack) {
  BuildTriangle();
  CActiveTask& task = GetEditTask();
  task.name = L"Sample";
  CRteContainerBase& routes = *GetRteContainer();
  EXPECT_EQ(task_edit::SaveToRoutes(task, routes, nullptr), 0);
  // The result tells the cases apart: 0 for a newly stored task, 1 when the name was already
  // stored, -1 when nothing is stored.
  EXPECT_EQ(task_edit::SaveToRoutes(task, routes, nullptr), 1);
  ASSERT_EQ(routes.GetCount(), 1);
  // Emptied first, so that the names checked below can only come from the stored route.
  task_edit::ClearPoints(task);
  ASSERT_EQ(task.GetCount(), 0);
  auto* route = static_cast<CRteBase*>(routes.GetAt(0, ITF_LOCK_SHARED, 1000));
  ASSERT_NE(route, nullptr);
  task_edit::LoadFromRoute(task, *route);
  // The route was fetched with a shared lock and a reference; the lock goes first, while the
  // reference still keeps the object alive.
  route->Unlock(ITF_LOCK_SHARED);
  route->Release();
  EXPECT_EQ(Names(task), (std::vector<std::wstring>{L"COR 14", L"YERONG CREEK", L"JERILDAD", L"COR 14"}));
  EXPECT_EQ(task.name, L"Sample");
  // A task of one point is not stored.
  task_edit::ClearPoints(task);
  Insert(task, 0, L"COR 14");
  EXPECT_EQ(task_edit::SaveToRoutes(task, routes, nullptr), -1);
  EXPECT_EQ(routes.GetCount(), 1);
}

struct AngleCase {
  const wchar_t* text;
  // Not looked at when error is true.
  double radians;
  bool error;
};

// Coordinates typed for a point: a waypoint within 100 m is found (any
// style), none beyond; a point without one is named after the task's
// highest "Point_" number.
TEST_F(TaskEdits, TypedCoordinatesFindTheWaypointNearOrNameAFreeUserPoint) {
  const double deg = M_PI / 180;
  // FindWaypointNear takes longitude before latitude, in radians, and the radius in metres. One
  // degree of latitude is about 111195 m on the mean sphere, so 80 m is 0.00072 degrees.
  const NamedDeg& cor = PointNamed(L"COR 14");
  // 80 m north of COR 14 finds it; 150 m north finds nothing.
  CWpItem* near = task_edit::FindWaypointNear(cor.lon * deg, (cor.lat + 80.0 / 111195) * deg, 100);
  ASSERT_NE(near, nullptr);
  EXPECT_EQ(near->GetName(), L"COR 14");
  near->Release();
  EXPECT_EQ(task_edit::FindWaypointNear(cor.lon * deg, (cor.lat + 150.0 / 111195) * deg, 100), nullptr);

  CActiveTask& task = GetEditTask();
  ASSERT_TRUE(Insert(task, 0, L"COR 14"));
  ASSERT_TRUE(Insert(task, 1, L"YERONG CREEK"));
  CTaskRunPoint* second = task.GetPoint(1, ITF_LOCK_NONE);
  ASSERT_NE(second, nullptr);
  task_edit::NameFreeUserPoint(task, *second);
  // No name in the task begins with "Point_" yet, so numbering starts at 1.
  EXPECT_EQ(second->name, L"Point_1");
  EXPECT_EQ(second->code, L"PNT_1");
  task_edit::NameFreeUserPoint(task, *second);  // already a user point: kept
  EXPECT_EQ(second->name, L"Point_1");
  // Only the name is raised, the code stays PNT_1. That the first point then becomes number 3
  // shows that the highest number is taken from the names.
  second->name = L"Point_2";
  CTaskRunPoint* first = task.GetPoint(0, ITF_LOCK_NONE);
  ASSERT_NE(first, nullptr);
  task_edit::NameFreeUserPoint(task, *first);
  EXPECT_EQ(first->name, L"Point_3");
  EXPECT_EQ(first->code, L"PNT_3");
  first->Release();
  second->Release();
}

TEST(ZoneFields, AngleTextsReadAsRadians) {
  const double pi = std::numbers::pi;
  // Dashes read as the unset value -16384 and an empty text as 0, both without error. Letters
  // anywhere are an error, even after a leading digit as in "4x5".
  const AngleCase cases[] = {{L"45", pi / 4, false},      {L"45\u00b0", pi / 4, false}, {L"22.5\u00b0", pi / 8, false},
                             {L"-", -16384.0, false},     {L"---", -16384.0, false},    {L"", 0, false},
                             {L"180 \u00b0", pi, false},  {L"abc", 0, true},            {L"4x5", 0, true}};
  for (const AngleCase& c : cases) {
    bool error = false;
    const double radians = ParseDegrees(c.text, error);
    EXPECT_EQ(error, c.error) << std::string(c.text, c.text + std::wcslen(c.text));
    if (!c.error) {
      EXPECT_NEAR(radians, c.radians, 1e-12);
    }
  }
  // The second argument is the number of decimals.
  EXPECT_EQ(FormatDegrees(pi / 8, 1), L"22.5\u00b0");
  EXPECT_EQ(FormatDegrees(pi, 0), L"180\u00b0");
}

}  // namespace

namespace {

// One press of a step button: the text in the field before it, the kind of step and the text
// expected after it.
struct TaskEditsStepCase {
  int field;
  const wchar_t* altitudeUnit;
  const wchar_t* text;
  int kind;
  const wchar_t* expected;
};

TEST(TaskOptionFields, StepsStayWithinTheLimitsOfEachUnit) {
  // A large step on the start speed is 10: 95 gives 105, 305 stops at 310, and 105 down would be
  // 95, below the lowest speed of 100, so it turns into "---". Task times step by 1 or 15 minutes
  // and take bare minutes too: "90" and a small step give 91 minutes, "01:31".
  const TaskEditsStepCase cases[] = {
      {kOptStartSpeed, L"m", L"95", kOptLargeUp, L"105"},
      {kOptStartSpeed, L"m", L"305", kOptLargeUp, L"310"},
      {kOptStartSpeed, L"m", L"105", kOptLargeDown, L"---"},
      {kOptStartSpeed, L"m", L"", kOptSmallUp, L"100"},
      {kOptBelowAltitude, L"m", L"---", kOptSmallUp, L"---"},
      {kOptBelowAltitude, L"m", L"4990", kOptLargeUp, L"5000"},
      {kOptStartAltitude, L"ft", L"1900", kOptSmallUp, L"---"},
      {kOptStartAltitude, L"ft", L"17950", kOptLargeUp, L"18000"},
      {kOptBelowTime, L"m", L"---", kOptSmallUp, L"0"},
      {kOptBelowTime, L"m", L"290", kOptLargeUp, L"300"},
      {kOptTaskTime, L"m", L"01:30", kOptLargeUp, L"01:45"},
      {kOptTaskTime, L"m", L"00:05", kOptLargeDown, L"00:00"},
      {kOptTaskTime, L"m", L"90", kOptSmallUp, L"01:31"},
      {kOptBelowTime, L"m", L"abc", kOptSmallUp, L"0"},
      // MacCready in m/s (steps 0.1 and 0.5): never below 0, and 0 is a value, not "---".
      {kOptMacCready, L"m", L"1.0", kOptSmallUp, L"1.1"},
      {kOptMacCready, L"m", L"1.2", kOptLargeUp, L"1.7"},
      {kOptMacCready, L"m", L"0.3", kOptLargeDown, L"0.0"},
      {kOptMacCready, L"m", L"", kOptSmallUp, L"0.0"},
  };
  for (const TaskEditsStepCase& c : cases) {
    CUnitConverter units;
    units.SetUnitName(EQuantity::Speed, L"km/h");
    units.SetUnitName(EQuantity::VertSpeed, L"m/s");
    // The altitude unit comes from the case because the limits belong to the unit: the start
    // altitude in feet stops at 18000.
    units.SetUnitName(EQuantity::Altitude, c.altitudeUnit);
    EXPECT_EQ(StepOptionField(c.field, c.text, c.kind, units), c.expected)
        << c.field << " " << std::string(c.text, c.text + std::wcslen(c.text));
  }
}

TEST(TaskOptionFields, ATaskTimeTypedInMinutesIsStoredInSecondsAndShownAsHours) {
  CUnitConverter units;
  CTaskOptions options;
  STaskOptionTexts texts = FormatOptionTexts(options, units);
  // Options never set: no time, no limits.
  EXPECT_EQ(texts.taskTime, L"00:00");
  EXPECT_EQ(texts.startAltitude, L"---");
  EXPECT_EQ(texts.belowTime, L"---");
  // A number without a colon is minutes: 90 * 60 = 5400 seconds, shown again as "01:30".
  texts.taskTime = L"90";
  texts.belowAltitude = L"1200";
  ASSERT_TRUE(ReadOptionTexts(texts, options, units));
  EXPECT_EQ(options.taskTime, 5400);
  EXPECT_DOUBLE_EQ(options.belowAltitude, 1200);
  // The "---" left in this field reads back as unset, not as 0.
  EXPECT_EQ(options.belowTime, CTaskOptions::kUnsetInt);
  EXPECT_EQ(FormatOptionTexts(options, units).taskTime, L"01:30");
  // A text that does not read stores nothing.
  texts.belowTime = L"soon";
  // A good time beside the bad text: the 7200 seconds must not be stored, so one unreadable field
  // holds back the others as well.
  texts.taskTime = L"02:00";
  EXPECT_FALSE(ReadOptionTexts(texts, options, units));
  EXPECT_EQ(options.taskTime, 5400);
}

}  // namespace

namespace {

TEST(TeamKey, AKeyIsAtMostFourBase36Digits) {
  // Digits are 0-9 and then a-z for 10 to 35. Blanks are skipped, so "a b" is 10 * 36 + 11 = 371,
  // and the fifth character of "12345" is dropped, which leaves 49360.
  const struct {
    const wchar_t* text;
    int32_t key;
  } cases[] = {{L"", 0}, {L"    ", 0}, {L"z0", 35 * 36}, {L"a b", 10 * 36 + 11}, {L"12345", 1 * 46656 + 2 * 1296 + 3 * 36 + 4}};
  for (const auto& c : cases) EXPECT_EQ(ParseTeamKey(c.text), c.key) << std::string(c.text, c.text + std::wcslen(c.text));
}

}  // namespace
