// The task's hit tests and arrowheads, on a recording painter.
#include <gtest/gtest.h>

#include <vector>

#include "tests/waypoints/support/recording_painter.h"
#include "tests/waypoints/support/task_builder.h"
#include "waypoints/tasks/ActiveTask.h"
#include "waypoints/tasks/nav/TaskDraw.h"
#include "waypoints/tasks/nav/TaskRunEnum.h"

using namespace wptest;

namespace {

// Draws arrowheads on a painter that records lines, and asks a small task which point or leg lies
// under a position. The screen rectangle clips the arrows, its right edge of 200 being outside;
// the hit tests take radians and a reach in metres.
const plat::RECT kScreen{0, 0, 200, 200};

TEST(TaskArrowHead, PointsAlongTheSegmentAndStopsAtTheScreenEdge) {
  CRecordingPainter painter;
  DrawArrowHead(painter, {50, 100}, {150, 100}, kScreen, 1);  // to the right
  ASSERT_EQ(painter.lines.size(), 1u);
  const std::vector<plat::POINT>& head = painter.lines[0];
  ASSERT_EQ(head.size(), 3u);
  EXPECT_EQ(head[1].x, 150);
  EXPECT_EQ(head[1].y, 100);
  // Barbs 4 pixels back at 18 degrees either side: (150 - 4 cos 18, 100 -/+ 4 sin 18).
  EXPECT_EQ(head[0].x, 146);
  EXPECT_EQ(head[0].y, 99);
  EXPECT_EQ(head[2].x, 146);
  EXPECT_EQ(head[2].y, 101);

  painter.lines.clear();
  // The segment leaves the screen on the right, so the tip moves back to the last visible column.
  DrawArrowHead(painter, {100, 100}, {400, 100}, kScreen, 1);
  ASSERT_EQ(painter.lines.size(), 1u);
  EXPECT_EQ(painter.lines[0][1].x, 199) << "the visible end";

  painter.lines.clear();
  DrawArrowHead(painter, {300, 100}, {400, 100}, kScreen, 1);
  EXPECT_TRUE(painter.lines.empty()) << "nothing of it on the screen";

  painter.lines.clear();
  const plat::POINT course[] = {{10, 10}, {100, 10}, {100, 100}};
  DrawCourseArrows(painter, course, 3, kScreen, 2);
  // Three points make two segments with a head each. The second runs down the screen, so its barbs
  // lie above the tip.
  ASSERT_EQ(painter.lines.size(), 2u);
  EXPECT_EQ(painter.lines[1][1].y, 100);
  EXPECT_EQ(painter.lines[1][0].y, 100 - 7) << "3 x scale 2 + 1 pixels back";
}

class TaskHitTest : public TaskTest {};

TEST_F(TaskHitTest, HitPointPrefersTheLaterPointAndHitLegNeedsThePositionAlongTheLeg) {
  CActiveTask task;
  AddTaskPoint(task, {46.0, 10.0}, L"S");
  AddTaskPoint(task, {46.0, 10.2}, L"A");
  AddTaskPoint(task, {46.0, 10.2005}, L"B");  // about 40 m east of A
  AddTaskPoint(task, {46.2, 10.2}, L"F");
  task.UpdateStatistics();
  CTaskRunEnum work(&task);
  const double lat = 46.0 * geo::kDegToRad;
  // A is about 15 m away and B about 23 m, so order decides and not nearness.
  EXPECT_EQ(work.HitPoint(10.2002 * geo::kDegToRad, lat, 500), 2) << "both within reach: the later one";
  EXPECT_EQ(work.HitPoint(10.1 * geo::kDegToRad, lat, 500), -1);
  // Half way along the first leg, 300 m off it.
  EXPECT_EQ(work.HitLeg(10.1 * geo::kDegToRad, lat + 300.0 / 6371000, 500), 1);
  EXPECT_EQ(work.HitLeg(10.1 * geo::kDegToRad, lat + 900.0 / 6371000, 500), -1) << "too far across";
  // Beyond the end of the last leg, on its line.
  EXPECT_EQ(work.HitLeg(10.2 * geo::kDegToRad, 46.25 * geo::kDegToRad, 500), -1);
  EXPECT_EQ(work.HitLeg(10.2 * geo::kDegToRad, 46.1 * geo::kDegToRad, 500), 3);
}

}  // namespace
