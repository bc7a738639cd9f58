/*
 * Compares the spatial index with a plain scan over the same points, using the haversine distance
 * as the yardstick. One world of 50000 points and its index are built once for the suite and only
 * read by the tests, which cover the nearest point, ordered visits and range queries. A separate
 * small case builds the index from a container snapshot and covers missing positions and an empty
 * index.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

#include "tests/waypoints/support/wp_fixture.h"
#include "tests/waypoints/support/world_points.h"
#include "waypoints/container/WpEnumMid.h"
#include "waypoints/select/WpSpatialIndex.h"

namespace {

// Serves both the scan and the index as the landable test, so the two sides cannot disagree about
// the rule.
bool IsLandable(int32_t style) { return IsLandableStyle(style); }

class CWpSpatialIndexWorld : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    s_world = new wptest::CWorldPoints(wptest::MakeWorldPoints(50000, 7));
    s_index = new CWpSpatialIndex();
    s_index->Build(s_world->lon, s_world->lat, s_world->style);
  }
  static void TearDownTestSuite() {
    delete s_index;
    delete s_world;
  }
  double DistanceTo(size_t i, double lon, double lat) {
    return wptest::Haversine(lon, lat, s_world->lon[i], s_world->lat[i]);
  }
  // Shared by the tests of the suite, so a test that changed either object would affect the ones
  // after it.
  static wptest::CWorldPoints* s_world;
  static CWpSpatialIndex* s_index;
};

wptest::CWorldPoints* CWpSpatialIndexWorld::s_world = nullptr;
CWpSpatialIndex* CWpSpatialIndexWorld::s_index = nullptr;

TEST_F(CWpSpatialIndexWorld, NearestAndNearestLandableMatchBruteForce) {
  ASSERT_EQ(s_index->GetCount(), 50000);
  for (auto [lon, lat] : wptest::MakeQueries(200, 11)) {
    // The start value lies above any distance on Earth, so the first point always replaces it.
    double best = 1e300, bestLandable = 1e300;
    for (size_t i = 0; i < s_world->lon.size(); ++i) {
      const double d = DistanceTo(i, lon, lat);
      best = std::min(best, d);
      if (IsLandable(s_world->style[i])) bestLandable = std::min(bestLandable, d);
    }
    double found = -1;
    const int32_t index = s_index->Nearest(lon, lat, 1e9, nullptr, &found);
    ASSERT_GE(index, 0);
    // Distances are compared rather than indexes, because two points equally far away are both
    // correct answers.
    EXPECT_NEAR(DistanceTo(size_t(index), lon, lat), best, 1e-3) << lon << " " << lat;
    EXPECT_NEAR(found, best, 1e-3);
    const int32_t landable = s_index->Nearest(lon, lat, 1e9, IsLandable, &found);
    ASSERT_GE(landable, 0);
    EXPECT_TRUE(IsLandable(s_world->style[size_t(landable)]));
    EXPECT_NEAR(found, bestLandable, 1e-3) << lon << " " << lat;
    // A limit below the nearest distance finds nothing.
    EXPECT_EQ(s_index->Nearest(lon, lat, best * 0.999 - 1e-3, nullptr), -1);
  }
}

TEST_F(CWpSpatialIndexWorld, VisitsComeInAscendingDistance) {
  for (auto [lon, lat] : wptest::MakeQueries(10, 5)) {
    std::vector<double> seen;
    s_index->VisitNearest(lon, lat, 1e9, [&](const CWpSpatialIndex::Point& p, double d) {
      EXPECT_NEAR(d, DistanceTo(size_t(p.index), lon, lat), 1e-3);
      seen.push_back(d);
      // Returning false ends the visit. The 300th point does so, which is why exactly 300 are
      // expected.
      return seen.size() < 300;
    });
    ASSERT_EQ(seen.size(), 300u);
    EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
    std::vector<double> all;
    for (size_t i = 0; i < s_world->lon.size(); ++i) all.push_back(DistanceTo(i, lon, lat));
    // Puts the 300th smallest distance at position 299 without sorting the rest. Ascending order
    // alone would not reveal a skipped point, but the last distance would then be too large.
    std::nth_element(all.begin(), all.begin() + 299, all.end());
    EXPECT_NEAR(seen.back(), all[299], 1e-3);
  }
}

TEST_F(CWpSpatialIndexWorld, InRangeMatchesBruteForce) {
  const double radii[] = {0, 5000, 50000, 300000, 2e6};
  for (auto [lon, lat] : wptest::MakeQueries(40, 3)) {
    for (double radius : radii) {
      std::vector<int32_t> found;
      s_index->InRange(lon, lat, radius, found);
      std::set<int32_t> got(found.begin(), found.end());
      // The set drops repeats, so a point reported twice makes the sizes differ.
      EXPECT_EQ(got.size(), found.size()) << "no point twice";
      size_t wrong = 0, inside = 0;
      for (size_t i = 0; i < s_world->lon.size(); ++i) {
        const double d = DistanceTo(i, lon, lat);
        if (std::fabs(d - radius) < 1e-3) continue;  // on the border either answer is right
        inside += d < radius;
        // Counts missing points and surplus points alike.
        wrong += (got.count(int32_t(i)) == 1) != (d < radius);
      }
      EXPECT_EQ(wrong, 0u) << lon << " " << lat << " radius " << radius << " inside " << inside;
    }
  }
}

// Results are positions in the snapshot, not in the index: B is left out, yet C is still reported
// as 2. The query lies one degree north of C, and the landable filter rejects C and leaves A at 0.
TEST(CWpSpatialIndex, BuildsFromASnapshotWithoutPointsLackingAPosition) {
  CWpContainerBase c;
  wptest::AddWp(c, wptest::MakeWp(L"A", 47, 8, kStyleGliderSite));
  CWpItem* noPosition = wptest::MakeWp(L"B", 0, 0);
  noPosition->latitude = wptest::kUnset;
  wptest::AddWp(c, noPosition);
  wptest::AddWp(c, wptest::MakeWp(L"C", -47, -8, kStyleWaypoint));
  CWpEnumMid e(&c);
  CWpSpatialIndex index;
  index.Build(e);
  EXPECT_EQ(index.GetCount(), 2);
  EXPECT_EQ(index.Nearest(-8 * geo::kDegToRad, -46 * geo::kDegToRad, 1e9, nullptr), 2);
  EXPECT_EQ(index.Nearest(-8 * geo::kDegToRad, -46 * geo::kDegToRad, 1e9, IsLandable), 0);
  EXPECT_EQ(index.Nearest(wptest::kUnset, 0, 1e9, nullptr), -1);
  // The old entry shows that InRange empties the list even when the query has no position.
  std::vector<int32_t> none{99};
  index.InRange(0, wptest::kUnset, 1e9, none);
  EXPECT_TRUE(none.empty());
  CWpSpatialIndex empty;
  EXPECT_EQ(empty.Nearest(0, 0, 1e9, nullptr), -1);
}

}  // namespace
