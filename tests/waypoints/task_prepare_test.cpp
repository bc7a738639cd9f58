// Zone preparation and the other task operations: axes by direction style,
// area targets, coincident points, the finish at the nearest edge, the IGC
// declaration header, reversing, copying and the route round trip.
#include <gtest/gtest.h>

#include <cmath>

#include "core/geo/UnitConverter.h"
#include "core/text/DayNumber.h"
#include "tests/waypoints/support/task_builder.h"
#include "waypoints/container/WpEnumMid.h"
#include "waypoints/route/RteBase.h"
#include "waypoints/tasks/ActiveTask.h"
#include "waypoints/tasks/TaskRoute.h"

using namespace wptest;

namespace {

constexpr double kTaskPrepareDeg = geo::kDegToRad;
constexpr double kAngle = 1e-9;

// Longitude comes before latitude, and both are in radians. The Deg literals in the tests go the
// other way round: latitude first, in degrees.
double DistanceBetween(double lon1, double lat1, double lon2, double lat2) {
  double d = 0, b = 0;
  DistanceBearing(d, b, lon1, lat1, lon2, lat2);
  return d;
}

TEST_F(TaskTest, SymmetricTurnPointLooksIntoTheCorner) {
  // Inbound north along the meridian, outbound east along the equator.
  CNamedTask task;
  AddTaskPoint(task, {-1.0, 0.0});
  SetZone(*AddTaskPoint(task, {0.0, 0.0}), kOzSymmetric, 500, 45);
  AddTaskPoint(task, {0.0, 1.0});
  task.UpdateStatistics();
  // Seen from the point, the previous one lies at 180 degrees and the next one at 90, and halfway
  // between them is 135. The axis a12 is the reverse of the direction the sector opens in, so this
  // sector opens towards 135 + 180 = 315 degrees.
  EXPECT_NEAR(At(task, 1).zone.a12, 135 * kTaskPrepareDeg, kAngle) << "the sector lies towards 315 degrees, outside the turn";
}

TEST_F(TaskTest, FinishLineIsCrossedInTheDirectionOfFlight) {
  CNamedTask task;
  AddTaskPoint(task, {-1.0, 0.0});
  // A finish has no next leg, so the kOzNext style falls back on the inbound course, here from 1
  // degree south up to the equator, which is 0.
  SetZone(*AddTaskPoint(task, {0.0, 0.0}), kOzNext, 1000, 90, true);
  task.UpdateStatistics();
  EXPECT_NEAR(At(task, 1).zone.a12, 0.0, kAngle) << "the last leg runs north";
}

TEST_F(TaskTest, AreaSectorTargetOutsideMovesToTheMiddleOfItsDepth) {
  CNamedTask task;
  AddTaskPoint(task, {46.0, 10.0});
  CTaskRunPoint* area = AddTaskPoint(task, {47.0, 10.0});
  SetZone(*area, kOzFixed, 20000, 45);
  area->zone.assignedArea = 1;
  area->zone.a12 = 0;  // the sector opens to the south of its centre
  area->zone.latitude = 47.0 * kTaskPrepareDeg;
  area->zone.longitude = 10.0 * kTaskPrepareDeg;
  // One degree north of the centre is about 111 km, well beyond the 20 km radius, and on the side
  // the sector does not open to.
  area->latitude = 48.0 * kTaskPrepareDeg;  // far outside
  AddTaskPoint(task, {46.0, 11.0});
  task.UpdateStatistics();
  CTaskRunPoint& p = At(task, 1);
  // Half of the 20000 m radius. The distance is measured from the zone centre, since in an area
  // the point's own position is the target.
  EXPECT_NEAR(DistanceBetween(p.zone.longitude, p.zone.latitude, p.longitude, p.latitude), 10000.0, 0.01);
  EXPECT_NEAR(p.longitude, 10.0 * kTaskPrepareDeg, 1e-12) << "on the axis, south of the centre";
  EXPECT_LT(p.latitude, 47.0 * kTaskPrepareDeg);

  // A target inside the area stays where it is.
  p.latitude = 46.95 * kTaskPrepareDeg;
  p.longitude = 10.01 * kTaskPrepareDeg;
  task.UpdateStatistics();
  // This target is about 5.6 km south of the centre and 0.8 km east, some 8 degrees off the axis
  // and so inside. The exact comparison shows that a second update does not nudge it.
  EXPECT_DOUBLE_EQ(At(task, 1).latitude, 46.95 * kTaskPrepareDeg);
  EXPECT_DOUBLE_EQ(At(task, 1).longitude, 10.01 * kTaskPrepareDeg);
}

TEST_F(TaskTest, PointBeforeACoincidentOneLooksAlongTheNextRealLeg) {
  CNamedTask task;
  AddTaskPoint(task, {-1.0, 0.0});
  SetZone(*AddTaskPoint(task, {0.0, 0.0}), kOzSymmetric, 500, 45);
  SetZone(*AddTaskPoint(task, {0.0, 0.00005}), kOzSymmetric, 500, 45);  // about 5.6 m east
  AddTaskPoint(task, {1.0, 0.00005});
  task.UpdateStatistics();
  // Taken at face value, the 5.6 m leg east would give 135 degrees, as in the corner test above.
  // The axis follows the leg from the third point to the fourth instead. A course straight from
  // this point to the fourth would be about 5e-5 radians off north, which the tolerance of 1e-6
  // would not let pass.
  EXPECT_NEAR(At(task, 1).zone.a12, 0.0, 1e-6) << "the leg after the coincident point runs north";
}

TEST_F(TaskTest, NearFinishEndsTheTaskAtTheCylinderEdge) {
  CNamedTask task;
  AddTaskPoint(task, {47.449740483145, 11.0});  // 50 km north of the finish on WGS-84
  SetZone(*AddTaskPoint(task, {47.0, 11.0}), kOzSymmetric, 1000, 180);
  task.options.nearFinish = true;
  task.UpdateStatistics();
  // The full 50000 m less the 1000 m radius of the finish cylinder.
  EXPECT_NEAR(task.taskDistance, 49000.0, 1.0);
  // Switching the option off must bring the full distance back, so UpdateStatistics may not build
  // on the shortened value of the previous run.
  task.options.nearFinish = false;
  task.UpdateStatistics();
  EXPECT_NEAR(task.taskDistance, 50000.0, 1.0);
}

TEST_F(TaskTest, DeclarationHeaderFields) {
  CUnitConverter units;
  CTaskBase task;
  // After the C come day, month and year (141226), the time (103045), the flight date (000000) and
  // four digits of task number (0000). The 23 characters are split by position, not by separators.
  task.ParseIgcDeclHeader(L"C1412261030450000000000", units);
  EXPECT_DOUBLE_EQ(task.declarationTime, MakeDate(2026, 12, 14) + MakeTime(10, 30, 45, 0));
  EXPECT_EQ(task.flightDate, CTaskBase::kUnset) << "a zero flight date is no date";
  EXPECT_EQ(task.taskNumber, 0);
  // Two-digit years fall in either century: 99 is read as 1999 and 98 as 1998, while 26 above gave
  // 2026.
  task.ParseIgcDeclHeader(L"C010199000000311298" L"0042", units);
  EXPECT_DOUBLE_EQ(task.declarationTime, MakeDate(1999, 1, 1));
  EXPECT_DOUBLE_EQ(task.flightDate, MakeDate(1998, 12, 31));
  EXPECT_EQ(task.taskNumber, 42);
  // A header that ends before the four digits of the task number are complete is ignored as a
  // whole. The values of the previous call stay, even though the dates at its front could have
  // been read.
  task.ParseIgcDeclHeader(L"C14122610304514122600", units);  // 22 characters
  EXPECT_DOUBLE_EQ(task.declarationTime, MakeDate(1999, 1, 1));
  EXPECT_EQ(task.taskNumber, 42);
}

TEST_F(TaskTest, ReverseKeepsTheStartAndFinishZonesInPlace) {
  CNamedTask task;
  SetZone(*AddTaskPoint(task, {46.0, 10.0}, L"A"), kOzNext, 5000, 90, true);
  SetZone(*AddTaskPoint(task, {47.0, 10.0}, L"B"), kOzSymmetric, 500, 180);
  SetZone(*AddTaskPoint(task, {46.0, 11.0}, L"C"), kOzPrevious, 3000, 180);
  // Points change places, but the zone shape belongs to the position in the task: the 5000 m line
  // stays at index 0 and the 3000 m zone at the end, with the centres taken from the points that
  // arrive there.
  task.Reverse();
  EXPECT_EQ(At(task, 0).name, L"C");
  EXPECT_EQ(At(task, 2).name, L"A");
  EXPECT_TRUE(At(task, 0).zone.lineOnly) << "the start zone stays a start zone";
  EXPECT_EQ(At(task, 0).zone.r1, 5000);
  EXPECT_DOUBLE_EQ(At(task, 0).zone.latitude, 46.0 * kTaskPrepareDeg) << "the centre moved with the point";
  EXPECT_DOUBLE_EQ(At(task, 0).zone.longitude, 11.0 * kTaskPrepareDeg);
  EXPECT_EQ(At(task, 2).zone.r1, 3000);
  EXPECT_DOUBLE_EQ(At(task, 2).zone.longitude, 10.0 * kTaskPrepareDeg);
  // The role goes by position too, so C, formerly the finish, is now the start.
  EXPECT_EQ(At(task, 0).type, kTaskPointStart);
}

TEST_F(TaskTest, CopyAndCompare) {
  CNamedTask a, b;
  for (const Deg& p : {Deg{46.0, 10.0}, Deg{47.0, 10.0}, Deg{46.0, 11.0}}) AddTaskPoint(a, p);
  a.taskNumber = 7;
  a.UpdateStatistics();
  // The return value is the number of points copied.
  EXPECT_EQ(b.CopyFrom(a), 3);
  b.UpdateStatistics();
  EXPECT_TRUE(b.IsEqual(a, true, -1));
  EXPECT_EQ(b.taskNumber, 7);
  At(b, 2).elevation = 700;
  EXPECT_FALSE(b.IsEqual(a, true, -1));
  // The last argument limits how many points are compared, with -1 for the whole task. With 2,
  // indexes 0 and 1 are looked at and the changed elevation at index 2 is not.
  EXPECT_TRUE(b.IsEqual(a, true, 2)) << "the first two points are the same";
  b.options.taskTime = 3600;
  EXPECT_FALSE(b.IsEqual(a, true, 2)) << "options always count";
}

TEST_F(TaskTest, RouteRoundTripKeepsAreaTargetsAndZones) {
  CWpContainerBase waypoints;
  // The same names and positions as the task points below, so the route can be tied to real
  // waypoints.
  for (auto [name, lat, lon] : {std::tuple{L"A", 46.0, 10.0}, {L"B", 47.0, 10.0}, {L"C", 46.0, 11.0}})
    AddWp(waypoints, MakeWp(name, lat, lon));
  CNamedTask task;
  AddTaskPoint(task, {46.0, 10.0}, L"A");
  CTaskRunPoint* area = AddTaskPoint(task, {47.0, 10.0}, L"B");
  SetZone(*area, kOzSymmetric, 20000, 180);
  area->zone.assignedArea = 1;
  area->zone.latitude = 47.0 * kTaskPrepareDeg;
  area->zone.longitude = 10.0 * kTaskPrepareDeg;
  // About 5.6 km north of the centre and within the 20 km cylinder. A target outside would be
  // moved by UpdateStatistics, and the round trip would then be checked on another value.
  area->latitude = 47.05 * kTaskPrepareDeg;  // the target, inside the area
  AddTaskPoint(task, {46.0, 11.0}, L"C");
  task.name = L"Area";
  task.UpdateStatistics();

  CWpEnumMid snapshot(&waypoints);
  CRteBase* route = CRteBase::Alloc();
  SetRouteFromTask(*route, task, &snapshot);
  EXPECT_EQ(route->points.GetCount(), 5) << "takeoff, three points, landing";

  CNamedTask back;
  back.CopyRoute(*route);
  // The route is let go before the checks, so the task may not depend on anything the route alone
  // owned.
  route->Release();
  // Takeoff and landing are route points but do not count as task points, so the five become three
  // again.
  ASSERT_EQ(back.GetCount(), 3);
  EXPECT_EQ(back.name, L"Area");
  CTaskRunPoint& b = At(back, 1);
  EXPECT_TRUE(b.zone.assignedArea);
  EXPECT_EQ(b.zone.r1, 20000);
  EXPECT_DOUBLE_EQ(b.zone.latitude, 47.0 * kTaskPrepareDeg) << "the zone centre is the waypoint's";
  EXPECT_DOUBLE_EQ(b.latitude, 47.05 * kTaskPrepareDeg) << "the target stays";
  EXPECT_NE(b.GetSourceWaypoint(), nullptr);
  EXPECT_NEAR(back.taskDistance, task.taskDistance, 1e-6);
}

TEST_F(TaskTest, EditTaskFixUpClosesTheTaskAndTellsOfAFinishWithoutElevation) {
  // The sink is a lambda without captures, so the counter has to be static. It is set to zero by
  // hand because a static keeps its value if the test is repeated in one process.
  static int events = 0;
  events = 0;
  SetTaskEventSink([](int32_t w, int32_t l) { events += (w == 1 && l == 2); });
  CActiveTask& edit = GetEditTask();
  edit.Clear();
  AddTaskPoint(edit, {46.0, 10.0})->elevation = 500;
  CTaskRunPoint* finish = AddTaskPoint(edit, {46.0003, 10.0});  // 33 m away
  finish->zone.latitude = finish->latitude;
  finish->zone.longitude = finish->longitude;
  finish->elevation = 0;
  At(edit, 0).zone.assignedArea = 1;
  At(edit, 0).zone.latitude = 46.0 * kTaskPrepareDeg;
  At(edit, 0).zone.longitude = 10.0 * kTaskPrepareDeg;
  FixupEditTask(true);
  EXPECT_FALSE(At(edit, 0).zone.assignedArea);
  // The finish lay 33 m from the start, near enough to be taken as the same place, so its zone
  // centre moves onto the start's.
  EXPECT_DOUBLE_EQ(At(edit, 1).zone.latitude, 46.0 * kTaskPrepareDeg);
  EXPECT_EQ(events, 1);
  // The finish still has no elevation, but with false no event is sent.
  FixupEditTask(false);
  EXPECT_EQ(events, 1);
  // The sink and the edit task outlive this test, so both are put back for those that follow.
  SetTaskEventSink(nullptr);
  edit.Clear();
}

}  // namespace
