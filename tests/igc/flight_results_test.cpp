// What the statistics block takes from the flight computer: the optimised
// distances and the best triangle of synthetic flights against their own
// corners on the ellipsoid, and the task result of a flown task against the
// path's times.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "igc/FlightStats.h"
#include "igc/logger/FlightResults.h"
#include "tests/igc/support/optimizer_fixture.h"
#include "tests/waypoints/support/nav_flight.h"
#include "tests/waypoints/support/task_builder.h"

namespace {
using mvtest::NorthDegrees;
using mvtest::Vincenty;

struct SCorner {
  double lon, lat;  // degrees
};

// Degrees of longitude for metres along the parallel at lat0.
double EastDegrees(double metres, double lat0) {
  return metres / (geo::kEarthRadius * std::cos(lat0 * geo::kDegToRad)) * geo::kRadToDeg;
}

double PathLength(const std::vector<SCorner>& c) {
  double metres = 0;
  for (size_t i = 1; i < c.size(); ++i) metres += Vincenty(c[i - 1].lon, c[i - 1].lat, c[i].lon, c[i].lat);
  return metres;
}

struct SResultCase {
  const char* name;
  std::vector<SCorner> path;  // flown straight from corner to corner
  double open3, open5;        // m: the route over the corners, by hand
  bool fai;
  double perimeter;           // m, the triangle's
  bool closed;                // flown back to the launch
};

constexpr double kLat = 45, kLon = 10;

std::vector<SResultCase> Cases() {
  const double e30 = EastDegrees(30000, kLat), n30 = NorthDegrees(30000);
  // A square's three sides and two thirds of the fourth: every corner is a turn point of the 3-point route.
  const std::vector<SCorner> square{{kLon, kLat}, {kLon, kLat + n30}, {kLon + e30, kLat + n30}, {kLon + e30, kLat},
                                    {kLon + e30 / 3, kLat}};
  const double e60 = EastDegrees(60000, kLat);
  const std::vector<SCorner> fai{{kLon, kLat}, {kLon + e60, kLat}, {kLon + e60 / 2, kLat + NorthDegrees(60000 * 0.866)},
                                 {kLon, kLat}};
  // 100 km out, 10 km across, back: the short leg is 5 % of the perimeter.
  const double e100 = EastDegrees(100000, kLat), n10 = NorthDegrees(10000);
  const std::vector<SCorner> thin{{kLon, kLat}, {kLon + e100, kLat}, {kLon + e100, kLat + n10}, {kLon, kLat}};
  const double squareRoute = PathLength(square);
  const double faiPerimeter = PathLength(fai);
  const double thinPerimeter = PathLength(thin);
  // The square's largest triangle: three of its corners, legs of 29 %, 29 % and 41 %.
  const double squareTriangle = PathLength({square[0], square[1], square[2], square[0]});
  return {
      {"square flown open", square, squareRoute, squareRoute, true, squareTriangle, false},
      {"equilateral 180 km triangle", fai, faiPerimeter, faiPerimeter, true, faiPerimeter, true},
      {"thin 210 km triangle", thin, thinPerimeter, thinPerimeter, false, thinPerimeter, true},
  };
}

class FlightResultsTest : public mvtest::OptimizerTest {
 protected:
  void Fly(const std::vector<SCorner>& path) {
    context.flight.hasLaunch = true;
    context.flight.launchLongitude = path[0].lon * geo::kDegToRad;
    context.flight.launchLatitude = path[0].lat * geo::kDegToRad;
    int s = 0;
    for (size_t leg = 1; leg < path.size(); ++leg) {
      const double metres = Vincenty(path[leg - 1].lon, path[leg - 1].lat, path[leg].lon, path[leg].lat);
      const int steps = static_cast<int>(metres / 200);
      for (int i = 0; i <= steps; ++i, ++s) {
        const double f = double(i) / steps;
        Add(s, path[leg - 1].lon + (path[leg].lon - path[leg - 1].lon) * f,
            path[leg - 1].lat + (path[leg].lat - path[leg - 1].lat) * f);
      }
    }
    context.flight.landingTime = mvtest::kOptDay + s / 86400.0;
    CatchUp();
  }
};

TEST_F(FlightResultsTest, EmptyFlightGivesNoDistancesAndNoTriangle) {
  CFlightStats stats;
  FillOptimizerResults(stats, optimizer, 3, mvtest::OptFix(0, kLon, kLat));
  EXPECT_EQ(stats.distance3, 0);
  EXPECT_EQ(stats.distance5, 0);
  EXPECT_EQ(stats.turnPointsN, 3);
  EXPECT_EQ(stats.distanceN, 0);
  EXPECT_FALSE(stats.triangleIsFai);
  EXPECT_EQ(stats.triangleDistance, 0);
  EXPECT_EQ(stats.triangleClosing, 0);
}

TEST_F(FlightResultsTest, DistancesAndTriangleOfTheFlownCorners) {
  for (const SResultCase& c : Cases()) {
    SCOPED_TRACE(c.name);
    trace.Reset(30000);
    optimizer.Reset();
    Fly(c.path);
    CFlightStats stats;
    const SCorner& home = c.path.front();
    FillOptimizerResults(stats, optimizer, 2, mvtest::OptFix(0, home.lon, home.lat));
    // The optimiser works on reduced points: within half a percent.
    EXPECT_NEAR(stats.distance3, c.open3, c.open3 * 0.005);
    EXPECT_NEAR(stats.distance5, c.open5, c.open5 * 0.005);
    EXPECT_EQ(stats.turnPointsN, 2);
    EXPECT_NEAR(stats.distanceN, optimizer.GetDistance(2), 0.5);
    EXPECT_GT(stats.distanceN, 0);
    EXPECT_EQ(stats.triangleIsFai, c.fai);
    EXPECT_NEAR(stats.triangleDistance, c.perimeter, c.perimeter * 0.005);
    // Closed at the launch: the closing distance is the whole perimeter.
    if (c.closed) {
      EXPECT_NEAR(stats.triangleClosing, stats.triangleDistance, c.perimeter * 0.005);
    }
  }
}

TEST_F(FlightResultsTest, TurnPointsOutOfRangeAreClamped) {
  Fly(Cases()[0].path);
  CFlightStats stats;
  FillOptimizerResults(stats, optimizer, 9, mvtest::OptFix(0, kLon, kLat));
  EXPECT_EQ(stats.turnPointsN, 5);
  EXPECT_DOUBLE_EQ(stats.distanceN, stats.distance5);
  FillOptimizerResults(stats, optimizer, -1, mvtest::OptFix(0, kLon, kLat));
  EXPECT_EQ(stats.turnPointsN, 0);
}

class TaskResultsTest : public wptest::TaskTest {
 protected:
  wptest::CNavTestHost m_host;
};

TEST_F(TaskResultsTest, AFinishedTaskGivesDistanceSpeedDurationAndStart) {
  using namespace wptest;
  constexpr double kNoon = 46000.5;
  const LatLon s{46.0, 10.0}, t1{46.0, 10.4}, t2{46.25, 10.2};
  CActiveTask task;
  for (auto [at, name] : {std::pair{s, L"S"}, {t1, L"T1"}, {t2, L"T2"}, {s, L"F"}}) {
    CTaskRunPoint* p = AddTaskPoint(task, {at.lat, at.lon}, name);
    SetZone(*p, kOzSymmetric, 1000, 180);
  }
  task.UpdateStatistics();
  task.ResetNavigation();

  CFlightStats stats;
  FillTaskResults(stats, task);
  EXPECT_FALSE(stats.taskFinished) << "not started";
  EXPECT_EQ(stats.taskDistance, -16384.0);
  EXPECT_EQ(stats.taskStartTime, -16384.0);

  // 170 m every 6 s round the corners, from 4 km west of the start to 2 km past the finish.
  const std::vector<CGpsFix> fixes =
      SamplePath({Move(s, 4000, 270), s, t1, t2, s, Move(s, 2000, 180)}, 170, 6, kNoon);
  Fly(task, m_host, fixes, [&](CActiveTask& t, const CGpsFix& f, size_t) {
    double d = 0, b = 0;
    DistBearing(s, f.longitude, f.latitude, d, b);
    if (t.pendingPoint == 1 && t.currentPoint == 0 && d > 3000) PressTaskButton(t);
  });
  FillTaskResults(stats, task);
  ASSERT_TRUE(stats.taskFinished);
  // The start is the last fix inside the 1 km start ring: 1 km from its centre, about 6 s after
  // the path passes 1 km from it; the finish is the first fix inside the finish ring.
  EXPECT_DOUBLE_EQ(stats.taskStartTime, task.startTime);
  EXPECT_NEAR((stats.taskStartTime - kNoon) * 86400, (4000 + 1000) / 170.0 * 6, 7);
  const double flown = Vincenty(10.0, 46.0, 10.4, 46.0) + Vincenty(10.4, 46.0, 10.2, 46.25) +
                       Vincenty(10.2, 46.25, 10.0, 46.0);
  EXPECT_NEAR(stats.taskDuration * 86400, (flown - 2000) / 170.0 * 6, 14);
  EXPECT_NEAR(stats.taskDistance, task.achievedDistance, 0.5);
  EXPECT_GT(stats.taskDistance, flown - 3000);
  EXPECT_NEAR(stats.taskSpeed, stats.taskDistance / (stats.taskDuration * 86400), 0.01);
  EXPECT_NEAR(stats.taskSpeed, 170 / 6.0, 1.0);
}

}  // namespace
