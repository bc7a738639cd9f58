// The optimiser on a real flight, fix by fix, against an exhaustive search
// over every fix; the slot bound of long flights; readers on other threads.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <thread>
#include <vector>

#include "core/io/StateArchive.h"
#include "igc/FlightInfo.h"
#include "igc/IgcFix.h"
#include "igc/IgcFlight.h"
#include "tests/igc/support/fake_task_link.h"
#include "tests/igc/support/optimizer_fixture.h"
#include "tests/support/exhaustive_route.h"

namespace {
using mvtest::NorthDegrees;
using mvtest::OptimizerTest;

using SFix = mvtest::SRouteFix;
using mvtest::ExhaustiveBest;

class OptimizerRealFlight : public OptimizerTest {
 protected:
  std::vector<SFix> LoadFlight() {
    std::filesystem::create_directories(Host("Flights"));
    std::filesystem::copy_file(mvtest::TestDataDir() + "/igc/0asljd01.igc", Host("Flights/0asljd01.igc"));
    mvtest::FakeTaskLink task;
    CFlightInfo info;
    CIgcFlight flight{&info, &task};
    info.Unlock(ITF_LOCK_EXCLUSIVE);
    flight.Unlock(ITF_LOCK_EXCLUSIVE);
    int reserved = 0;
    EXPECT_EQ(flight.ReadTaskFromFile(L"\\Flights\\0asljd01.igc", reserved), 1);
    std::vector<SFix> fixes;
    for (int i = 0; i < flight.GetFixCount(); ++i) {
      const CIgcFix* f = flight.GetFix(i);
      CGpsFix g = mvtest::OptFix(0, 0, 0);
      g.time = f->time;
      g.latitude = f->latitude;
      g.longitude = f->longitude;
      fixes.push_back({g.longitude, g.latitude});
      m_fixes.push_back(g);
    }
    return fixes;
  }
  std::vector<CGpsFix> m_fixes;
};

TEST_F(OptimizerRealFlight, FixByFixWithinOnePercentOfTheExhaustiveSearch) {
  const std::vector<SFix> fixes = LoadFlight();
  ASSERT_EQ(fixes.size(), 4020u);
  context.flight.hasLaunch = true;
  context.flight.launchLongitude = fixes[0].lon;
  context.flight.launchLatitude = fixes[0].lat;
  for (const CGpsFix& f : m_fixes) {
    context.flight.landingTime = f.time;
    trace.AddFix(f, false, false);
    optimizer.Step();
  }
  const double exhaustive5 = ExhaustiveBest(fixes, 5), exhaustive1 = ExhaustiveBest(fixes, 1);
  const double found5 = optimizer.GetDistance(5), found1 = optimizer.GetDistance(1);
  std::printf("5 turn points: optimiser %.0f m, exhaustive %.0f m; 1 turn point: %.0f m, %.0f m; %d points kept\n",
              found5, exhaustive5, found1, exhaustive1, optimizer.GetCommittedIndex() + 1);
  EXPECT_GT(found5, exhaustive5 * 0.99);
  EXPECT_LE(found5, exhaustive5 * 1.0005);
  EXPECT_GT(found1, exhaustive1 * 0.99);
  EXPECT_LE(optimizer.GetCommittedIndex(), 497);
  // The route back to the launch (the first fix) with the setting's turn points.
  std::vector<SFix> toLaunch = fixes;
  toLaunch.push_back(fixes[0]);
  const double closed = ExhaustiveBest(toLaunch, context.optLegs, true);
  EXPECT_GT(optimizer.GetResults().closedDistance, closed * 0.99);
  EXPECT_LE(optimizer.GetResults().closedDistance, closed * 1.0005);
}

// The route back to the launch at every 250th fix and the last, to the metre,
// and the sum over every fix,
// as told by the optimiser when it measured every kept point to the launch
// again at every fix (the final one checked above against the exhaustive
// search): keeping the earlier points' part must change none of them.
TEST_F(OptimizerRealFlight, TheRouteBackToTheLaunchAtEveryFixIsAsMeasuredAfresh) {
  LoadFlight();
  ASSERT_EQ(m_fixes.size(), 4020u);
  context.flight.hasLaunch = true;
  context.flight.launchLongitude = m_fixes[0].longitude;
  context.flight.launchLatitude = m_fixes[0].latitude;
  const std::vector<long> expected = {0,      18040,  59776,  100981, 145852, 153278, 153278, 161561, 207252,
                                      264718, 317507, 356226, 356226, 356226, 356226, 379263, 384962, 384962};
  const long expectedSum = 904203652;  // every fix's
  std::vector<long> told;
  long sum = 0;
  for (size_t i = 0; i < m_fixes.size(); ++i) {
    context.flight.landingTime = m_fixes[i].time;
    trace.AddFix(m_fixes[i], false, false);
    optimizer.Step();
    const long closed = std::lround(optimizer.GetResults().closedDistance);
    sum += closed;
    if (i % 250 == 0 || i + 1 == m_fixes.size()) told.push_back(closed);
  }
  EXPECT_EQ(told, expected);
  EXPECT_EQ(sum, expectedSum);
}

// From the launch 4 km north (A), back to 0.5 km (B), up to 4.5 km (G), then
// east: the reduction picks G, and the closed route's turn points A and B lie
// before it, so they are committed first.
class OptimizerProtectedPoints : public OptimizerTest {
 protected:
  void SetUp() override {
    OptimizerTest::SetUp();
    context.flight.hasLaunch = true;
    context.flight.launchLongitude = 10 * geo::kDegToRad;
    context.flight.launchLatitude = 45 * geo::kDegToRad;
  }
  void Fly() {
    const double eastStep = 200 / (geo::kEarthRadius * std::cos(45 * geo::kDegToRad)) * geo::kRadToDeg;
    std::vector<std::pair<double, double>> track;  // east, north in 200 m steps
    for (int y = 0; y <= 20; ++y) track.push_back({0, y});
    for (int y = 19; y >= 2; --y) track.push_back({0, y + 0.5});
    for (int y = 3; y <= 22; ++y) track.push_back({0, y + 0.5});
    for (int x = 1; x <= 8; ++x) track.push_back({x, 22.5});
    for (size_t i = 0; i < track.size(); ++i) {
      context.flight.landingTime = mvtest::kOptDay + i / 86400.0;
      Add(i, 10 + track[i].first * eastStep, 45 + NorthDegrees(track[i].second * 200));
      optimizer.Step();
      ASSERT_LE(optimizer.GetCommittedIndex(), 497);
      ASSERT_LE(optimizer.GetPointIndex(), 497);
    }
  }
  double North(int slot) const {
    return (optimizer.GetStoredPoint(slot).latitude * geo::kRadToDeg - 45) / NorthDegrees(1000);
  }
};

TEST_F(OptimizerProtectedPoints, TheClosedRoutesTurnPointsAreCommittedBeforeTheChosenPoint) {
  Fly();
  ASSERT_GE(optimizer.GetCommittedIndex(), 3);
  EXPECT_NEAR(North(1), 4.0, 0.01);
  EXPECT_NEAR(North(2), 0.5, 0.01);
  EXPECT_NEAR(North(3), 4.5, 0.01);
}

// A record taken up with 495 committed points whose closed route turns three
// times at the one buffered point: committing those three and the new point
// would leave no slot for the launch point of the next closed route.
TEST_F(OptimizerProtectedPoints, ANearlyFullRecordNeverWritesPastTheLastSlot) {
  {
    const float lon = static_cast<float>(10 * geo::kDegToRad);
    std::vector<opt::SPoint> points(opt::kSlots);
    for (int i = 0; i < opt::kSlots; ++i)
      points[i] = {mvtest::kOptDay - (1000 - i) / 86400.0, lon, static_cast<float>(45 * geo::kDegToRad)};
    points[496].latitude = static_cast<float>((45 + NorthDegrees(5000)) * geo::kDegToRad);
    auto table = std::make_unique<opt::SRouteTable>(opt::SRouteTable{});
    table->best[2][496] = 1000000;
    table->back[2][496] = table->back[1][496] = 496;
    opt::SPoint triangle[3] = {};
    CStateArchive out(L"\\full.rcv");
    out.Open(CStateArchive::kWrite);
    out.WriteDouble(points[496].time);
    out.WriteInt(497);
    out.WriteInt(495);
    out.WriteDouble(10000 / geo::kEarthRadius);
    out.WriteDouble(1000 / geo::kEarthRadius);
    out.WriteInt(100000);
    out.WriteBlob(table.get(), sizeof(opt::SRouteTable));
    out.WriteBlob(points.data(), sizeof(opt::SPoint) * opt::kSlots);
    out.WriteDouble(0);
    out.WriteBlob(triangle, sizeof(triangle));
    ASSERT_EQ(out.Save(true, false), 1);
  }
  CStateArchive in(L"\\full.rcv");
  in.Open(CStateArchive::kRead);
  ASSERT_TRUE(optimizer.ReadState(in));
  for (int i = 0; i < 5; ++i) {
    context.flight.landingTime = mvtest::kOptDay + i / 86400.0;
    Add(i, 10, 45 + NorthDegrees(12000 + i * 1000));
    optimizer.Step();
    ASSERT_LE(optimizer.GetCommittedIndex(), 497);
    ASSERT_LE(optimizer.GetPointIndex(), 497);
  }
  // Full: the newest point still carries the routes on.
  EXPECT_NEAR(optimizer.GetDistance(0), 16000, 30);
}

// Readers on other threads see whole results: the route of every layer is as
// long as its total says (the snapshot is never torn by a step in progress).
TEST_F(OptimizerTest, ReadersOnOtherThreadsSeeWholeResults) {
  std::atomic<bool> done{false};
  std::thread stepper([&] {
    for (int i = 0; i < 3000; ++i) {
      Add(i, 10 + 0.05 * std::sin(i / 30.0), 45 + NorthDegrees(i * 120.0));
      optimizer.Step();
      if (i % 500 == 499) optimizer.SetPendingRestart(-1.0);
    }
    done = true;
  });
  int torn = 0, reads = 0;
  while (!done) {
    const SOptimizerResults r = optimizer.GetResults();
    for (int t = 0; t < 6; ++t) {
      if (r.totals[t] == 0) continue;
      double flat = 0;
      for (int i = 0; i <= t; ++i)
        flat += FlatDistance(r.routes[t][i].longitude, r.routes[t][i].latitude, r.routes[t][i + 1].longitude,
                             r.routes[t][i + 1].latitude, false, 0) * geo::kEarthRadius;
      if (std::fabs(flat - r.totals[t]) > 10 + r.totals[t] * 0.002) ++torn;
    }
    optimizer.GetDistance(5);
    if (++reads % 7 == 0) optimizer.SetPendingRestart(CFlightOptimizer::kNoRestart);
  }
  stepper.join();
  EXPECT_EQ(torn, 0);
  EXPECT_GT(reads, 0);
}

}  // namespace
