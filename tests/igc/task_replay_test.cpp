// The recorder's file of the sample flight replayed through the task
// navigator over a task set from the flight's turn points: started, every
// point achieved and finished, each at the fix the geometry names.
#include <gtest/gtest.h>

#include <vector>

#include <fstream>
#include <string>

#include "core/text/DayNumber.h"
#include "tests/support/test_paths.h"
#include "tests/waypoints/support/nav_flight.h"
#include "tests/waypoints/support/task_builder.h"

using namespace wptest;

namespace {

// Home (the declared start and finish), the flight's northern and southern turns.
const LatLon kHome{-(35 + 58.983 / 60), 146 + 20.784 / 60};
const LatLon kNorth{-35.3405, 146.2737};
const LatLon kSouth{-36.7655, 145.9094};
constexpr double kStartRadius = 5000, kTurnRadius = 3000, kFinishRadius = 3000;

class IgcTaskReplay : public TaskTest {
 protected:
  // The B records of the recorder's file: time, position and GNSS altitude.
  static std::vector<CGpsFix> ReadFixes() {
    std::vector<CGpsFix> fixes;
    std::ifstream in(mvtest::TestDataDir() + "/igc/0asljd01.igc");
    const double day = MakeDate(2010, 10, 28);
    std::string line;
    while (std::getline(in, line)) {
      if (line.size() < 35 || line[0] != 'B') continue;
      const auto n = [&](size_t at, size_t len) { return std::stod(line.substr(at, len)); };
      CGpsFix fix;
      fix.quality = fix::k3D;
      fix.flags = fix::kFlying;
      fix.time = day + (n(1, 2) * 3600 + n(3, 2) * 60 + n(5, 2)) / 86400.0;
      fix.latitude = (n(7, 2) + n(9, 5) / 60000.0) * (line[14] == 'S' ? -1 : 1) * geo::kDegToRad;
      fix.longitude = (n(15, 3) + n(18, 5) / 60000.0) * (line[23] == 'W' ? -1 : 1) * geo::kDegToRad;
      fix.navigationAltitude = fix.gpsAltitude = fix.reserveEnergyAltitude = n(30, 5);
      fixes.push_back(fix);
    }
    return fixes;
  }

  static double Distance(LatLon c, const CGpsFix& f) {
    double d = 0, b = 0;
    DistBearing(c, f.longitude, f.latitude, d, b);
    return d;
  }

  static size_t First(const std::vector<CGpsFix>& fixes, size_t from, LatLon c, double radius) {
    for (size_t i = from; i < fixes.size(); ++i)
      if (Distance(c, fixes[i]) < radius) return i;
    return fixes.size();
  }

  // The last fix inside the start zone before it was left for the last time before end.
  static size_t LastInsideStartBefore(const std::vector<CGpsFix>& fixes, size_t end) {
    size_t last = 0;
    for (size_t i = 1; i < end; ++i)
      if (Distance(kHome, fixes[i - 1]) < kStartRadius && Distance(kHome, fixes[i]) >= kStartRadius) last = i - 1;
    return last;
  }

  CNavTestHost m_host;
};

void AddCylinder(CActiveTask& task, LatLon at, const wchar_t* name, int32_t radius) {
  CTaskRunPoint* p = AddTaskPoint(task, {at.lat, at.lon}, name);
  SetZone(*p, kOzSymmetric, radius, 180);
  p->elevation = 150;
}

// Home, the northern turn, the southern turn and home again.
void BuildTask(CActiveTask& task) {
  AddCylinder(task, kHome, L"COR 14", kStartRadius);
  AddCylinder(task, kNorth, L"NORTH", kTurnRadius);
  AddCylinder(task, kSouth, L"SOUTH", kTurnRadius);
  AddCylinder(task, kHome, L"COR 14", kFinishRadius);
  task.options.nearFinish = false;
  task.UpdateStatistics();
  task.ResetNavigation();
}

TEST_F(IgcTaskReplay, TheRealFlightCompletesTheTaskAtTheFixesOfItsZones) {
  const std::vector<CGpsFix> fixes = ReadFixes();
  ASSERT_EQ(fixes.size(), 4020u);
  CActiveTask task;
  BuildTask(task);

  // The pilot confirms the start once 15 km out; the start is the last exit before that.
  size_t away = 0;
  while (away < fixes.size() && Distance(kHome, fixes[away]) < 15000) ++away;
  const size_t lastInside = LastInsideStartBefore(fixes, away);
  ASSERT_GT(lastInside, 0u);
  const size_t north = First(fixes, away, kNorth, kTurnRadius);
  const size_t south = First(fixes, north, kSouth, kTurnRadius);
  const size_t finish = First(fixes, south, kHome, kFinishRadius);
  ASSERT_LT(finish, fixes.size());

  size_t reached[4] = {0, 0, 0, 0};
  Fly(task, m_host, fixes, [&](CActiveTask& t, const CGpsFix& f, size_t i) {
    for (int k = 1; k < 4; ++k)
      if (!reached[k] && t.pendingPoint > k) reached[k] = i;
    if (t.pendingPoint == 1 && t.currentPoint == 0 && Distance(kHome, f) >= 15000) PressTaskButton(t);
  });

  EXPECT_NEAR(task.startCrossingTime, fixes[lastInside].time, 1.5 / 86400) << "within one fix";
  EXPECT_EQ(reached[1], north);
  EXPECT_EQ(reached[2], south);
  EXPECT_EQ(reached[3], finish);
  EXPECT_NEAR(At(task, 3).zone.entryTime, fixes[finish].time, 1.5 / 86400);
  EXPECT_EQ(task.pendingPoint, 4) << "finished";
  EXPECT_EQ(m_host.Count(L"Task finished at"), 1);
  // The scored distance: home - north - south - home between the zone centres.
  double legs = 0;
  const LatLon route[] = {kHome, kNorth, kSouth, kHome};
  for (int k = 1; k < 4; ++k) {
    double d = 0, b = 0;
    DistBearing(route[k - 1], Rad(route[k].lon), Rad(route[k].lat), d, b);
    legs += d;
  }
  EXPECT_NEAR(task.achievedDistance, legs, 0.01 * legs);
}

// Nobody presses the task button: reaching the first turnpoint confirms the
// last start before it and the task goes on to the finish.
TEST_F(IgcTaskReplay, WithoutThePilotsTapTheFirstTurnpointConfirmsTheStart) {
  const std::vector<CGpsFix> fixes = ReadFixes();
  CActiveTask task;
  BuildTask(task);

  const size_t north = First(fixes, 0, kNorth, kTurnRadius);
  const size_t lastExit = LastInsideStartBefore(fixes, north);
  ASSERT_GT(lastExit, 0u);
  const size_t south = First(fixes, north, kSouth, kTurnRadius);
  const size_t finish = First(fixes, south, kHome, kFinishRadius);
  ASSERT_LT(finish, fixes.size());

  size_t reached[4] = {0, 0, 0, 0};
  size_t started = 0;
  Fly(task, m_host, fixes, [&](CActiveTask& t, const CGpsFix&, size_t i) {
    if (!started && t.currentPoint > 0) started = i;
    for (int k = 1; k < 4; ++k)
      if (!reached[k] && t.pendingPoint > k) reached[k] = i;
  });

  EXPECT_EQ(started, north) << "the start is confirmed where the turnpoint is reached";
  EXPECT_NEAR(task.startCrossingTime, fixes[lastExit].time, 1.5 / 86400) << "the last exit before it, within one fix";
  EXPECT_EQ(reached[1], north);
  EXPECT_EQ(reached[2], south);
  EXPECT_EQ(reached[3], finish);
  EXPECT_EQ(task.pendingPoint, 4) << "finished";
  EXPECT_EQ(m_host.Count(L"Task finished at"), 1);
}

}  // namespace
