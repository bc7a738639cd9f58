// The profile's "Task" section and default zone texts through the task store.
#include <gtest/gtest.h>

#include "config/settings/SettingsGroups.h"
#include "core/settings/XmlProfileArchive.h"
#include "tests/waypoints/support/task_builder.h"
#include "waypoints/tasks/ActiveTask.h"
#include "waypoints/tasks/ProfileTaskStore.h"

using namespace wptest;

namespace {

// Each test gets its own empty archive. The base SetUp runs first, and a failed ASSERT here keeps
// the test body from running.
class ProfileTaskStoreTest : public TaskTest {
 protected:
  void SetUp() override {
    TaskTest::SetUp();
    ASSERT_TRUE(m_archive.Create(L"CONFIG"));
  }
  CXmlProfileArchive m_archive;
};

TEST_F(ProfileTaskStoreTest, TaskSectionRoundTrip) {
  // The tasks are reference counted: they are created on the heap and given up with Release at the
  // end, not deleted.
  CActiveTask& saved = *new CActiveTask();
  AddTaskPoint(saved, {46.0, 10.0}, L"Start");
  CTaskRunPoint* turn = AddTaskPoint(saved, {46.8, 10.4}, L"Turn");
  SetZone(*turn, kOzSymmetric, 20000, 180);
  turn->zone.speedStyle = 1;
  AddTaskPoint(saved, {46.1, 11.0}, L"Goal");
  saved.options.taskTime = 5400;
  CTaskRunPoint* alternative = MakeTaskPoint({46.05, 10.1}, L"Alt");
  saved.starts.Add(alternative);
  // Gives up the test's own reference; the point lives on through the one the list of starts
  // holds.
  alternative->Release();
  // Brings taskDistance and typeText up to date for the comparison below. No such call follows
  // LoadTask, so loading has to work them out itself.
  saved.UpdateStatistics();
  CProfileTaskStore(saved).SaveTask(m_archive);

  CActiveTask& loaded = *new CActiveTask();
  CProfileTaskStore(loaded).LoadTask(m_archive);
  ASSERT_EQ(loaded.GetCount(), 3);
  EXPECT_EQ(At(loaded, 1).zone.r1, 20000) << "an explicit zone travels as its zone text";
  EXPECT_FALSE(At(loaded, 1).zone.defaultZone);
  EXPECT_TRUE(At(loaded, 0).zone.defaultZone) << "a default zone is not written";
  EXPECT_EQ(loaded.options.taskTime, 5400);
  EXPECT_EQ(loaded.starts.GetCount(), 1);
  EXPECT_NEAR(loaded.taskDistance, saved.taskDistance, 1.0) << "positions are stored to 0.001 minute";
  EXPECT_EQ(loaded.typeText, saved.typeText);

  // A section without points leaves the task as it is.
  m_archive.SetInt(L"Task", L"NumPoints", 0);
  CProfileTaskStore(loaded).LoadTask(m_archive);
  EXPECT_EQ(loaded.GetCount(), 3);
  saved.Release();
  loaded.Release();
}

// A point the save cannot lock leaves the section as the last save wrote it.
TEST_F(ProfileTaskStoreTest, APointThatStaysLockedKeepsTheLastSection) {
  CActiveTask& task = *new CActiveTask();
  AddTaskPoint(task, {46.0, 10.0}, L"Start");
  CTaskRunPoint* turn = AddTaskPoint(task, {46.8, 10.4}, L"Turn");
  AddTaskPoint(task, {46.1, 11.0}, L"Goal");
  CProfileTaskStore(task).SaveTask(m_archive);
  std::wstring before;
  m_archive.GetString(before, L"Task", L"Point1", L"");
  // Points are numbered from 0, so Point1 is the turn. This also makes sure that the later
  // comparison is not between two empty strings.
  ASSERT_NE(before.find(L"Turn"), std::wstring::npos);
  AddTaskPoint(task, {46.2, 11.2}, L"Later");
  // The save below runs while the test holds the turn exclusively. The lock must be released again
  // before the last save, which would otherwise be held up as well.
  ASSERT_EQ(turn->Lock(ITF_LOCK_EXCLUSIVE), 1);
  CProfileTaskStore(task).SaveTask(m_archive);
  turn->Unlock(ITF_LOCK_EXCLUSIVE);
  std::wstring after;
  EXPECT_EQ(m_archive.GetString(after, L"Task", L"Point1", L""), before);
  // Still 3 although the task has 4 points by now: a failed save must not leave a new count beside
  // old points, or the reverse.
  EXPECT_EQ(m_archive.GetInt(L"Task", L"NumPoints", 0), 3);
  // Free again, the next save writes the whole task.
  CProfileTaskStore(task).SaveTask(m_archive);
  EXPECT_EQ(m_archive.GetInt(L"Task", L"NumPoints", 0), 4);
  task.Release();
}

// Sends a default zone through its text and back, then uses the result as the live default for
// start points, so that a field lost on the way would show in the task.
TEST_F(ProfileTaskStoreTest, DefaultZoneTextKeepsTheWholeShape) {
  CActiveTask& task = *new CActiveTask();
  CProfileTaskStore store(task);
  CZoneDefaults zone;
  zone.style = kOzFixed;
  zone.speedStyle = 1;
  zone.r1 = 4000;
  zone.a1 = 60 * geo::kDegToRad;
  zone.lineOnly = 0;
  zone.r2 = 500;
  zone.a2 = 150 * geo::kDegToRad;
  zone.a12 = 200 * geo::kDegToRad;
  zone.maxAltitude = 2500;
  CZoneDefaults back;
  // The angles are whole degrees and the lengths whole metres, so rounding in the text costs them
  // nothing.
  ASSERT_TRUE(store.ParseZone(back, store.FormatZone(zone, -1)));
  EXPECT_EQ(back.style, zone.style);
  EXPECT_EQ(back.speedStyle, zone.speedStyle);
  EXPECT_EQ(back.r1, 4000);
  EXPECT_EQ(back.r2, 500);
  EXPECT_NEAR(back.a1, zone.a1, 1e-9);
  EXPECT_NEAR(back.a2, zone.a2, 1e-9);
  EXPECT_NEAR(back.a12, zone.a12, 1e-9);
  EXPECT_NEAR(back.maxAltitude, 2500, 1e-9);

  // The zone a start point takes is that whole shape.
  back.maxAltitude = 0;  // a default zone never gives its maximum altitude
  // Has to be in the settings before the points are added and the statistics updated, since the
  // start point is given no zone of its own.
  m_live.Settings().zones[kZoneStart] = back;
  CTaskRunPoint* start = AddTaskPoint(task, {46.0, 10.0});
  AddTaskPoint(task, {46.5, 10.0});
  task.UpdateStatistics();
  EXPECT_EQ(start->zone.r2, 500);
  EXPECT_NEAR(start->zone.a2, zone.a2, 1e-9);
  // Taking over the shape does not make the zone explicit, so a save would still leave it out of
  // the task section.
  EXPECT_TRUE(start->IsDefaultZone());
  task.Release();
}

}  // namespace
