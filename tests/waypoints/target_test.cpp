// The navigation target: what sources put in it, the glide figures from a
// fix, terrain elevation and obstruction through the terrain interface, and
// the floor on the ground speed in a headwind stronger than the airspeed.
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <thread>

#include "core/geo/TerrainElevation.h"
#include "tests/waypoints/support/task_builder.h"
#include "waypoints/target/RecentTargets.h"
#include "waypoints/target/TargetData.h"
#include "waypoints/target/TargetEnvironment.h"

using namespace wptest;

namespace {

// Fills targets from reference-counted sources, updates them with a hand-made fix and compares the
// results with sums done from the live polar. SetFrom has to come first, then Update, then
// CalcFinalGlide, whose expected result uses the distance Update set. A fake terrain installed for
// each test answers with fixed values and counts its path checks, so a test can tell whether a
// search was made. The terrain pointer and the recent points outlive a test and are reset after
// it.
constexpr double kTargetDeg = geo::kDegToRad;

// 400 m high ground north of 46 degrees, nothing known south of it; counts
// the glide-path checks.
class FakeTerrain : public ITerrainElevation {
 public:
  double GetElevation(double lon, double lat, double* spread) const override {
    // The limit itself counts as unknown. A waypoint at 45 N therefore gets no elevation from
    // here, while those at 46.5 N and beyond get 400 m.
    return lat > 46.0 * kTargetDeg ? 400.0 : kNoElevation;
  }
  // The same answer for whatever path: a point half way, with the path 25 m below ground of 425 m.
  GeoPoint FindLowestClearance(double lon1, double lat1, double alt1, double lon2, double lat2, double alt2,
                               double* clearance, double* elevation) const override {
    ++checks;
    *clearance = -25.0;
    *elevation = 425.0;
    return GeoPoint{(lon1 + lon2) / 2, (lat1 + lat2) / 2};
  }
  mutable int checks = 0;
};

class TargetTest : public ::testing::Test {
 protected:
  void SetUp() override { SetTargetTerrain(&m_terrain); }
  void TearDown() override {
    // m_terrain dies with the fixture, so the pointer to it has to be taken out first.
    SetTargetTerrain(nullptr);
    GetRecentPoints().RemoveAll();
  }
  // A waypoint target 20 km north of the fix at 46.5 N.
  void MakeTarget(CTargetDataBase& target, double elevation) {
    // Reckons with about 111200 m to a degree of latitude; being a round figure, it is why the
    // distance is later compared within 100 m.
    CWpItem* wp = MakeWp(L"Hill", 46.5 + 20000.0 / 111200.0, 10.0, kStyleWaypoint, elevation, L"HIL");
    target.SetFrom(wp, false);
    wp->Release();
  }
  CGpsFix Fix(double altitude) {
    CGpsFix fix = FixAt(46.5, 10.0, altitude);
    fix.navigationAltitude = altitude;
    fix.track = 0.0;
    return fix;
  }

  FakeTerrain m_terrain;
  CLiveSettings m_live;
};

TEST_F(TargetTest, SourcesFillTheTarget) {
  CTargetDataBase target;
  MakeTarget(target, kUnset);
  EXPECT_EQ(target.kind, kTargetWaypoint);
  EXPECT_EQ(target.name, L"Hill");
  EXPECT_EQ(target.code, L"HIL");
  EXPECT_EQ(target.elevation, 400.0) << "a waypoint without elevation takes the terrain's";
  ASSERT_NE(target.source, nullptr);

  CTargetDataBase copy;
  const int32_t before = target.source->GetRefCount();
  copy.CopyFrom(target);
  EXPECT_EQ(target.source->GetRefCount(), before + 1) << "a copy keeps the source alive";

  CTaskRunPoint* point = MakeTaskPoint({46.0, 10.0}, L"Area");
  point->code = L"AR";
  point->elevation = 300;
  point->zone.assignedArea = 1;
  target.SetFrom(point, false);
  EXPECT_EQ(target.kind, kTargetTaskPoint);
  EXPECT_EQ(target.name, L"#Area");
  EXPECT_EQ(target.code, L"#AR");
  EXPECT_EQ(target.source, point);
  EXPECT_EQ(target.elevation, 300.0);
  point->code.clear();  // a task point without a code
  // Setting the same point again must not keep a second reference; the count of 1 after Clear
  // below would show it.
  target.SetFrom(point, false);
  EXPECT_EQ(target.name, L"#Area");
  EXPECT_EQ(target.code, L"") << "no mark alone on the navbox's second line";
  target.Clear();
  EXPECT_EQ(point->GetRefCount(), 1) << "clearing gives the reference back";
  point->Release();
}

TEST_F(TargetTest, OutsideTheTerrainNoArrivalHeights) {
  CTargetDataBase target;
  CWpItem* wp = MakeWp(L"Low", 45.0, 10.0);
  target.SetFrom(wp, false);
  wp->Release();
  EXPECT_EQ(target.elevation, kUnset);
  target.Update(Fix(1500), false, true, false);
  EXPECT_NE(target.distance, kUnset);
  // The height needed follows from distance and polar; the arrival heights also need the target's
  // elevation, which is unknown here.
  EXPECT_NE(target.heightNeeded, kUnset);
  EXPECT_EQ(target.arrivalHeight, kUnset);
  EXPECT_EQ(target.requiredGlideRatio, kUnset);
}

TEST_F(TargetTest, GlideFiguresInStillAir) {
  CTargetDataBase target;
  MakeTarget(target, 400);
  CGpsFix fix = Fix(1400);
  fix.track = kUnset;
  target.Update(fix, false, true, false);
  EXPECT_EQ(target.trackError, kUnset) << "no track, no track error";
  EXPECT_NEAR(target.distance, 20000.0, 100.0);
  EXPECT_NEAR(target.bearing, 0.0, 1e-3);
  const CPolarFigures f = m_live.Settings().polar.Figures();
  EXPECT_NEAR(target.heightNeeded, target.distance * f.stf.sink / f.stf.speed, 1e-6);
  // 1400 m less the elevation of 400 m leaves 1000 m to glide with, so about 20 km asks for a
  // ratio of about 20.
  EXPECT_NEAR(target.arrivalHeight, 1000.0 - target.heightNeeded, 1e-6);
  EXPECT_NEAR(target.arrivalHeightBestGlide, 1000.0 - target.distance * f.bestGlide.sink / f.bestGlide.speed, 1e-6);
  EXPECT_NEAR(target.requiredGlideRatio, target.distance / 1000.0, 1e-9);
  EXPECT_NEAR(target.glideRange, f.stf.speed * 1000.0 / f.stf.sink, 1e-6);
  EXPECT_EQ(m_terrain.checks, 1);
  EXPECT_DOUBLE_EQ(target.obstructionClearance, -25.0);

  // No height is left, so the ratio would divide by zero; it is held at 1000.
  target.Update(Fix(400), false, true, false);
  EXPECT_EQ(target.requiredGlideRatio, 1000.0) << "glide altitude equal to the target's elevation";
}

TEST_F(TargetTest, FarBelowTheGlideNoObstructionSearch) {
  CTargetDataBase target;
  MakeTarget(target, 400);
  // Marks as an earlier search might leave them, to show that skipping the search clears them too.
  target.obstructionLatitude = 1.0;
  target.obstructionLongitude = 1.0;
  // 150 m below the best-glide path.
  const CPolarFigures f = m_live.Settings().polar.Figures();
  // A first update just for the distance, which the altitude doesn't change; from it the altitude
  // 150 m below the best glide is worked out.
  target.Update(Fix(400), false, false, false);
  const double needed = target.distance * f.bestGlide.sink / f.bestGlide.speed;
  target.Update(Fix(400 + needed - 150), false, true, false);
  EXPECT_NEAR(target.arrivalHeightBestGlide, -150.0, 1e-6);
  EXPECT_EQ(m_terrain.checks, 0);
  EXPECT_EQ(target.obstructionLatitude, kUnset);
  EXPECT_EQ(target.obstructionLongitude, kUnset);
}

TEST_F(TargetTest, HeadwindStrongerThanTheAirspeedGivesNoNegativeHeight) {
  CTargetDataBase target;
  MakeTarget(target, 400);
  CGpsFix fix = Fix(1400);
  fix.windSpeed = 80.0;  // from the north, straight against the course
  fix.windDirection = 0.0;
  target.Update(fix, false, true, false);
  ASSERT_NEAR(target.headwind, 80.0, 1e-6);
  EXPECT_TRUE(std::isfinite(target.heightNeeded));
  // Without a floor the ground speed would be negative and so would the height needed; with it the
  // height is huge but finite, and the range is nearly nothing.
  EXPECT_GT(target.heightNeeded, 1e6) << "the target cannot be reached";
  EXPECT_LT(target.arrivalHeight, 0.0);
  EXPECT_LT(target.arrivalHeightBestGlide, 0.0);
  EXPECT_GE(target.glideRange, 0.0);
  EXPECT_LT(target.glideRange, 1.0);
  EXPECT_TRUE(std::isfinite(target.glideRangeBestGlide));
}

TEST_F(TargetTest, TimeEnRouteAtTheSpeedToFly) {
  CTargetDataBase target;
  MakeTarget(target, 400);
  CGliderPolar& polar = m_live.Settings().polar;
  polar.eteUseAlt = false;
  polar.eteCalc = 0;
  target.Update(Fix(1400), false, false, false);
  const double speed = polar.Figures().stf.speed;
  // The result is in days: 20 km at 40 m/s would be 500 s, or 0.0058.
  EXPECT_NEAR(target.CalcFinalGlide(Fix(1400)), target.distance / speed / 86400.0, 1e-12);

  CGpsFix windy = Fix(1400);
  windy.windSpeed = 80.0;
  windy.windDirection = 0.0;
  target.Update(windy, false, false, false);
  EXPECT_EQ(target.CalcFinalGlide(windy), kUnset) << "no progress against the wind";
}

// The pilot changes the time en route's method on the UI thread while the
// Reader reckons it: the Reader reads the choice under the settings' lock.
TEST_F(TargetTest, TheTimeEnRouteIsReckonedWhileThePilotChangesItsMethod) {
  CTargetDataBase target;
  MakeTarget(target, 400);
  target.Update(Fix(1400), false, false, false);
  CSettings& settings = m_live.Settings();
  std::atomic<bool> done{false};
  std::atomic<int> reckoned{0};
  std::thread reader([&] {
    CTargetDataBase copy;
    copy.CopyFrom(target);
    while (!done.load()) {
      copy.CalcFinalGlide(Fix(1400));
      reckoned.fetch_add(1);
    }
  });
  // Runs on past 200 changes until the reader has reckoned 20 times, so that the two overlap even
  // if the thread starts late. The first four passes cover the four combinations of both settings.
  for (int i = 0; i < 200 || reckoned.load() < 20; ++i) {
    // Given back at the end of each pass, so that the reader can get in between two changes.
    auto lock = settings.WriteLock();
    settings.polar.eteCalc = i % 2;
    settings.polar.eteUseAlt = i % 3 == 0;
  }
  done = true;
  reader.join();
  {
    // The block ends the write lock before CalcFinalGlide below reads the settings under their
    // lock.
    auto lock = settings.WriteLock();
    settings.polar.eteCalc = 0;
    settings.polar.eteUseAlt = false;
  }
  const double speed = settings.polar.Figures().stf.speed;
  EXPECT_NEAR(target.CalcFinalGlide(Fix(1400)), target.distance / speed / 86400.0, 1e-12) << "the last choice counts";
}

TEST_F(TargetTest, ChoosingATargetRemembersIt) {
  CTargetDataBase target;
  CWpItem* wp = MakeWp(L"Hill", 46.5, 10.0, kStyleWaypoint, 500);
  // The second argument true enters the target in the recent points; the other tests here pass
  // false.
  target.SetFrom(wp, true);
  wp->Release();
  ASSERT_EQ(GetRecentPoints().GetCount(), 1);
  EXPECT_EQ(GetRecentPoints().GetEntry(0)->name, L"Hill");
  EXPECT_EQ(GetRecentTraffic().GetCount(), 0);
}

}  // namespace
