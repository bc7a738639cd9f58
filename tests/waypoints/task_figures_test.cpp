// The task figures a pilot reads, against a hand computation: distance to
// go, required glide ratio, arrival margin over the rest of the task with the
// 1000 m rule, time left, required speed and the task speed at the finish.
#include <gtest/gtest.h>

#include <cmath>

#include "tests/waypoints/support/nav_flight.h"
#include "tests/waypoints/support/task_builder.h"

using namespace wptest;

namespace {

constexpr double kNoon = 46000.5;
const LatLon kS{46.0, 10.0};
const LatLon kT1{46.0, 10.4};
const LatLon kT2{46.25, 10.2};

double Between(LatLon a, LatLon b) {
  double d = 0, bearing = 0;
  DistBearing(a, Rad(b.lon), Rad(b.lat), d, bearing);
  return d;
}

double ToFix(LatLon a, const CGpsFix& f) {
  double d = 0, bearing = 0;
  DistBearing(a, f.longitude, f.latitude, d, bearing);
  return d;
}

class TaskFiguresTest : public TaskTest {
 protected:
  void Build(bool finish1000m) {
    for (LatLon p : {kS, kT1, kT2, kS}) {
      CTaskRunPoint* point = AddTaskPoint(m_task, {p.lat, p.lon});
      SetZone(*point, kOzSymmetric, 500, 180);
      point->elevation = 300;
    }
    m_task.options.finish1000m = finish1000m;
    m_task.options.nearFinish = false;
    m_task.options.taskTime = 3 * 3600;
    m_task.UpdateStatistics();
    m_task.ResetNavigation();
  }
  // Starts at 1800 m and stops 20 km along the first leg at the given altitude.
  CGpsFix FlyToMidLeg(double altitude) {
    std::vector<CGpsFix> fixes = SamplePath({Move(kS, 3000, 270), kS, Move(kS, 20000, 90)}, 170, 6, kNoon, 1800);
    fixes.back().navigationAltitude = fixes.back().reserveEnergyAltitude = altitude;
    Fly(m_task, m_host, fixes, [](CActiveTask& t, const CGpsFix& f, size_t) {
      if (t.pendingPoint == 1 && t.currentPoint == 0 && ToFix(kS, f) > 3000) PressTaskButton(t);
    });
    return fixes.back();
  }

  CActiveTask m_task;
  CNavTestHost m_host;
};

TEST_F(TaskFiguresTest, DistanceGlideRatioAndArrivalMarginMatchTheHandComputation) {
  for (bool rule : {false, true}) {
    SCOPED_TRACE(rule ? "with the 1000 m rule" : "finish at its elevation");
    m_task.RemoveAllPoints();
    Build(rule);
    const CGpsFix fix = FlyToMidLeg(1400);
    ASSERT_EQ(m_task.currentPoint, 1);
    const double toGo = ToFix(kT1, fix) + Between(kT1, kT2) + Between(kT2, kS);
    EXPECT_NEAR(m_task.distanceToGo, toGo, 1.0);
    const double finish = rule ? 1800 - 1000 : 300;
    EXPECT_NEAR(m_task.requiredGlideRatio, toGo / (1400 - finish), 0.01);
    const CPolarFigures polar = m_live.Settings().polar.Figures();
    const double heightNeeded = toGo * polar.stf.sink / polar.stf.speed;  // still air
    EXPECT_NEAR(m_task.arrivalMargin, 1400 - finish - heightNeeded, 0.5);
    EXPECT_NEAR(m_task.arrivalMarginBestGlide, 1400 - finish - toGo * polar.bestGlide.sink / polar.bestGlide.speed,
                0.5);
    EXPECT_NEAR(m_task.heightToFinish, heightNeeded, 0.5);
    // The time left: 3 h from the start.
    const double left = 3 * 3600 - (fix.time - m_task.startCrossingTime) * 86400;
    EXPECT_NEAR(m_task.GetTaskTimeLeft(fix) * 86400, left, 1e-3);
    EXPECT_NEAR(m_task.GetRequiredSpeed(fix), toGo / left, 1e-6);
  }
}

TEST_F(TaskFiguresTest, GlideAltitudeAtTheFinishElevationAsksForRatio1000) {
  Build(false);
  const CGpsFix fix = FlyToMidLeg(300);
  EXPECT_DOUBLE_EQ(m_task.requiredGlideRatio, 1000);
  (void)fix;
}

TEST_F(TaskFiguresTest, TaskSpeedAtTheFinishIsTheDistanceOverTheElapsedTime) {
  Build(false);
  std::vector<CGpsFix> fixes =
      SamplePath({Move(kS, 3000, 270), kS, kT1, kT2, kS, Move(kS, 3000, 200)}, 170, 6, kNoon, 1500);
  size_t finished = 0;
  Fly(m_task, m_host, fixes, [&](CActiveTask& t, const CGpsFix& f, size_t i) {
    if (t.pendingPoint == 1 && t.currentPoint == 0 && ToFix(kS, f) > 3000) PressTaskButton(t);
    if (!finished && t.pendingPoint == 4) finished = i;
  });
  ASSERT_GT(finished, 0u);
  const double legs = Between(kS, kT1) + Between(kT1, kT2) + Between(kT2, kS);
  // The chain scores on the sphere with the flat approximation: within 1 % of the ellipsoid's legs.
  EXPECT_NEAR(m_task.achievedDistance, legs, 0.01 * legs);
  const double start = At(m_task, 0).achieved[4], end = At(m_task, 3).achieved[4];
  const double speed = m_task.GetTaskSpeed(fixes.back(), 1.0);
  EXPECT_NEAR(speed, m_task.achievedDistance / ((end - start) * 86400), 1e-9);
  // Stops at the finish: a later fix gives the same speed.
  CGpsFix later = fixes.back();
  later.time += 1.0 / 24;
  EXPECT_DOUBLE_EQ(m_task.GetTaskSpeed(later, 1.0), speed);
  // Flown at 170 m per 6 s over about the task distance.
  EXPECT_NEAR(speed, 170.0 / 6, 0.05 * 170 / 6);
}

}  // namespace
