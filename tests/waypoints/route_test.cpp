/*
 * Builds routes from a small task and checks how they are filled, found again, compared and
 * emptied, then saves and reloads a task's starts. The task tests pass the fixture's points,
 * options and starts to SetFromTask as one source and read the route back through borrowed
 * pointers. The area flag and clearing tests need no task and build routes from a string of zone
 * letters. Objects are reference counted: whatever Alloc or a getter such as GetPoint hands out is
 * released once, after the container has taken its own reference.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/io/StateArchive.h"
#include "tests/waypoints/support/state_file.h"
#include "tests/waypoints/support/wp_fixture.h"
#include "waypoints/container/RteEnumMid.h"
#include "waypoints/container/WpEnumMid.h"
#include "waypoints/route/RteBase.h"
#include "waypoints/taskpoint/TaskRunPoint.h"

using wptest::AddWp;
using wptest::kUnset;
using wptest::MakeWp;

namespace {

double RouteDeg(double d) { return d * geo::kDegToRad; }
constexpr double kMetreLat = 1.0 / 111195.0;  // degrees of latitude per metre

// Returns a point with one reference for the caller. The position goes into both the point and its
// zone, so a test can later move one away from the other. The code is the first two letters of the
// name, "East" giving "Ea"; a shorter name such as "S" is used whole.
CTaskRunPoint* Point(const std::wstring& name, double latDeg, double lonDeg, int32_t type) {
  CTaskRunPoint* p = CTaskRunPoint::Alloc();
  p->name = name;
  p->code = name.substr(0, 2);
  p->latitude = p->zone.latitude = RouteDeg(latDeg);
  p->longitude = p->zone.longitude = RouteDeg(lonDeg);
  p->elevation = 321;
  p->type = type;
  p->ApplyDefaultZone();
  return p;
}

// A task of takeoff, start, two turn points, finish and landing, and the
// list of waypoints it was planned on.
class RouteFromTask : public ::testing::Test {
 protected:
  void SetUp() override {
    // The order matters: InContainer finds these by index, Home 0, North 1, East 2 and Area 3.
    AddWp(m_container, MakeWp(L"Home", 46, 7));
    AddWp(m_container, MakeWp(L"North", 46.5, 7));
    AddWp(m_container, MakeWp(L"East", 46.5 + 60 * kMetreLat, 7.5));  // 60 m off the point
    AddWp(m_container, MakeWp(L"Area", 46.2, 7.8));
    // Tests address these by index: 0 takeoff, 1 start, 2 to 4 turn points, 5 finish, 6 landing.
    // Point 2 differs from its waypoint in letter case and by 20 m, point 3 by 60 m, so the two
    // fall on either side of the matching distance.
    m_points = {Point(L"Home", 46, 7, kTaskPointNotSet), Point(L"Home", 46, 7, kTaskPointStart),
                Point(L"north", 46.5 + 20 * kMetreLat, 7, kTaskPointTurn), Point(L"East", 46.5, 7.5, kTaskPointTurn),
                Point(L"Area", 46.2, 7.8, kTaskPointTurn), Point(L"Home", 46, 7, kTaskPointFinish),
                Point(L"Home", 46, 7, kTaskPointNotSet)};
    // Only the point moves to the target at 46.25, 7.85; the zone centre stays at 46.2, 7.8, where
    // the waypoint "Area" lies. With defaultZone off, the zone is carried into the route.
    CTaskRunPoint* area = m_points[4];
    area->zone.r1 = 20000;
    area->zone.defaultZone = false;
    area->zone.assignedArea = true;
    area->latitude = RouteDeg(46.25);  // the target
    area->longitude = RouteDeg(7.85);
    m_options.taskTime = 7200;
    m_options.assignedArea = true;
    CTaskRunPoint* start = Point(L"North", 46.5, 7, kTaskPointStart);
    m_starts.Add(start);
    start->Release();
  }
  void TearDown() override {
    for (CTaskRunPoint* p : m_points) p->Release();
  }
  // The source refers to the fixture's own options, starts and points, so it must not outlive the
  // test. Changes made to them before the call show up in the route.
  CRteSource Source() {
    CRteSource s;
    s.name = L"Triangle";
    s.options = &m_options;
    s.starts = &m_starts;
    s.points = m_points;
    return s;
  }
  // The result is borrowed: the point's reference is given back here, so the pointer lasts only
  // while the route keeps the point. Callers must not release it.
  CWpItem* WaypointOf(CRteBase& route, int32_t i) {
    CWpOzBase* p = route.GetPoint(i);
    CWpItem* wp = p->GetWaypoint();
    p->Release();
    return wp;
  }
  COzTrack* ZoneOf(CRteBase& route, int32_t i) {
    CWpOzBase* p = route.GetPoint(i);
    COzTrack* zone = p->GetZone();
    p->Release();
    return zone;
  }
  // Borrowed in the same way, and valid because the container still owns the waypoint.
  CWpItem* InContainer(int32_t i) {
    auto* wp = static_cast<CWpItem*>(m_container.GetAt(i, ITF_LOCK_NONE, 0));
    wp->Release();
    return wp;
  }

  CWpContainerBase m_container;
  std::vector<CTaskRunPoint*> m_points;
  CTaskOptions m_options;
  CTaskStartsBase m_starts;
};

TEST_F(RouteFromTask, PointsReferToNearbyWaypointsOfTheirNameOrToNewOnes) {
  CWpEnumMid waypoints(&m_container);
  CRteBase* route = CRteBase::Alloc();
  route->SetFromTask(Source(), &waypoints);
  EXPECT_EQ(route->name, L"Triangle");
  ASSERT_EQ(route->points.GetCount(), 7);  // takeoff, five task points, landing
  // Pointers are compared, not contents: the route must share the container's own waypoint, so an
  // equal copy would fail.
  EXPECT_EQ(WaypointOf(*route, 0), InContainer(0));
  EXPECT_EQ(WaypointOf(*route, 2), InContainer(1));  // any letter case, 20 m away

  // 60 m from "East": a waypoint of its own, made from the point.
  CWpItem* east = WaypointOf(*route, 3);
  EXPECT_NE(east, InContainer(2));
  // The new waypoint belongs to the route alone; the container still has the four from SetUp.
  EXPECT_EQ(m_container.GetCount(), 4);
  EXPECT_EQ(east->GetName(), L"East");
  EXPECT_EQ(east->GetCode(), L"Ea");
  EXPECT_EQ(east->style, kStyleWaypoint);
  EXPECT_EQ(east->latitude, RouteDeg(46.5));
  EXPECT_EQ(east->elevation, 321);

  // Default zones travel as none; the area keeps its target as the centre
  // while its waypoint is the one at the area's centre.
  for (int32_t i : {0, 1, 2, 3, 5, 6}) EXPECT_EQ(ZoneOf(*route, i), nullptr) << i;
  COzTrack* area = ZoneOf(*route, 4);
  ASSERT_NE(area, nullptr);
  EXPECT_EQ(area->latitude, RouteDeg(46.25));
  EXPECT_EQ(area->longitude, RouteDeg(7.85));
  EXPECT_EQ(area->r1, 20000);
  EXPECT_TRUE(area->assignedArea);
  EXPECT_EQ(WaypointOf(*route, 4), InContainer(3));

  EXPECT_TRUE(route->options.IsEqual(m_options));
  ASSERT_EQ(route->starts.GetCount(), 1);
  CTaskRunPoint* start = route->starts.GetStart(0, ITF_LOCK_NONE);
  CTaskRunPoint* original = m_starts.GetStart(0, ITF_LOCK_NONE);
  EXPECT_NE(start, original);  // a copy
  EXPECT_TRUE(start->IsEqualTyped(*original, true));
  start->Release();
  original->Release();
  route->Release();
}

TEST_F(RouteFromTask, WithoutWaypointsEveryPointGetsItsOwnNamedEvenWithoutAPosition) {
  CTaskRunPoint* nowhere = m_points[0];
  // All four coordinates are unset, so only the name and code can identify this point. The unset
  // value must arrive in the waypoint unchanged.
  nowhere->latitude = nowhere->longitude = nowhere->zone.latitude = nowhere->zone.longitude = kUnset;
  CRteBase* route = CRteBase::Alloc();
  route->SetFromTask(Source(), nullptr);
  ASSERT_EQ(route->points.GetCount(), 7);
  EXPECT_EQ(WaypointOf(*route, 0)->GetName(), L"Home");
  EXPECT_EQ(WaypointOf(*route, 0)->GetCode(), L"Ho");
  EXPECT_EQ(WaypointOf(*route, 0)->latitude, kUnset);
  EXPECT_EQ(WaypointOf(*route, 1)->GetName(), L"Home");
  route->Release();
}

// Stored routes A, A, B, A: the search for one equal to a new A finds each A
// in turn, never the route itself.
TEST_F(RouteFromTask, TheRouteSnapshotFindsEachEqualStoredRoute) {
  CWpEnumMid waypoints(&m_container);
  CRteContainerBase routes(&m_container);
  // Adds one route and leaves the container its owner. A task time of 3600 instead of the
  // fixture's 7200 is what makes a route a B.
  const auto store = [&](bool other) {
    CRteBase* route = CRteBase::Alloc();
    route->SetFromTask(Source(), &waypoints);
    if (other) route->options.taskTime = 3600;
    routes.Add(route);
    route->Release();
  };
  for (bool other : {false, false, true, false}) store(other);
  CRteBase* fresh = CRteBase::Alloc();
  fresh->SetFromTask(Source(), &waypoints);
  // Created after the four routes are stored, so that it covers them all.
  CRteEnumMid stored(&routes);
  ASSERT_EQ(stored.GetCount(), 4);
  EXPECT_EQ(stored.FindEqual(fresh, false), 0);
  // The last argument is the index the search starts from, itself included: from 1 it finds 1,
  // from 2 it passes over the B and finds 3, and from 4 nothing is left, giving -1.
  EXPECT_EQ(stored.FindEqual(fresh, false, 1), 1);
  EXPECT_EQ(stored.FindEqual(fresh, false, 2), 3);
  EXPECT_EQ(stored.FindEqual(fresh, false, 4), -1);
  EXPECT_EQ(stored.FindEqual(nullptr, false), -1);
  CRteBase* first = stored.GetAt(0, ITF_LOCK_NONE, 0);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(stored.FindEqual(first, false), 1) << "not the route itself";
  first->Release();
  fresh->Release();
}

TEST_F(RouteFromTask, ComparisonLooksAtOptionsZonesPositionsAndStarts) {
  CWpEnumMid waypoints(&m_container);
  CRteBase* a = CRteBase::Alloc();
  CRteBase* b = CRteBase::Alloc();
  a->SetFromTask(Source(), &waypoints);
  b->SetFromTask(Source(), &waypoints);
  EXPECT_TRUE(a->IsEqual(*b, true));

  // Each difference is undone before the next is made, so every check sees a single cause.
  b->options.taskTime = 3600;
  EXPECT_FALSE(a->IsEqual(*b, false));
  b->options.taskTime = a->options.taskTime;

  ZoneOf(*b, 4)->r1 += 500;
  EXPECT_FALSE(a->IsEqual(*b, false));
  ZoneOf(*b, 4)->r1 -= 500;

  // Positions: within 0.001 minutes of arc.
  CWpItem* moved = WaypointOf(*b, 3);
  moved->latitude += 2.5e-7;
  EXPECT_TRUE(a->IsEqual(*b, false));
  moved->latitude += 1e-7;
  EXPECT_FALSE(a->IsEqual(*b, false));
  moved->latitude -= 3.5e-7;

  b->starts.RemoveAllStarts();
  // The second argument decides whether the starts count, so only the call with true notices that
  // they are gone.
  EXPECT_TRUE(a->IsEqual(*b, false));
  EXPECT_FALSE(a->IsEqual(*b, true));

  b->points.RemoveAt(6);
  EXPECT_FALSE(a->IsEqual(*b, false));
  a->Release();
  b->Release();
}

// Builds a route of count points, those in zoneFlags with a zone ('a' an
// area, 'z' a plain zone, '-' none).
CRteBase* RouteWithZones(const std::string& zoneFlags) {
  CRteBase* route = CRteBase::Alloc();
  for (char c : zoneFlags) {
    CWpOzBase* point = CWpOzBase::Alloc();
    if (c != '-') {
      COzTrack* zone = COzTrack::Alloc();
      zone->assignedArea = c == 'a';
      point->SetZone(zone);
      zone->Release();
    }
    route->points.Add(point);
    point->Release();
  }
  return route;
}

TEST(Route, AreaFlagFollowsTheInnerZones) {
  // Inner points are all but the first and last. With three or more points the flag becomes true
  // when at least one inner point has a zone and every such zone is an area; inner points without
  // a zone are passed over, as in "-a-a-". With no inner zone, as in "a-a", it becomes false. With
  // one or two points there is nothing inside and the flag keeps its value.
  const struct {
    const char* zones;
    bool before, after;
  } cases[] = {
      {"-aa-", false, true},  {"-a-a-", false, true}, {"-az-", true, false}, {"zzz", true, false},
      {"a-a", true, false},   {"---", true, false},   {"aa", false, false}, {"aa", true, true},
      {"z", true, true},      {"zaaz", false, true},
  };
  for (const auto& c : cases) {
    CRteBase* route = RouteWithZones(c.zones);
    route->options.assignedArea = c.before;
    route->UpdateAreaFlag();
    EXPECT_EQ(route->options.assignedArea, c.after) << c.zones;
    route->Release();
  }
}

TEST(Route, AreaFlagMakesInnerZonesAreasAndNeverClearsThem) {
  CRteBase* route = RouteWithZones("zzzz");
  // The flag is still off in a new route, so no zone may change.
  route->ApplyAreaFlag();
  for (int32_t i = 0; i < 4; ++i) {
    CWpOzBase* p = route->GetPoint(i);
    EXPECT_FALSE(p->GetZone()->assignedArea);
    p->Release();
  }
  route->options.assignedArea = true;
  route->ApplyAreaFlag();
  for (int32_t i = 0; i < 4; ++i) {
    CWpOzBase* p = route->GetPoint(i);
    EXPECT_EQ(p->GetZone()->assignedArea, i == 1 || i == 2) << i;
    p->Release();
  }
  // Turning the flag off again must leave the marks already made on the inner zones.
  route->options.assignedArea = false;
  route->ApplyAreaFlag();
  CWpOzBase* p = route->GetPoint(1);
  EXPECT_TRUE(p->GetZone()->assignedArea);
  p->Release();
  route->Release();
}

TEST(Route, ClearEmptiesEverythingAndReleasesItsReferences) {
  CRteBase* route = RouteWithZones("-z-");
  CWpItem* wp = MakeWp(L"A", 46, 7);
  CWpOzBase* p = route->GetPoint(0);
  p->SetWaypoint(wp);
  p->Release();
  route->name = L"R";
  route->index = 3;
  route->options.gateCount = 2;
  CTaskRunPoint* start = CTaskRunPoint::Alloc();
  route->starts.Add(start);
  start->Release();
  // One reference is the test's and one the point's. The drop to 1 after Clear shows that the
  // point was really freed, not just taken off the list.
  EXPECT_EQ(wp->GetRefCount(), 2);
  route->Clear();
  EXPECT_EQ(wp->GetRefCount(), 1);
  EXPECT_EQ(route->points.GetCount(), 0);
  EXPECT_EQ(route->starts.GetCount(), 0);
  EXPECT_EQ(route->index, -1);
  EXPECT_EQ(route->name, L"");
  EXPECT_TRUE(route->options.IsEqual(CTaskOptions()));
  route->Release();
  wp->Release();
}

class TaskStartsState : public wptest::StateFileTest {
 protected:
  static void AddStarts(CTaskStartsBase& starts, int count) {
    for (int i = 0; i < count; ++i) {
      // Latitudes lie 0.01 degrees apart, so a lost or swapped start makes the comparison fail.
      CTaskRunPoint* p = Point(L"S" + std::to_wstring(i), 46 + i * 0.01, 7, kTaskPointStart);
      p->zone.r1 = 1000 + i;
      starts.Add(p);
      p->Release();
    }
  }
  // Hides the base class's constant of the same name. WriteFile uses the base's, the tests open
  // this one, so both must name the same file.
  static constexpr const wchar_t* kPath = L"\\mqv_task.rcv";
};

TEST_F(TaskStartsState, StartsRoundTripAndCopyDeeply) {
  CTaskStartsBase starts;
  AddStarts(starts, 3);
  WriteFile([&](CStateArchive& a) { starts.WriteState(a); });
  CStateArchive in(kPath);
  in.Open(CStateArchive::kRead);
  CTaskStartsBase back;
  AddStarts(back, 1);  // replaced by what the file holds
  ASSERT_TRUE(back.ReadState(in));
  EXPECT_TRUE(back.IsEqual(starts));

  CTaskStartsBase copy;
  copy.CopyFrom(starts);
  EXPECT_TRUE(copy.IsEqual(starts));
  CTaskRunPoint* a = copy.GetStart(2, ITF_LOCK_NONE);
  CTaskRunPoint* b = starts.GetStart(2, ITF_LOCK_NONE);
  EXPECT_NE(a, b);
  a->zone.r1 = 5;  // default zones compare equal whatever their shape
  EXPECT_TRUE(copy.IsEqual(starts));
  a->zone.defaultZone = false;
  EXPECT_FALSE(copy.IsEqual(starts));
  a->zone.defaultZone = true;
  // About 6 m on the ground. The zone is a default one again, so the position alone makes the
  // difference.
  a->latitude += 1e-6;
  EXPECT_FALSE(copy.IsEqual(starts));
  a->Release();
  b->Release();
  copy.Clear();
  EXPECT_EQ(copy.GetCount(), 0);
}

TEST_F(TaskStartsState, TooManyOrDamagedStartsAreRefused) {
  // A count of 21 or -1 is refused before any record is read, leaving nothing. A count of 3 with
  // two records fails at the third, leaving two.
  const struct {
    int32_t count;
    int records;
  } cases[] = {{21, 21}, {-1, 0}, {3, 2}};
  for (const auto& c : cases) {
    WriteFile([&](CStateArchive& a) {
      // The count is written by hand, ahead of the records, so that it can disagree with them.
      a.WriteInt(c.count);
      CTaskRunPoint* p = Point(L"S", 46, 7, kTaskPointStart);
      for (int i = 0; i < c.records; ++i) p->WriteState(a);
      p->Release();
    });
    CStateArchive in(kPath);
    in.Open(CStateArchive::kRead);
    CTaskStartsBase back;
    EXPECT_FALSE(back.ReadState(in)) << c.count;
    EXPECT_FALSE(in.IsOk()) << c.count;
    EXPECT_EQ(back.GetCount(), c.count == 3 ? 2 : 0) << c.count;  // what was read stays
  }
}

}  // namespace
