// Task distances and classification against geodesics computed apart from
// the program (GeographicLib on WGS-84), for hand-made triangles around the
// FAI limits and for tasks read from CUP files.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/io/StrmMem.h"
#include "tests/support/test_paths.h"
#include "tests/waypoints/support/task_builder.h"
#include "waypoints/container/WpContainer.h"
#include "waypoints/route/RteBase.h"

using namespace wptest;

namespace {

// Adds points to a task, has it reckon its statistics and compares distance, type text and
// triangle flags with known values. The first part runs a table of triangles through one
// parameterised test and adds a five-point and an open task. The second part reads CUP text into a
// waypoint container, takes the resulting routes from the linked route container and copies each
// into a task. For the hand-made tasks, UpdateStatistics has to follow the last point.
struct TriangleCase {
  const char* name;
  std::vector<Deg> points;  // start, two turn points, finish
  double distance;          // m, WGS-84 geodesics
  const wchar_t* type;
};

// The cases stand on either side of each limit: the shortest leg needs 28 % below 750 km; from
// there 25 % will do, but no leg may exceed 45 %. So 26/37/37 is Tri. at 749 km and FAItr. at 751
// km.
const TriangleCase kTriangles[] = {
    {"fai 300 km, shortest leg 28.1 %",
     {{51.0, -1.0}, {51.969372540303, -1.0}, {51.290849313888, 0.112406189637}, {51.0, -1.0}},
     300000.000,
     L"FAItr."},
    {"tri 300 km, shortest leg 27.9 %",
     {{51.0, -1.0}, {51.972068762431, -1.0}, {51.285896281146, 0.106323296536}, {51.0, -1.0}},
     300000.000,
     L"Tri."},
    {"fai 800 km 26/37/37",
     {{51.0, -1.0}, {53.660110664233, -1.0}, {51.622971838229, 1.812851792106}, {51.0, -1.0}},
     800000.000,
     L"FAItr."},
    {"tri 700 km 26/37/37",
     {{51.0, -1.0}, {53.327662497413, -1.0}, {51.548906699691, 1.457063638065}, {51.0, -1.0}},
     700000.000,
     L"Tri."},
    {"fai 751 km 26/37/37",
     {{51.0, -1.0}, {53.497213387174, -1.0}, {51.586819379959, 1.638368572850}, {51.0, -1.0}},
     751000.000,
     L"FAItr."},
    {"tri 749 km 26/37/37",
     {{51.0, -1.0}, {53.490564423894, -1.0}, {51.585338067690, 1.631252802975}, {51.0, -1.0}},
     749000.000,
     L"Tri."},
    {"tri 760 km with a leg of 45.5 %",
     {{51.0, -1.0}, {54.107538620135, -1.0}, {52.317315805752, 0.659851363423}, {51.0, -1.0}},
     760000.000,
     L"Tri."},
};

// Cuts off the distance: "300km-FAItr." gives "FAItr.". Without a hyphen, npos + 1 wraps to 0 and
// the whole text comes back.
std::wstring TypeOf(const std::wstring& text) { return text.substr(text.find(L'-') + 1); }

class TriangleTest : public TaskTest, public ::testing::WithParamInterface<TriangleCase> {};

TEST_P(TriangleTest, DistanceWithinOneMetreAndFaiByTheLegRules) {
  const TriangleCase& c = GetParam();
  CNamedTask task;
  for (const Deg& p : c.points) AddTaskPoint(task, p);
  task.UpdateStatistics();
  EXPECT_NEAR(task.taskDistance, c.distance, 1.0);
  EXPECT_TRUE(task.isTriangle);
  EXPECT_NEAR(task.triangleDistance, c.distance, 1.0);
  EXPECT_EQ(TypeOf(task.typeText), c.type) << task.typeText;
  EXPECT_EQ(task.isFai != 0, std::wstring(c.type) == L"FAItr.");
}

// Test names may hold letters, digits and underscores, so the index is used instead of the case's
// name, which has blanks and percent signs.
INSTANTIATE_TEST_SUITE_P(Table, TriangleTest, ::testing::ValuesIn(kTriangles),
                         [](const auto& info) { return "case" + std::to_string(info.index); });

TEST_F(TaskTest, FivePointTriangleCountsTheTurnPointsOnly) {
  // The start lies 5 km beside the leg from the third turn point to the first.
  CNamedTask task;
  const Deg start{51.204686686256, -0.294325193593};
  // Start and finish are one place off the triangle. The task distance therefore gains about 94 m
  // over the 300 km, while the triangle is measured between the three turn points.
  for (const Deg& p : {start, Deg{51.0, -1.0}, Deg{51.969372540303, -1.0}, Deg{51.290849313888, 0.112406189637}, start})
    AddTaskPoint(task, p);
  task.UpdateStatistics();
  EXPECT_NEAR(task.taskDistance, 300093.975, 1.0);
  EXPECT_NEAR(task.triangleDistance, 300000.000, 1.0);
  EXPECT_TRUE(task.isFai);
  EXPECT_EQ(TypeOf(task.typeText), L"FAItr.(300km)") << task.typeText;
}

TEST_F(TaskTest, FourPointTextHasNoTriangleDistance) {
  CNamedTask task;
  for (const Deg& p : kTriangles[0].points) AddTaskPoint(task, p);
  task.UpdateStatistics();
  EXPECT_EQ(task.typeText, L"300km-FAItr.");
}

TEST_F(TaskTest, OpenFourPointTaskIsAPolygon) {
  CNamedTask task;
  // The finish is half a degree north and a degree and a half east of the start, so the course is
  // not closed.
  for (const Deg& p : {Deg{51.0, -1.0}, Deg{52.0, -1.0}, Deg{52.0, 0.0}, Deg{51.5, 0.5}}) AddTaskPoint(task, p);
  task.UpdateStatistics();
  EXPECT_FALSE(task.isTriangle);
  EXPECT_EQ(task.triangleDistance, 0.0);
  EXPECT_EQ(TypeOf(task.typeText), L"Polygon");
}

// CUP files read into routes, and the routes made tasks.
class CupTaskTest : public TaskTest {
 protected:
  // The stream is given the buffer of text, which outlives it. A failed assertion here leaves this
  // helper, not the calling test.
  void Read(const std::string& text) {
    CStrmMem stream(text.data(), uint32_t(text.size()));
    int32_t count = -1;
    ASSERT_TRUE(m_waypoints.ReadCup(&stream, count, 0, nullptr));
  }
  void TaskOf(int32_t route, CNamedTask& task) {
    auto* r = static_cast<CRteBase*>(m_routes.GetAt(route, ITF_LOCK_NONE, 0));
    ASSERT_NE(r, nullptr);
    task.CopyRoute(*r);
    // GetAt hands out a reference, given back once the route is copied.
    r->Release();
  }

  CWpContainerBase m_waypoints;
  // Declared after m_waypoints, so it is built after and destroyed before the container it refers
  // to. Reading goes through m_waypoints, yet the routes turn up here.
  CRteContainerBase m_routes{&m_waypoints};
};

TEST_F(CupTaskTest, WorldTasksOnTheSampleWaypoints) {
  // The sample file ends with an empty tasks section; these lines fill it.
  const std::string tasks =
      "\"Goal\",\"Bergneustadt\",\"Bergneustadt\",\"Red Square\",\"Red Square\"\r\n"
      "\"OR\",\"Bergneustadt\",\"Bergneustadt\",\"Red Square\",\"Bergneustadt\",\"Bergneustadt\"\r\n"
      "\"Broken\",\"Bergneustadt\",\"Bergneustadt\",\"Red Square\",\"Aconcagua\",\"Aconcagua\"\r\n"
      "\"Around\",\"\",\"Golden Gate Bridge\",\"Sydney Opera\",\"Aconcagua\",\"Golden Gate Bridge\",\"\"\r\n"
      "\"Five\",\"\",\"Golden Gate Bridge\",\"Sydney Opera\",\"Aconcagua\",\"Red Square\",\"Bergneustadt\",\"\"\r\n";
  std::string file = ReadFile(mvtest::FixturesDir() + "/waypoints/waypoints.cup");
  // The lines above are tasks just because they follow this heading, so the file has to contain
  // it.
  ASSERT_NE(file.find("-----Related Tasks-----"), std::string::npos);
  Read(file + tasks);
  ASSERT_EQ(m_routes.GetCount(), 5);
  struct Expected {
    double distance;
    const wchar_t* type;
    int32_t points;
  };
  // The first and last place after the name are takeoff and landing, empty or not, and don't
  // count: "OR" has five places and three points.
  const Expected expected[] = {
      {2039584.155, L"Goal", 2},
      {4079168.310, L"Out&Return", 3},
      {16050835.893, L"Broken Leg", 3},
      {32917937.679, L"FAItr.", 4},  // legs 36 %, 35 %, 29 %: FAI above 750 km
      {39459179.241, L"Polygon", 5},
  };
  for (int32_t i = 0; i < 5; ++i) {
    CNamedTask task;
    TaskOf(i, task);
    SCOPED_TRACE(i);
    EXPECT_EQ(task.GetCount(), expected[i].points);
    EXPECT_NEAR(task.taskDistance, expected[i].distance, 1.0);
    EXPECT_EQ(TypeOf(task.typeText), expected[i].type) << task.typeText;
  }
}

TEST_F(CupTaskTest, ZonesOfARelatedTaskReachTheTask) {
  Read(ReadFile(mvtest::FixturesDir() + "/waypoints/tasks.cup"));
  CNamedTask task;
  TaskOf(0, task);
  ASSERT_EQ(task.GetCount(), 4);
  EXPECT_EQ(task.name, L"300 km triangle");
  // Lasham, Didcot, Membury, Lasham: 122913.219 m between the centres; the
  // finish cylinder's edge nearest Membury ends the task 3 km earlier, so
  // start and finish are 3 km apart and the task is no closed triangle.
  EXPECT_NEAR(task.taskDistance, 122913.219 - 3000, 1.0);
  EXPECT_EQ(TypeOf(task.typeText), L"Polygon");
  CTaskRunPoint& start = At(task, 0);
  EXPECT_TRUE(start.zone.lineOnly);
  EXPECT_EQ(start.zone.radiusInUse, 5000);
  EXPECT_EQ(At(task, 1).zone.radiusInUse, 500);
  EXPECT_EQ(At(task, 3).zone.radiusInUse, 3000);
  // The task's points still lead to the waypoints they were read from, even after the route was
  // copied.
  EXPECT_NE(start.GetSourceWaypoint(), nullptr);
  EXPECT_EQ(task.starts.GetCount(), 2) << "Alton and Newbury; the unknown name is left out";
}

}  // namespace
