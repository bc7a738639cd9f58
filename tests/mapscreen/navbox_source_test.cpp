// The program's navbox source reads the live objects: the task navigator's
// outputs, the trace, the statistics, the optimiser through the flight
// services and the airspaces the warning pass gives.
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>

#include "config/settings/Settings.h"
#include "flight/computer/FlightServices.h"
#include "flight/stats/FltStat.h"
#include "flight/trace/FlightTrace.h"
#include "input/InputSettings.h"
#include "input/fix/GpsFix.h"
#include "mapscreen/navbox/NavBoxSource.h"
#include "waypoints/tasks/ActiveTask.h"

namespace {

// Times here are days with a fraction, so .5 is noon, a second is 1 / 86400 and the 0.01 used
// below is 864 s.
constexpr double kNavboxSourceNoon = 46000.5;

class Services : public CFlightServices {
 public:
  // The length depends on turnPoints, 123456 m for five and 50000 m for any other number, so the
  // test sees whether the source passes its argument on.
  bool GetOptimizedRoute(int32_t turnPoints, double& metres, double& first, double& last) override {
    metres = turnPoints == 5 ? 123456 : 50000;
    return true;
  }
  double GetClosedDistance() override { return 98765; }
  bool GetBestTriangle(double& perimeter, bool& fai) override {
    perimeter = 80000;
    fai = true;
    return true;
  }
};

class Airspaces : public INavBoxAirspace {
 public:
  // The two names differ so that the test can tell whether the vertical flag got through; the
  // other fields of out stay as the caller left them.
  bool GetNearest(bool vertical, NavAirspace& out) override {
    out.name = vertical ? L"TMA" : L"CTR";
    return true;
  }
};

// Latitude and longitude are in radians. The longitude is the same for each fix, so two fixes lie
// on one meridian and their distance is the latitude difference times the earth's radius.
CGpsFix FixAt(double seconds, double latitude) {
  CGpsFix fix;
  fix.quality = 6;
  fix.time = kNavboxSourceNoon + seconds / 86400.0;
  fix.latitude = latitude;
  fix.longitude = 0.17;
  fix.navigationAltitude = 1500;
  fix.flags = fix::kFlying;
  return fix;
}

TEST(FlightNavBoxSource, ReadsTheLiveFlightComputer) {
  INavBoxSource& source = FlightNavBoxSource();
  CActiveTask& task = GetActiveTask();
  task.distanceToGo = 41000;
  task.arrivalMargin = 250;
  task.heightToFinish = 1250;
  task.requiredGlideRatio = 33;
  task.timeEnRoute = 0.04;
  task.nextGateTime = kNavboxSourceNoon + 0.01;
  task.openGateTime = kNavboxSourceNoon - 0.01;
  task.options.firstGateTime = 0.5;
  const CGpsFix now = FixAt(0, 0.8);
  // The task's fields are filled by now, but the source reads only what PublishOutputs has handed
  // over; until then it gives -16384, the mark for no value.
  EXPECT_EQ(source.Task(now).remainingDistance, -16384.0) << "nothing published yet";
  task.PublishOutputs(now, 3600 / 86400.0);
  const NavTaskState t = source.Task(now);
  EXPECT_EQ(t.remainingDistance, 41000);
  EXPECT_EQ(t.arrivalHeight, 250);
  EXPECT_EQ(t.requiredAltitude, 1250);
  EXPECT_EQ(t.requiredGlideRatio, 33);
  EXPECT_EQ(t.timeToGo, 0.04);
  EXPECT_EQ(t.nextGate, kNavboxSourceNoon + 0.01);
  EXPECT_EQ(t.windowOpens, kNavboxSourceNoon - 0.01);
  EXPECT_EQ(t.firstGate, 0.5);
  EXPECT_EQ(t.pointCount, 0);
  EXPECT_FALSE(t.started);
  EXPECT_EQ(source.TaskRemainingMinTime(now), -16384.0) << "no task point, no remaining time";
  // The task is shared with the next test, so this clean-up matters there too: a leftover 41000
  // read before that test's first 0 would break its rule that the distance never falls.
  task.Clear();
  EXPECT_EQ(source.Task(now).remainingDistance, -16384.0) << "a cleared task has no outputs";

  // 100 s north along a meridian at about 30 m/s (a radian is 6371 km).
  GetFlightTrace().Reset(CFlightTrace::kDefaultCapacity);
  // Eleven points, each 10 s and 300 m after the one before: 3000 m in 100 s give the 30 m/s
  // expected below.
  for (int s = 0; s <= 100; s += 10) GetFlightTrace().AddFix(FixAt(s, 0.8 + s * 30.0 / 6371000.0), false, true);
  EXPECT_NEAR(source.TraceSpeed(3600), 30.0, 0.1);
  double altitude = 0, pointTime = 0;
  // 55 s lies between the points at 50 s and 60 s, so the answer tells the earlier point from the
  // next one.
  ASSERT_TRUE(source.TraceAltitudeAt(kNavboxSourceNoon + 55 / 86400.0, altitude, pointTime));
  EXPECT_DOUBLE_EQ(pointTime, kNavboxSourceNoon + 50 / 86400.0) << "the point at or before the time";
  GetFlightTrace().Reset(0);

  GetFltStat().SetStartTime(kNavboxSourceNoon - 0.1);
  EXPECT_DOUBLE_EQ(source.SoaringStart(), kNavboxSourceNoon - 0.1);
  GetFltStat().Clear();

  EXPECT_EQ(source.OptimizedDistance(5), 0) << "no optimiser: no route";
  Services services;
  // Only a pointer to the local object is handed over, so it has to be taken back before services
  // goes out of scope.
  SetFlightServices(&services);
  EXPECT_EQ(source.OptimizedDistance(5), 123456);
  EXPECT_EQ(source.ClosedDistance(), 98765);
  double perimeter = 0;
  bool fai = false;
  EXPECT_TRUE(source.BestTriangle(perimeter, fai));
  EXPECT_EQ(perimeter, 80000);
  EXPECT_TRUE(fai);
  SetFlightServices(nullptr);

  NavAirspace nearest;
  EXPECT_FALSE(source.NearestAirspace(false, nearest)) << "no warning pass";
  Airspaces airspaces;
  SetNavBoxAirspace(&airspaces);
  ASSERT_TRUE(source.NearestAirspace(true, nearest));
  EXPECT_EQ(nearest.name, L"TMA");
  SetNavBoxAirspace(nullptr);

  // The mode the Reader serves, not the profile's choice (its 0 is the port).
  auto settings = std::make_unique<CSettings>(false);
  // The profile says 0 while the running mode is set to 3, so an answer of 3 can't have come from
  // the profile.
  settings->system.reader = 0;
  g_settings = settings.get();
  SetRunningInputMode(3);
  EXPECT_EQ(source.InputMode(), 3);
  SetRunningInputMode(1);
  // Comparing addresses shows that the source hands out the polar inside the settings and not a
  // copy.
  EXPECT_EQ(&source.Polar(), &settings->polar);
  g_settings = nullptr;
}

// The Reader publishes the navigator's outputs while the UI reads them: the
// copy is taken under the task's outputs lock.
TEST(FlightNavBoxSource, ReadsTheTaskWhileTheReaderSteps) {
  CActiveTask& task = GetActiveTask();
  std::atomic<bool> done{false};
  std::thread reader([&] {
    for (int i = 0; i < 200; ++i) {
      task.distanceToGo = 1000.0 * i;
      task.PublishOutputs(FixAt(i, 0.8), 3600 / 86400.0);
    }
    done = true;
  });
  double last = -16384.0;
  // This thread plays the UI. It may read before the first publication, which is why last starts
  // at -16384, below the first published 0.
  while (!done) {
    const double d = FlightNavBoxSource().Task(FixAt(0, 0.8)).remainingDistance;
    EXPECT_GE(d, last) << "the outputs only move on";
    last = d;
  }
  reader.join();
  // After the join no publication is pending, so the last step must show: 1000 x 199.
  EXPECT_EQ(FlightNavBoxSource().Task(FixAt(0, 0.8)).remainingDistance, 199000.0);
  task.Clear();
}

}  // namespace
