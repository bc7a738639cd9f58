// The statistics page's recent statistics while a task is flown: the window
// stops at the finish, begins no earlier than the start, and its distance is
// the task distance covered in it, not the path flown.
#include <gtest/gtest.h>

#include "flight/stats/FltStat.h"
#include "flight/trace/FlightTrace.h"
#include "tests/waypoints/support/nav_flight.h"
#include "tests/waypoints/support/task_builder.h"
#include "waypoints/tasks/nav/NavPointValues.h"

using namespace wptest;

namespace {

constexpr double kNoon = 46000.5;
constexpr double kSpacing = 170, kStep = 6;  // m and s between fixes
const LatLon kS{46.0, 10.0};
const LatLon kT1{46.0, 10.4};
const LatLon kT2{46.25, 10.2};

double Between(LatLon a, LatLon b) {
  double d = 0, bearing = 0;
  DistBearing(a, Rad(b.lon), Rad(b.lat), d, bearing);
  return d;
}

class RecentTaskStatistics : public TaskTest {
 protected:
  void SetUp() override {
    TaskTest::SetUp();
    m_trace.Reset(20000);
    for (LatLon p : {kS, kT1, kT2, kS}) {
      CTaskRunPoint* point = AddTaskPoint(m_task, {p.lat, p.lon});
      SetZone(*point, kOzSymmetric, 500, 180);
    }
    m_task.options.nearFinish = false;
    m_task.UpdateStatistics();
    m_task.ResetNavigation();
  }
  void TearDown() override {
    m_task.RemoveAllPoints();
    m_task.ResetNavigation();
    TaskTest::TearDown();
  }
  // Every fix to the task's trace and the statistics' trace, as the Reader does.
  void Fly(const std::vector<CGpsFix>& fixes) {
    wptest::Fly(m_task, m_host, fixes, [this](CActiveTask& t, const CGpsFix& f, size_t) {
      m_trace.AddFix(f, false, false);
      double d = 0, bearing = 0;
      DistBearing(kS, f.longitude, f.latitude, d, bearing);
      if (t.pendingPoint == 1 && t.currentPoint == 0 && d > 3000) PressTaskButton(t);
    });
  }
  double Reached(int32_t i) { return nav::AreaTime(At(m_task, i)); }

  CActiveTask& m_task = GetActiveTask();  // the one the statistics page's figures follow
  CNavTestHost m_host;
  CFlightTrace m_trace;
  CFltStat m_stat{&m_trace};
};

TEST_F(RecentTaskStatistics, TheWindowStopsAtTheFinishAndCountsTheLastLegsDistance) {
  // The task flown, then 12 minutes on to the south-west past the finish.
  Fly(SamplePath({Move(kS, 3000, 270), kS, kT1, kT2, kS, Move(kS, 20000, 225)}, kSpacing, kStep, kNoon));
  ASSERT_GT(Reached(3), 0) << "finished";
  const double finish = Reached(3);

  // 600 s before the finish the glider was 100 fixes (17 000 m) out on the
  // last leg, flying straight at the finish point.
  const SFlightStatistics tenMinutes = m_stat.GetRecentStatistics(600);  // as the statistics page asks
  EXPECT_NEAR(tenMinutes.duration * 86400, 600, kStep);
  EXPECT_NEAR(tenMinutes.distance, 600 / kStep * kSpacing, 2 * kSpacing);
  EXPECT_NEAR(tenMinutes.averageSpeed, kSpacing / kStep, 0.05 * kSpacing / kStep);

  // A window longer than the task begins at the start: the whole task
  // distance, the legs less the 500 m cylinders of start and finish.
  const SFlightStatistics long_ = m_stat.GetRecentStatistics(36000, m_task);
  const double legs = Between(kS, kT1) + Between(kT1, kT2) + Between(kT2, kS);
  EXPECT_NEAR(long_.duration, finish - Reached(0), kStep / 86400.0);
  EXPECT_NEAR(long_.distance, legs - 1000, 50);

  // Without the task the same window is the path since the newest fix:
  // the flight past the finish.
  CActiveTask none;
  const SFlightStatistics path = m_stat.GetRecentStatistics(600, none);
  EXPECT_NEAR(path.distance, 600 / kStep * kSpacing, 2 * kSpacing);
  TracePoint newest;
  ASSERT_TRUE(m_trace.GetLastPoint(newest));
  EXPECT_GT(newest.time - finish, 600 / 86400.0);
  const double pathEnd = newest.time, taskEnd = Reached(0) + long_.duration;
  EXPECT_NEAR(taskEnd, finish, kStep / 86400.0);
  EXPECT_GT(pathEnd - taskEnd, 600 / 86400.0) << "the task window ended at the finish, not at the newest fix";
}

TEST_F(RecentTaskStatistics, OnTheFirstLegTheWindowBeginsAtTheStart) {
  // Started, then 20 km out on the first leg (about 12 minutes after the start).
  double toT1 = 0, bearing = 0;
  DistBearing(kS, Rad(kT1.lon), Rad(kT1.lat), toT1, bearing);
  Fly(SamplePath({Move(kS, 3000, 270), kS, Move(kS, 20000, bearing / geo::kDegToRad)}, kSpacing, kStep, kNoon));
  ASSERT_GT(Reached(0), 0) << "started";
  TracePoint newest;
  ASSERT_TRUE(m_trace.GetLastPoint(newest));
  const SFlightStatistics s = m_stat.GetRecentStatistics(3600, m_task);
  EXPECT_NEAR(s.duration, newest.time - Reached(0), kStep / 86400.0) << "not the hour before";
  // The task distance covered: from the start cylinder's edge to 20 km out.
  EXPECT_NEAR(s.distance, 20000 - 500, 2 * kSpacing);
  // The path in the same hour holds the 3 km flown to the start as well.
  CActiveTask none;
  EXPECT_NEAR(m_stat.GetRecentStatistics(3600, none).distance, 23000, 2 * kSpacing);
}

}  // namespace
