/*
 * Feeds fixes to the nearest-landable search and checks which points it keeps. A test fills the
 * container, wraps it in an enumerator and calls Update with a fix; the getters then hand out
 * references that the caller releases. Fix times decide whether Update searches again, so a test
 * either moves time on by more than a minute or calls Reset. The last two tests cover the
 * refreshing of point values under a time budget and compare the search with a plain loop over a
 * large set of points.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "polar/PolarFigures.h"
#include "tests/waypoints/support/wp_fixture.h"
#include "tests/waypoints/support/world_points.h"
#include "waypoints/container/WpEnumMid.h"
#include "waypoints/select/NearestLandable.h"

using wptest::AddWp;
using wptest::FixAt;
using wptest::MakeWp;

namespace {

// Fix times are in days, so a minute is 1/1440.
constexpr double kNearestLandableMinute = 1.0 / 1440.0;

// Takes over the caller's reference and releases it, so a getter's result can be passed straight
// in. Null gives a name that no point has.
std::wstring NameOf(CWpItem* wp) {
  std::wstring name(wp ? wp->GetName() : L"<none>");
  if (wp) wp->Release();
  return name;
}

class CNearestLandableTest : public ::testing::Test {
 protected:
  // Along a meridian: 1 km is about 0.009 degrees.
  void Add(const wchar_t* name, double kmNorth, int32_t style, double elevation) {
    // For example, 10 km north gives latitude 47.08993.
    AddWp(container, MakeWp(name, 47 + kmNorth * 0.008993, 8, style, elevation));
  }
  wptest::CLiveSettings live;
  CWpContainerBase container;
  CNearestLandable search;
};

TEST_F(CNearestLandableTest, ReachableIsPreferredAndTheNearestIsTheFallback) {
  // From 2000 m, 20 m of height for 2 km would need a glide of 100 to 1, and HighAirfield still
  // needs 60 to 1. LowField needs about 5.6 to 1 and LowAirfield about 12 to 1. Summit is the
  // closest of all but is not landable.
  Add(L"HighOutlanding", 2, kStyleOutlanding, 1980);  // nearest landable, out of reach
  Add(L"Summit", 1, kStyleMountainTop, 0);
  Add(L"HighAirfield", 3, kStyleSolidAirfield, 1950);
  Add(L"LowField", 10, kStyleOutlanding, 200);
  Add(L"LowAirfield", 20, kStyleGliderSite, 300);
  CWpEnumMid e(&container);
  search.Update(e, FixAt(47, 8, 2000, 1.0));
  EXPECT_EQ(NameOf(search.GetLandable()), L"LowField");
  EXPECT_EQ(NameOf(search.GetAirfield()), L"LowAirfield");
  // Too low to reach anything: the nearest ones are kept, out of reach.
  search.Reset(true);
  // The reset drops the kept points and also lets the next Update search, although its fix carries
  // the same time as the one before.
  EXPECT_EQ(NameOf(search.GetLandable()), L"<none>");
  search.Update(e, FixAt(47, 8, 100, 1.0));
  EXPECT_EQ(NameOf(search.GetLandable()), L"HighOutlanding");
  EXPECT_EQ(NameOf(search.GetAirfield()), L"HighAirfield");
  // No altitude at all: nothing has an arrival, the nearest are kept.
  search.Reset(true);
  search.Update(e, FixAt(47, 8, wptest::kUnset, 1.0));
  EXPECT_EQ(NameOf(search.GetLandable()), L"HighOutlanding");
}

TEST_F(CNearestLandableTest, SearchesOnceAMinuteAndAgainAtOnceAfterAJumpBack) {
  Add(L"South", -5, kStyleGliderSite, 0);
  Add(L"North", 5, kStyleGliderSite, 0);
  CWpEnumMid e(&container);
  // Latitude 46.99 is about 1.1 km south of the middle, so South is about 3.9 km away and North
  // 6.1 km. At 47.01 it is the other way round.
  search.Update(e, FixAt(46.99, 8, 1000, 1.0));
  EXPECT_EQ(NameOf(search.GetLandable()), L"South");
  // Half a minute later and far north: the kept point stays.
  search.Update(e, FixAt(47.01, 8, 1000, 1.0 + kNearestLandableMinute / 2));
  EXPECT_EQ(NameOf(search.GetLandable()), L"South");
  search.Update(e, FixAt(47.01, 8, 1000, 1.0 + kNearestLandableMinute * 1.01));
  EXPECT_EQ(NameOf(search.GetLandable()), L"North");
  // A replay jumps back in time: the search runs again at once.
  search.Update(e, FixAt(46.99, 8, 1000, 0.5));
  EXPECT_EQ(NameOf(search.GetLandable()), L"South");
  EXPECT_EQ(search.GetLastSearchTime(), 0.5);
}

TEST_F(CNearestLandableTest, KeptPointsOutliveTheContainer) {
  Add(L"Only", 1, kStyleGrassAirfield, 0);
  {
    // The enumerator goes out of scope before the container is emptied; the search's own reference
    // has to keep the point alive.
    CWpEnumMid e(&container);
    search.Update(e, FixAt(47, 8, 1000, 1.0));
  }
  container.RemoveAll();
  CWpItem* kept = search.GetAirfield();
  ASSERT_NE(kept, nullptr);
  EXPECT_EQ(kept->GetName(), L"Only");
  kept->Release();
}

// A plain function has no captures, so its clock lives in a global.
uint32_t g_fakeTicks = 0;
uint32_t FakeTicks() { return g_fakeTicks += 100; }  // every reading is 100 ms later

TEST_F(CNearestLandableTest, NearPointsEveryFixFarPointsInTurnWithinTheBudget) {
  for (int i = 0; i < 300; ++i) Add(L"P", i * 0.5, kStyleWaypoint, 0);
  CWpEnumMid e(&container);
  search.SetTickSource(FakeTicks);
  // A distance still at kUnset marks a point that no Update has reached yet, which is how the
  // checks below see whose turn has come.
  auto distanceAt = [&](int32_t index) {
    CWpItem* wp = e.GetItem(index, ITF_LOCK_SHARED);
    const double d = wp->distance;
    wp->Unlock(ITF_LOCK_SHARED);
    wp->Release();
    return d;
  };
  search.Update(e, FixAt(47, 8, 1000, 1.0));
  // The 101 nearest (indices 0..100 here) are fresh, the far ones wait their turn:
  // the budget lets five far points through per fix (the sixth reading is over 549 ms).
  EXPECT_NE(distanceAt(100), wptest::kUnset);
  EXPECT_EQ(distanceAt(101), wptest::kUnset);
  // The far points are taken from the end of the list: 299 down to 295 in the first fix, with 294
  // left waiting.
  EXPECT_NE(distanceAt(299), wptest::kUnset);
  EXPECT_NE(distanceAt(295), wptest::kUnset);
  EXPECT_EQ(distanceAt(294), wptest::kUnset);
  // At five per fix the 199 far points need 40 fixes, so 60 more are plenty. The unchanged fix
  // time shows that this refreshing does not wait for the once-a-minute search.
  for (int fix = 0; fix < 60; ++fix) search.Update(e, FixAt(47, 8, 1000, 1.0));
  for (int32_t i = 0; i < e.GetCount(); ++i) EXPECT_NE(distanceAt(i), wptest::kUnset) << i;
}

TEST_F(CNearestLandableTest, MatchesBruteForceOnTheWorld) {
  const wptest::CWorldPoints world = wptest::MakeWorldPoints(50000, 21);
  for (size_t i = 0; i < world.lon.size(); ++i) {
    CWpItem* wp = MakeWp(L"W" + std::to_wstring(i), 0, 0, world.style[i], double(i % 2000));
    // The world positions are set straight on the item, replacing the zeros given to MakeWp.
    // Elevations run from 0 to 1999 m.
    wp->longitude = world.lon[i];
    wp->latitude = world.lat[i];
    AddWp(container, wp);
  }
  CWpEnumMid e(&container);
  const CPolarFigures polar = live.Settings().polar.Figures();
  double time = 1.0;
  for (auto [lon, lat] : wptest::MakeQueries(12, 9)) {
    for (double altitude : {500.0, 4000.0, 30000.0}) {
      CGpsFix fix;
      // Two minutes between fixes, so that each Update really searches.
      fix.time = time += 2 * kNearestLandableMinute;
      fix.longitude = lon;
      fix.latitude = lat;
      fix.reserveEnergyAltitude = altitude;
      // Runs before the loop below refreshes the points, so the search cannot lean on values
      // worked out for this fix by the check itself.
      search.Update(e, fix);
      // Brute force: every point's values, then the nearest reachable (or nearest) by distance.
      double bestReach = 1e300, bestNear = 1e300;
      for (int32_t i = 0; i < e.GetCount(); ++i) {
        CWpItem* wp = e.GetItem(i, ITF_LOCK_EXCLUSIVE);
        wp->UpdateFromFix(fix, polar);
        if (wp->IsLandable() && wp->distance != wptest::kUnset) {
          bestNear = std::min(bestNear, wp->distance);
          if (wp->arrivalAltitudeBestGlide != wptest::kUnset && wp->arrivalAltitudeBestGlide > 0)
            bestReach = std::min(bestReach, wp->distance);
        }
        wp->Unlock(ITF_LOCK_EXCLUSIVE);
        wp->Release();
      }
      CWpItem* kept = search.GetLandable();
      ASSERT_NE(kept, nullptr);
      double d, b;
      DistanceBearing(d, b, lon, lat, kept->longitude, kept->latitude);
      // Distances are compared, not names, because two points may be equally near. The distance is
      // worked out anew from the kept point's position instead of being read from the item.
      EXPECT_NEAR(d, bestReach < 1e300 ? bestReach : bestNear, 0.5) << lon << " " << lat << " " << altitude;
      kept->Release();
    }
  }
}

}  // namespace
