// The distance optimiser over synthetic flights: reduction, routes, the
// closed route, the triangle, restarts, the step budget and the state record.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/io/StateArchive.h"
#include "tests/igc/support/optimizer_fixture.h"

namespace {
using mvtest::NorthDegrees;
using mvtest::OptimizerTest;
using mvtest::Vincenty;

TEST_F(OptimizerTest, ASinglePointHasNoRoute) {
  Add(0, 10, 45);
  optimizer.Step();
  for (int t = 0; t < 6; ++t) EXPECT_EQ(optimizer.GetDistance(t), 0) << t;
  EXPECT_EQ(optimizer.GetDistance(6), 0);
}

TEST_F(OptimizerTest, TakesOnlySoaringPointsWithGoodPositions) {
  Add(0, 10, 45, 0);                                                  // before the soaring
  Add(1, 10, 45 + NorthDegrees(5000), fix::kThermalDetection | fix::kPoorForCircling);
  Add(2, 10, 45 + NorthDegrees(2000));
  Add(3, 10, 45 + NorthDegrees(3000));
  optimizer.Step();
  EXPECT_NEAR(optimizer.GetDistance(0), 1000, 5);
}

TEST_F(OptimizerTest, StraightFlightIsReducedAtTheChordLimit) {
  for (int i = 0; i <= 300; ++i) Add(i, 10, 45 + NorthDegrees(i * 100.0));
  optimizer.Step();
  // 30 km in 100 m steps: a point is committed once the chord passes 10 km.
  EXPECT_EQ(optimizer.GetCommittedIndex(), 2);
  EXPECT_NEAR(optimizer.GetStoredPoint(1).latitude * geo::kRadToDeg, 45 + NorthDegrees(10100), 1e-5);
  EXPECT_NEAR(optimizer.GetDistance(0), Vincenty(10, 45, 10, 45 + NorthDegrees(30000)), 1.0);
}

TEST_F(OptimizerTest, ADogLegCommitsItsMiddlePoint) {
  // 4 km north, then 4 km further with the middle 1.5 km to the east.
  const double east = 1500 / (geo::kEarthRadius * std::cos(45 * geo::kDegToRad)) * geo::kRadToDeg;
  for (int i = 0; i <= 40; ++i) Add(i, 10 + east * (i <= 20 ? i : 40 - i) / 20.0, 45 + NorthDegrees(i * 200.0));
  optimizer.Step();
  ASSERT_GE(optimizer.GetCommittedIndex(), 1);
  EXPECT_NEAR(optimizer.GetStoredPoint(1).longitude * geo::kRadToDeg, 10 + east, 1e-6);
  EXPECT_GT(optimizer.GetDistance(1), Vincenty(10, 45, 10, 45 + NorthDegrees(8000)) + 500);
}

TEST_F(OptimizerTest, AShortStepOverwritesTheNewestPoint) {
  Add(0, 10, 45);
  Add(1, 10, 45 + NorthDegrees(200));
  optimizer.Step();
  const int newest = optimizer.GetPointIndex();
  Add(2, 10, 45 + NorthDegrees(240));
  optimizer.Step();
  EXPECT_EQ(optimizer.GetPointIndex(), newest);
  EXPECT_NEAR(optimizer.GetStoredPoint(newest).latitude * geo::kRadToDeg, 45 + NorthDegrees(240), 1e-5);
}

TEST_F(OptimizerTest, TolerancesDoubleAfterTheCommitLimit) {
  // Every point 11 km on commits itself until the limit of 250 is passed;
  // then the chord limit is 20 km and every second point commits.
  for (int i = 0; i < 252; ++i) Add(i, 10, 20 + NorthDegrees(i * 11000.0));
  optimizer.Step();
  EXPECT_EQ(optimizer.GetCommittedIndex(), 251);
  for (int i = 252; i < 262; ++i) Add(i, 10, 20 + NorthDegrees(i * 11000.0));
  optimizer.Step();
  EXPECT_EQ(optimizer.GetCommittedIndex(), 256);
}

TEST_F(OptimizerTest, AJumpInLiveInputEndsTheStepAndIsOverwritten) {
  Add(0, 10, 45);
  Add(1, 10, 45 + NorthDegrees(5000));
  Add(2, 10, 45 + NorthDegrees(155000));  // the receiver jumped
  Add(3, 10, 45 + NorthDegrees(6000));
  optimizer.Step();
  EXPECT_NEAR(optimizer.GetDistance(0), 5000, 5);
  EXPECT_NEAR(optimizer.GetLastTraceTime(), mvtest::kOptDay + 2 / 86400.0, 1e-9);
  optimizer.Step();
  EXPECT_NEAR(optimizer.GetDistance(0), 6000, 5);

  // A replay takes the same point as it is.
  context.live = false;
  optimizer.SetPendingRestart(-1.0);
  optimizer.Step();
  EXPECT_GT(optimizer.GetDistance(0), 150000);
}

TEST_F(OptimizerTest, AnImplausibleRouteRestartsThreeTimesAtMost) {
  context.live = false;
  Add(0, 0, 0);
  Add(1, 60, 0);  // 6,600 km
  optimizer.Step();
  for (int i = 0; i < 3; ++i) {
    EXPECT_GT(optimizer.GetDistance(0), 5000000);
    EXPECT_EQ(optimizer.GetPendingRestart(), -1.0) << i;
    optimizer.Step();
    EXPECT_EQ(optimizer.GetPendingRestart(), CFlightOptimizer::kNoRestart);
  }
  optimizer.GetDistance(0);
  EXPECT_EQ(optimizer.GetPendingRestart(), CFlightOptimizer::kNoRestart);
}

TEST_F(OptimizerTest, APendingRestartStartsAfterItsTime) {
  Add(0, 10, 45);
  Add(10, 10, 45 + NorthDegrees(20000));
  Add(20, 10, 45 + NorthDegrees(23000));
  optimizer.Step();
  EXPECT_NEAR(optimizer.GetDistance(0), 23000, 30);
  optimizer.SetPendingRestart(mvtest::kOptDay + 10 / 86400.0);
  optimizer.Step();
  EXPECT_NEAR(optimizer.GetDistance(0), 0, 1);  // only the point after the restart
  Add(30, 10, 45 + NorthDegrees(30000));
  optimizer.Step();
  EXPECT_NEAR(optimizer.GetDistance(0), 7000, 5);
}

TEST_F(OptimizerTest, AStepStopsAfterItsBudgetAndTheNextGoesOn) {
  for (int i = 0; i < 2000; ++i) Add(i, 10 + 0.01 * std::sin(i / 50.0), 45 + NorthDegrees(i * 60.0));
  CFlightTrace trace2;
  trace2.Reset(30000);
  for (const TracePoint& p : trace.CopyPoints(0, trace.GetCount() - 1)) {
    CGpsFix f = mvtest::OptFix(0, 0, 0);
    f.time = p.time;
    f.latitude = p.latitude;
    f.longitude = p.longitude;
    trace2.AddFix(f, false, false);
  }
  mvtest::FakeOptimizerContext unlimited;
  CFlightOptimizer whole(trace2, unlimited);
  whole.Step();

  context.ticksPerRead = 1;  // every point read costs a millisecond
  optimizer.Step();
  EXPECT_LT(optimizer.GetLastTraceTime(), mvtest::kOptDay + 150 / 86400.0);
  int steps = 1;
  for (; steps < 100 && optimizer.GetLastTraceTime() < whole.GetLastTraceTime(); ++steps) optimizer.Step();
  EXPECT_GT(steps, 15);
  for (int t = 0; t < 6; ++t) EXPECT_EQ(optimizer.GetDistance(t), whole.GetDistance(t)) << t;
}

// A layer's best length before a new point: the largest sum, the first k
// that gives it (ties are common in whole metres), 0 and k 0 when no sum is
// positive; without a layer below, the distances alone.
TEST(OptimizerBestBefore, TheLargestSumAndTheFirstPointThatGivesIt) {
  struct SCase {
    const char* what;
    std::vector<int32_t> distances, before;  // before empty: none
    int32_t best;
    uint16_t back;
  };
  std::vector<int32_t> many(300, 1);
  many.back() = 2;
  const SCase cases[] = {
      {"one largest", {5, 9, 2}, {}, 9, 1},
      {"a tie keeps the first", {7, 3, 7, 7}, {}, 7, 0},
      {"the layer below decides", {5, 9, 2}, {10, 0, 20}, 22, 2},
      {"a tie of sums keeps the first", {4, 6, 1}, {6, 4, 9}, 10, 0},
      {"no positive sum", {0, 0}, {0, 0}, 0, 0},
      {"negative sums count as none", {-3, -1}, {-2, -5}, 0, 0},
      {"no point before", {}, {}, 0, 0},
      {"the largest last of many", many, {}, 2, 299},
  };
  for (const SCase& c : cases) {
    const std::vector<int32_t>& distances = c.distances;
    int32_t best = -1;
    uint16_t back = 99;
    opt::BestBefore(distances.data(), c.before.empty() ? nullptr : c.before.data(),
                    static_cast<int32_t>(distances.size()), 1, best, back);
    EXPECT_EQ(best, c.best) << c.what;
    EXPECT_EQ(back, c.back) << c.what;
  }
}

// A near-equilateral 60 km triangle from the launch at 45N 10E and back,
// the last leg ending 2 km short of closing.
class TriangleFlight : public OptimizerTest {
 protected:
  static constexpr double lat0 = 45, lon0 = 10, side = 60000;
  const double dLon = side / (geo::kEarthRadius * std::cos(lat0 * geo::kDegToRad)) * geo::kRadToDeg;
  const double corners[4][2] = {{lon0, lat0}, {lon0 + dLon, lat0}, {lon0 + dLon / 2, lat0 + NorthDegrees(side * 0.866)},
                                {lon0, lat0}};
  void Fly() {
    context.flight.hasLaunch = true;
    context.flight.launchLongitude = lon0 * geo::kDegToRad;
    context.flight.launchLatitude = lat0 * geo::kDegToRad;
    int s = 0;
    for (int leg = 0; leg < 3; ++leg)
      for (int i = 0; i < (leg < 2 ? 300 : 291); ++i, ++s) {
        const double f = i / 300.0;
        Add(s, corners[leg][0] + (corners[leg + 1][0] - corners[leg][0]) * f,
            corners[leg][1] + (corners[leg + 1][1] - corners[leg][1]) * f);
        context.flight.landingTime = mvtest::kOptDay + s / 86400.0;
      }
    optimizer.Step();
  }
};

TEST_F(TriangleFlight, ClosedRouteAndTriangleOfATriangleFlight) {
  Fly();
  const double perimeter = Vincenty(corners[0][0], corners[0][1], corners[1][0], corners[1][1]) +
                           Vincenty(corners[1][0], corners[1][1], corners[2][0], corners[2][1]) +
                           Vincenty(corners[2][0], corners[2][1], corners[0][0], corners[0][1]);
  const SOptimizerResults r = optimizer.GetResults();
  EXPECT_NEAR(r.trianglePerimeter, perimeter, perimeter * 0.01);
  EXPECT_NEAR(r.triangleShape, 0.433, 0.01);
  EXPECT_NEAR(r.closedDistance, perimeter, perimeter * 0.01);

  CGpsFix away = mvtest::OptFix(-10000, 0, 0);
  const double closing = optimizer.GetTriangleClosingDistance(away);
  const double gap = r.trianglePerimeter - closing;
  EXPECT_GT(gap, 1950);
  EXPECT_LT(gap, 2050);

  // A gap of a quarter of the perimeter does not close.
  context.flight.launchLatitude = (lat0 - NorthDegrees(perimeter * 0.25 - 2000)) * geo::kDegToRad;
  EXPECT_EQ(optimizer.GetTriangleClosingDistance(away), -16384.0);
  context.flight.hasLaunch = false;
  EXPECT_EQ(optimizer.GetTriangleClosingDistance(away), -16384.0);
}

// Stepped after every fix, the triangle's corners move one at a time: the
// perimeter told must still be the one of the corners told (a side whose end
// moved and that was not measured again would leave it behind).
TEST_F(TriangleFlight, ATriangleSteppedFixByFixMeasuresTheCornersItTells) {
  context.flight.hasLaunch = true;
  context.flight.launchLongitude = lon0 * geo::kDegToRad;
  context.flight.launchLatitude = lat0 * geo::kDegToRad;
  int s = 0, checked = 0;
  for (int leg = 0; leg < 3; ++leg)
    for (int i = 0; i < 300; i += 3, s += 3) {
      const double f = i / 300.0;
      Add(s, corners[leg][0] + (corners[leg + 1][0] - corners[leg][0]) * f,
          corners[leg][1] + (corners[leg + 1][1] - corners[leg][1]) * f);
      context.flight.landingTime = mvtest::kOptDay + s / 86400.0;
      optimizer.Step();
      const SOptimizerResults r = optimizer.GetResults();
      if (r.trianglePerimeter < 1.0) continue;
      double sides = 0;
      for (int c = 0; c < 3; ++c) {
        const opt::SPoint& a = r.triangle[c];
        const opt::SPoint& b = r.triangle[(c + 1) % 3];
        double distance = 0, bearing = 0;
        ASSERT_TRUE(DistanceBearing(distance, bearing, a.longitude, a.latitude, b.longitude, b.latitude));
        sides += distance;
      }
      ASSERT_NEAR(r.trianglePerimeter, sides, 1.0) << "after fix " << s;
      ++checked;
    }
  EXPECT_GT(checked, 100);
}

// A C point record's position in degrees ("C4500000N01000000EPNT0").
void CPosition(const std::string& record, double& lonDeg, double& latDeg) {
  latDeg = std::stoi(record.substr(1, 2)) + std::stoi(record.substr(3, 5)) / 60000.0;
  lonDeg = std::stoi(record.substr(9, 3)) + std::stoi(record.substr(12, 5)) / 60000.0;
  if (record[8] == 'S') latDeg = -latDeg;
  if (record[17] == 'W') lonDeg = -lonDeg;
}

std::vector<std::string> CrLfLines(const std::wstring& text) {
  std::vector<std::string> lines;
  const std::string bytes(text.begin(), text.end());
  for (size_t start = 0, end; (end = bytes.find("\r\n", start)) != std::string::npos; start = end + 2)
    lines.push_back(bytes.substr(start, end - start));
  return lines;
}

// The triangle's corners and the two-turn-point route as C records, each
// corner where it was flown (1 km is 0.54 arc minutes).
TEST_F(TriangleFlight, TheResultsAsCRecords) {
  EXPECT_EQ(optimizer.FormatTriangleRecords(L"TRI"), L"") << "no triangle yet";
  Fly();
  const std::vector<std::string> tri = CrLfLines(optimizer.FormatTriangleRecords(L"TRI"));
  ASSERT_EQ(tri.size(), 7u);
  EXPECT_EQ(tri[0].substr(0, 5), "TRI:C");
  EXPECT_EQ(tri[0].size(), 4u + 25) << "dates, task 0000, 02 turn points";
  EXPECT_EQ(tri[0].substr(tri[0].size() - 6), "000002");
  EXPECT_EQ(tri[1], "TRI-T:C0000000N00000000E");
  EXPECT_EQ(tri[6], "TRI-L:C0000000N00000000E");
  EXPECT_EQ(tri[5], "TRI-0:" + tri[2].substr(6, 18) + "PNT3") << "closed on the first corner";
  // The corners in some order, each within 1.5 km of a flown one.
  for (int i = 0; i < 3; ++i) {
    const std::string label = "TRI-" + std::to_string(i) + ":";
    ASSERT_EQ(tri[size_t(2 + i)].substr(0, label.size()), label);
    EXPECT_EQ(tri[size_t(2 + i)].substr(label.size() + 18), "PNT" + std::to_string(i));
    double lon = 0, lat = 0;
    CPosition(tri[size_t(2 + i)].substr(label.size()), lon, lat);
    double nearest = 1e9;
    for (int c = 0; c < 3; ++c) nearest = std::min(nearest, Vincenty(lon, lat, corners[c][0], corners[c][1]));
    EXPECT_LT(nearest, 1500) << tri[size_t(2 + i)];
  }
  const std::vector<std::string> route = CrLfLines(optimizer.FormatRouteRecords(L"OPT", 2));
  ASSERT_EQ(route.size(), 7u) << "header, take-off, 4 points, landing";
  EXPECT_EQ(route[0].substr(0, 6), "OPT2:C");
  EXPECT_EQ(route[2].substr(0, 7), "OPT2-0:");
  EXPECT_EQ(route[5].substr(route[5].size() - 4), "PNT3");
  EXPECT_EQ(optimizer.FormatRouteRecords(L"OPT", 6), L"");
  EXPECT_EQ(optimizer.FormatRouteRecords(L"OPT", -1), L"");
}

TEST_F(OptimizerTest, TheClosedRouteEndsAtTheLaunch) {
  // Launched in the middle of a straight 40 km line: the open leg is 40 km,
  // the longest leg that ends at the launch 20 km.
  context.optLegs = 0;
  context.flight.hasLaunch = true;
  context.flight.launchLongitude = 10 * geo::kDegToRad;
  context.flight.launchLatitude = 45 * geo::kDegToRad;
  for (int i = 0; i <= 200; ++i) Add(i, 10, 45 + NorthDegrees(-20000 + i * 200.0));
  optimizer.Step();
  EXPECT_NEAR(optimizer.GetDistance(0), 40000, 60);
  EXPECT_NEAR(optimizer.GetResults().closedDistance, 20000, 30);
}

TEST_F(OptimizerTest, StateRecordRoundTrip) {
  for (int i = 0; i < 400; ++i) Add(i, 10 + 0.02 * std::sin(i / 40.0), 45 + NorthDegrees(i * 150.0));
  optimizer.Step();
  {
    CStateArchive out(L"\\opt.rcv");
    out.Open(CStateArchive::kWrite);
    ASSERT_TRUE(optimizer.WriteState(out));
    ASSERT_EQ(out.Save(true, false), 1);
  }
  CFlightOptimizer copy(trace, context);
  CStateArchive in(L"\\opt.rcv");
  in.Open(CStateArchive::kRead);
  ASSERT_TRUE(copy.ReadState(in));
  EXPECT_EQ(copy.GetCommittedIndex(), optimizer.GetCommittedIndex());
  for (int t = 0; t < 6; ++t) EXPECT_EQ(copy.GetDistance(t), optimizer.GetDistance(t)) << t;

  // A record whose indexes point past the slots is refused and leaves nothing.
  {
    CStateArchive out(L"\\bad.rcv");
    out.Open(CStateArchive::kWrite);
    out.WriteDouble(1.0);
    out.WriteInt(900);
    out.WriteInt(0);
    ASSERT_EQ(out.Save(true, false), 1);
  }
  CStateArchive bad(L"\\bad.rcv");
  bad.Open(CStateArchive::kRead);
  EXPECT_FALSE(copy.ReadState(bad));
  EXPECT_EQ(copy.GetPointIndex(), 0);
  EXPECT_EQ(copy.GetDistance(0), 0);
}

}  // namespace
