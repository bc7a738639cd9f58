// The glide reach markers: where the glide ends on the remaining task or on
// the line to the target, and the squares the map view draws there.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "mapscreen/view/PlainBackground.h"
#include "mapscreen/view/ReachMarkers.h"
#include "tests/mapscreen/support/frame_png.h"
#include "tests/mapscreen/support/view_fixture.h"
#include "tests/support/test_paths.h"
#include "tests/waypoints/support/nav_flight.h"
#include "waypoints/taskpoint/TaskRunPoint.h"
#include "core/geo/TerrainElevation.h"
#include "core/geo/UnitConverter.h"
#include "waypoints/target/TargetEnvironment.h"
#include "waypoints/tasks/ActiveTask.h"

using mvtest::FlyingFix;
using mvtest::MapViewTest;
using mvtest::Pump;

namespace {

// The remaining task on the screen: the aircraft at (0, 0), 1000 m (100 px)
// to the current point (100, 0), then two legs of 1000 m each: down to
// (100, 100) and left to the finish at (0, 100).
const std::vector<SReachLegEnd> kRest = {{{100, 0}, 0}, {{100, 100}, 1000}, {{0, 100}, 1000}};
constexpr double kToGo = 3000;

TEST(ReachMarkers, TheTaskMarkerLiesWhereTheGlideEndsAlongTheLegs) {
  const struct {
    double shortOfFinish;
    bool shown;
    plat::POINT at;
  } cases[] = {
      {500, true, {50, 100}},     // half way along the last leg
      {1000, true, {100, 100}},   // exactly a leg short: at the turn before the finish
      {1500, true, {100, 50}},    // on the leg before
      {2500, true, {50, 0}},      // still on the way to the current point
      {2999, true, {0, 0}},       // the glide barely leaves the aircraft
      {0, false, {}},             // the finish is reached
      {-200, false, {}},          // above the glide
      {kToGo, false, {}},         // no reach at all: nothing to mark
  };
  for (const auto& c : cases) {
    plat::POINT at{-1, -1};
    EXPECT_EQ(TaskReachPoint(c.shortOfFinish, kToGo, kRest, {0, 0}, &at), c.shown) << c.shortOfFinish;
    if (!c.shown) continue;
    EXPECT_NEAR(at.x, c.at.x, 1) << c.shortOfFinish;
    EXPECT_NEAR(at.y, c.at.y, 1) << c.shortOfFinish;
  }
}

TEST(ReachMarkers, ATargetsMarkerStandsAtTheGlidesRangeFromTheAircraft) {
  plat::POINT at{};
  // 30 km to the target, a glide of 10 km: a third of the way out.
  ASSERT_TRUE(RangeReachPoint(10000, 30000, {0, 0}, {300, 0}, &at));
  EXPECT_EQ(at.x, 100);
  EXPECT_EQ(at.y, 0);
  EXPECT_FALSE(RangeReachPoint(30000, 30000, {0, 0}, {300, 0}, &at)) << "the target is reached";
  EXPECT_FALSE(RangeReachPoint(0, 30000, {0, 0}, {300, 0}, &at)) << "no glide";
  EXPECT_FALSE(RangeReachPoint(CMapView::kUnset, 30000, {0, 0}, {300, 0}, &at));
}

bool Green(plat::COLORREF c) { return mvtest::NearColour(c, 0x00FF00); }
bool Yellow(plat::COLORREF c) { return mvtest::NearColour(c, 0x00FFFF); }

class ReachMarkerView : public MapViewTest {
 protected:
  void SetUp() override {
    MapViewTest::SetUp();
    SetMapBackground(&background);
  }
  void TearDown() override {
    SetMapBackground(nullptr);
    MapViewTest::TearDown();
  }
  // The pixels where the line from the aircraft to the target is a share of the way out.
  plat::POINT Along(double share) {
    int32_t ax = 0, ay = 0, tx = 0, ty = 0;
    const CGpsFix& fix = view->GetCurrentFix();
    view->GetProjection().WorldToScreen(fix.longitude, fix.latitude, &ax, &ay);
    const CTargetDataBase& target = view->GetTarget();
    view->GetProjection().WorldToScreen(target.longitude, target.latitude, &tx, &ty);
    return {static_cast<int32_t>(std::lround(ax + share * (tx - ax))),
            static_cast<int32_t>(std::lround(ay + share * (ty - ay)))};
  }
  // A waypoint at 300 m on 47 N, east of the aircraft at 10 E 47 N flying east at an energy altitude; the fix.
  CGpsFix FlyTowards(double lonDeg, double altitude) {
    CTargetDataBase& target = view->GetTarget();
    target.kind = kTargetWaypoint;
    target.longitude = lonDeg * std::numbers::pi / 180;
    target.latitude = 47.0 * std::numbers::pi / 180;
    target.elevation = 300;
    CGpsFix fix = FlyingFix(10.0, 47.0, 46000.5, std::numbers::pi / 2);
    fix.reserveEnergyAltitude = altitude;
    view->OnFix(fix);
    Pump();
    return fix;
  }
  CPlainBackground background;
};

// A waypoint 40 km east at 900 m above it: the glide at MacCready ends short
// of it, the best glide farther out. The squares stand at the ranges from
// the aircraft, never the same distance back from the target.
TEST_F(ReachMarkerView, AWaypointOutOfReachShowsBothGlidesEndsOnTheTargetLine) {
  Open(480, 272);
  Page().showTarget = true;
  Page().screenDist = 100000;  // the target within the screen
  settings->polar.mc = 2.0;  // m/s: the glide at MacCready falls short of the best glide
  settings->polar.Recalc(false);
  CGpsFix fix = FlyTowards(10.53, 1200);  // some 40 km east
  CTargetDataBase& target = view->GetTarget();
  const double distance = target.distance, mc = target.glideRange, best = target.glideRangeBestGlide;
  ASSERT_GT(mc, 1000);
  ASSERT_LT(mc, distance);
  ASSERT_LT(best, distance);
  ASSERT_GT(best, mc + 3000) << "the two squares apart";
  mvtest::SaveCanvasPng(view->GetBackBuffer(), 480, 272, mvtest::BinaryDir() + "/reach-markers.png");
  const plat::POINT green = Along(mc / distance), yellow = Along(best / distance);
  EXPECT_TRUE(Green(mvtest::PixelAt(view->GetBackBuffer(), green.x, green.y)));
  EXPECT_TRUE(Yellow(mvtest::PixelAt(view->GetBackBuffer(), yellow.x, yellow.y)));
  const plat::POINT mirrored = Along(1 - mc / distance);
  EXPECT_FALSE(Green(mvtest::PixelAt(view->GetBackBuffer(), mirrored.x, mirrored.y)));

  // Within reach: no square on the line.
  target.elevation = -2000;
  fix.time += 1.0 / 86400;
  view->OnFix(fix);
  Pump();
  ASSERT_GT(target.glideRange, target.distance);
  for (double share = 0.05; share < 0.95; share += 0.01) {
    const plat::POINT p = Along(share);
    EXPECT_FALSE(Green(mvtest::PixelAt(view->GetBackBuffer(), p.x, p.y))) << share;
  }
}

// A ridge across the glide: 620 m high half way to the target.
class CRidge : public ITerrainElevation {
 public:
  double GetElevation(double, double, double* spread) const override {
    if (spread) *spread = 0;
    return 620;
  }
  GeoPoint FindLowestClearance(double lon1, double lat1, double, double lon2, double lat2, double, double* clearance,
                               double* elevation) const override {
    *clearance = -80;
    *elevation = 620;
    return GeoPoint{(lon1 + lon2) / 2, (lat1 + lat2) / 2};
  }
};

TEST_F(ReachMarkerView, WhereTheGlideMeetsTheTerrainARedSquareShowsTheGroundsAltitude) {
  CRidge ridge;
  SetTargetTerrain(&ridge);
  CUnitConverter units;
  g_activeUnits = &units;
  Open(480, 272);
  Page().showTarget = Page().showTargetTerrain = true;
  Page().screenDist = 100000;
  Page().fonts[kFontMap].SetColor(0x0000FF);
  FlyTowards(10.4, 2500);
  const plat::POINT half = Along(0.5);
  int red = 0;
  for (int y = half.y - 3; y <= half.y + 3; ++y)
    for (int x = half.x - 3; x <= half.x + 3; ++x) red += mvtest::NearColour(mvtest::PixelAt(view->GetBackBuffer(), x, y), 0x0000FF);
  EXPECT_GT(red, 30) << "the square at the conflict";
  int text = 0;  // "620" beside it, in red
  for (int y = half.y - 12; y <= half.y + 12; ++y)
    for (int x = half.x + 5; x <= half.x + 40; ++x) text += mvtest::NearColour(mvtest::PixelAt(view->GetBackBuffer(), x, y), 0x0000FF);
  EXPECT_GT(text, 10) << "the ground's altitude beside it";
  SetTargetTerrain(nullptr);
  g_activeUnits = nullptr;
}

// A team-code target shows as a glider of the traffic (a black outline), not
// as the small square in the target's colour other targets have.
TEST_F(ReachMarkerView, ATeamCodeTargetShowsAsTrafficOthersAsASquare) {
  Open(480, 272);
  Page().showTarget = true;
  Page().screenDist = 100000;
  Page().flightPens[kTargetColor].SetPenColor(0xFF00FF);
  FlyTowards(10.2, 1200);
  for (const int kind : {int(kTargetCode), int(kTargetWaypoint)}) {
    SCOPED_TRACE(kind);
    view->GetTarget().kind = kind;
    view->Refresh(1);
    const plat::POINT at = Along(1.0);
    int black = 0, square = 0;
    for (int y = at.y - 7; y <= at.y + 7; ++y)
      for (int x = at.x - 7; x <= at.x + 7; ++x) black += mvtest::PixelAt(view->GetBackBuffer(), x, y) == 0x000000;
    // Right of the target, where the line from the aircraft does not reach.
    for (int y = at.y - 3; y <= at.y + 3; ++y)
      for (int x = at.x + 1; x <= at.x + 3; ++x) square += mvtest::PixelAt(view->GetBackBuffer(), x, y) == 0xFF00FF;
    if (kind == kTargetCode) {
      EXPECT_GT(black, 10) << "the glider's outline";
      EXPECT_EQ(square, 0);
    } else {
      EXPECT_EQ(black, 0);
      EXPECT_GT(square, 10) << "the square";
    }
  }
}

// A task NORTH - SOUTH - FINISH flown towards NORTH, low: the glide of
// (altitude - finish) x speed / sink in still air ends on the first leg.
TEST_F(ReachMarkerView, OnTheTaskTheSquareStandsWhereTheGlideEndsAlongTheLegs) {
  Open(800, 480);
  Page().showTarget = true;
  Page().screenDist = 120000;
  wptest::CNavTestHost host;
  CActiveTask& task = GetActiveTask();
  const wptest::LatLon north{-35.34, 146.27}, south{-36.76, 145.91}, finish{-35.98, 146.35};
  const wptest::LatLon aircraft = wptest::Move(north, 40000, 180);
  for (const wptest::LatLon& at : {finish, north, south, finish}) {
    CTaskRunPoint* point = CTaskRunPoint::Alloc();
    point->latitude = wptest::Rad(at.lat);
    point->longitude = wptest::Rad(at.lon);
    point->elevation = 137;
    task.AddPoint(point);
    point->Release();
  }
  task.UpdateStatistics();
  task.ResetNavigation();
  {
    auto navigator = task.LockNavigator();
    task.currentPoint = 1;  // started: NORTH next
  }
  CGpsFix fix = FlyingFix(aircraft.lon, aircraft.lat, 46000.5);
  fix.reserveEnergyAltitude = 137 + 700;
  host.AddTrace(fix);
  task.OnFix(fix, false);
  CTaskRunPoint* northPoint = task.GetPoint(1, ITF_LOCK_SHARED);
  ASSERT_NE(northPoint, nullptr);
  view->GetTarget().SetFrom(northPoint, false);
  northPoint->Unlock(ITF_LOCK_SHARED);
  northPoint->Release();
  view->OnFix(fix);
  Pump();
  mvtest::SaveCanvasPng(view->GetBackBuffer(), 800, 480, mvtest::BinaryDir() + "/reach-task.png");

  const CPolarFigures figures = settings->polar.Figures();
  const double reach = 700 * figures.stf.speed / figures.stf.sink;
  double toNorth = 0, bearing = 0;
  wptest::DistBearing(aircraft, wptest::Rad(north.lon), wptest::Rad(north.lat), toNorth, bearing);
  ASSERT_LT(reach, toNorth - 5000) << "the glide ends before NORTH";
  int32_t ax = 0, ay = 0, nx = 0, ny = 0;
  view->GetProjection().WorldToScreen(wptest::Rad(aircraft.lon), wptest::Rad(aircraft.lat), &ax, &ay);
  view->GetProjection().WorldToScreen(wptest::Rad(north.lon), wptest::Rad(north.lat), &nx, &ny);
  const double share = reach / toNorth;
  const int x = static_cast<int>(std::lround(ax + share * (nx - ax))), y = static_cast<int>(std::lround(ay + share * (ny - ay)));
  EXPECT_TRUE(Green(mvtest::PixelAt(view->GetBackBuffer(), x, y))) << x << "," << y;
  task.Clear();
}

}  // namespace
