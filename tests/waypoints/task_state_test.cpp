// The active task's state file "mqv_task.rcv": every field back bit for bit,
// a damaged or foreign file leaving the task as it was, recovery switched off.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "core/io/StateArchive.h"
#include "core/text/DayNumber.h"
#include "tests/waypoints/support/state_file.h"
#include "tests/waypoints/support/task_builder.h"
#include "waypoints/tasks/ActiveTask.h"

using namespace wptest;

namespace {

// Comparing bytes is stricter than ==, which takes 0.0 and -0.0 as equal, and it also lets a NaN
// match itself.
bool SameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

class TaskStateTest : public StateFileTest {
 protected:
  void SetUp() override {
    StateFileTest::SetUp();
    m_live.Settings().system.recoverFolder = L"\\";
    // The distance method is global, so TearDown sets it back to 0 before the base class cleans
    // up.
    SetDistCalcMethod(geo::kDistMethodEllipsoid);
  }
  void TearDown() override {
    SetDistCalcMethod(0);
    StateFileTest::TearDown();
  }

  // A flown task with every stored field set to a value of its own.
  static void Fill(CActiveTask& t) {
    t.Clear();
    t.name = L"Gate day";
    AddTaskPoint(t, {46.0, 10.0}, L"Start");
    CTaskRunPoint* second = AddTaskPoint(t, {46.7, 10.3}, L"SecondPoint");
    // A recorded sample makes the second point's record differ from its neighbours' and shows
    // whether samples inside a zone are stored.
    second->zone.AddSample(46000.5, 10.3 * geo::kDegToRad, 46.7 * geo::kDegToRad, true);
    // Slot 1 is one that the point record keeps; slots 0 and 2 would come back unset.
    second->achieved[1] = 123.456789;
    AddTaskPoint(t, {46.1, 11.0}, L"Finish");
    t.options.taskTime = 7200;
    t.options.firstGateTime = 0.5;
    CTaskRunPoint* start = MakeTaskPoint({46.02, 10.01}, L"Alt");
    t.starts.Add(start);
    // The list holds its own reference after Add, so the one from MakeTaskPoint is given up here.
    start->Release();
    t.takeoff.name = L"Field";
    t.takeoff.latitude = 0.8;
    t.takeoff.longitude = 0.17;
    // Runs before the flight values are set, so that no recalculation can replace the numbers
    // written below.
    t.UpdateStatistics();
    t.areaPointShown = 1;
    t.currentPoint = 2;
    t.advancedPoint = 2;
    t.distanceToGo = 31234.5678;
    t.achievedDistance = 70000.125;
    t.arrivalMargin = -12.75;
    t.reachDistance = 98765.4321;
    // A value with no exact binary form: stored through rounded text it would come back with other
    // bits.
    t.timeEnRoute = 0.0123456789;
    t.startCrossingTime = 46000.4321;
    t.startTime = 46000.4375;
    t.startAltitude = 1234.5;
    t.requiredGlideRatio = 31.7;
    t.pendingPoint = 1001;
    t.buttonUntil = 46000.6;
    t.buttonTitle = L"Advance?";
    t.buttonText = L"Turn 2";
    t.gateNoticesOn = false;
    t.deadlineNoticeOn = true;
    t.gateIndex = 3;
    t.openGateTime = 46000.41;
    t.nextGateTime = 46000.42;
    t.gateTimeMargin = -0.001;
  }

  std::string FileBytes() { return ReadHostFile("mqv_task.rcv"); }

  CLiveSettings m_live;
};

TEST_F(TaskStateTest, EveryFieldComesBackBitForBit) {
  // Tasks are reference counted and made on the heap; Release at the end of the test gives them
  // back.
  CActiveTask& written = *new CActiveTask();
  Fill(written);
  ASSERT_TRUE(written.SaveState(true));
  const std::string first = FileBytes();
  ASSERT_FALSE(first.empty());

  CActiveTask& read = *new CActiveTask();
  ASSERT_TRUE(read.LoadState());
  EXPECT_TRUE(read.IsEqual(written, true, -1));
  EXPECT_EQ(read.name, L"Gate day");
  EXPECT_EQ(read.typeText, written.typeText);
  EXPECT_EQ(read.currentPoint, 2);
  EXPECT_EQ(read.advancedPoint, 2);
  EXPECT_EQ(read.pendingPoint, 1001) << "a pending advance survives the restart";
  EXPECT_EQ(read.buttonTitle, L"Advance?");
  EXPECT_EQ(read.buttonText, L"Turn 2");
  EXPECT_EQ(read.areaPointShown, 1);
  EXPECT_EQ(read.gateIndex, 3);
  EXPECT_FALSE(read.gateNoticesOn);
  for (auto [a, b] : {std::pair{read.distanceToGo, written.distanceToGo}, {read.achievedDistance, written.achievedDistance},
                      {read.arrivalMargin, written.arrivalMargin}, {read.reachDistance, written.reachDistance},
                      {read.timeEnRoute, written.timeEnRoute}, {read.startCrossingTime, written.startCrossingTime},
                      {read.startTime, written.startTime}, {read.startAltitude, written.startAltitude},
                      {read.requiredGlideRatio, written.requiredGlideRatio}, {read.buttonUntil, written.buttonUntil},
                      {read.openGateTime, written.openGateTime}, {read.nextGateTime, written.nextGateTime},
                      {read.gateTimeMargin, written.gateTimeMargin}, {read.signedArea, written.signedArea},
                      {read.taskDistance, written.taskDistance}})
    EXPECT_TRUE(SameBits(a, b)) << a << " " << b;
  // GetPoint hands out a reference that the caller has to release.
  CTaskRunPoint* second = read.GetPoint(1, ITF_LOCK_NONE);
  EXPECT_EQ(second->zone.GetSampleCount(), 1);
  EXPECT_TRUE(SameBits(second->achieved[1], 123.456789));
  second->Release();
  EXPECT_EQ(read.starts.GetCount(), 1);
  EXPECT_EQ(read.takeoff.name, L"Field");

  // Written again, the file is the same to the byte.
  std::filesystem::remove(Host("mqv_task.rcv"));
  // The old file is already gone, so a save that wrote nothing could not pass by leaving the first
  // file's bytes in place. The archive used for loading is dropped as well, so the save begins
  // with a new one.
  read.stateArchive.reset();
  ASSERT_TRUE(read.SaveState(true));
  EXPECT_TRUE(FileBytes() == first) << "the second file differs";
  written.Release();
  read.Release();
}

TEST_F(TaskStateTest, GateJustSetStoresTheTimeOfWriting) {
  CActiveTask& t = *new CActiveTask();
  Fill(t);
  // While this flag is set, the save stores the current time as the moment the gate was set.
  m_live.Settings().taskOptions.gateSetPending = true;
  t.noticeQuietUntil = 46000.7;
  const double before = NowUtc();
  ASSERT_TRUE(t.SaveState(true));
  // Wiped after saving, so the value checked below must come from the file.
  m_live.Settings().taskOptions.gateSet = CTaskBase::kUnset;
  ASSERT_TRUE(t.LoadState());
  // The stored time has to lie between the moment before the save and now. Times are in days, so
  // the slack of 1e-9 is under a tenth of a millisecond.
  EXPECT_GE(m_live.Settings().taskOptions.gateSet, before - 1e-9);
  EXPECT_LE(m_live.Settings().taskOptions.gateSet, NowUtc() + 1e-9);
  EXPECT_EQ(t.noticeQuietUntil, CTaskBase::kUnset) << "stored, but not restored: the notices may all be given again";
  t.Release();
}

// The task loaded into keeps everything it had when the file fails.
class DamagedStateTest : public TaskStateTest {
 protected:
  void ExpectUnchangedAfterLoading(const std::string& bytes) {
    MakeHostFile("mqv_task.rcv", bytes);
    CActiveTask& t = *new CActiveTask();
    AddTaskPoint(t, {47.0, 8.0}, L"Mine");
    AddTaskPoint(t, {47.5, 8.5}, L"Goal");
    t.name = L"Before";
    t.UpdateStatistics();
    // These values differ from the ones Fill stores, for instance 7 against 1001 for the pending
    // point, so a single field taken over from the bad file would show.
    t.currentPoint = 1;
    t.pendingPoint = 7;
    t.twoMinutesArmed = false;
    t.buttonText = L"kept";
    CActiveTask& kept = *new CActiveTask();
    // A copy made before loading serves as the yardstick, since the task itself is what might be
    // altered.
    kept.AssignFrom(t);
    EXPECT_FALSE(t.LoadState());
    EXPECT_TRUE(t.IsEqual(kept, true, -1));
    EXPECT_EQ(t.name, L"Before");
    EXPECT_EQ(t.currentPoint, 1);
    EXPECT_EQ(t.pendingPoint, 7);
    EXPECT_FALSE(t.twoMinutesArmed);
    EXPECT_EQ(t.buttonText, L"kept");
    EXPECT_EQ(t.typeText, kept.typeText);
    t.Release();
    kept.Release();
  }
  std::string GoodFile() {
    CActiveTask& t = *new CActiveTask();
    Fill(t);
    EXPECT_TRUE(t.SaveState(true));
    t.Release();
    return FileBytes();
  }
};

// The first point is intact and read before the damage is met, so the load has to hold back what
// it has already read until the whole file has proved good.
TEST_F(DamagedStateTest, SecondOfThreePointsDamaged) {
  std::string bytes = GoodFile();
  const std::u16string marker = u"SecondPoint";
  // Names are stored as 16-bit characters, so the search goes over raw bytes: 11 characters make a
  // needle of 22 bytes.
  const std::string needle(reinterpret_cast<const char*>(marker.data()), marker.size() * 2);
  const size_t at = bytes.find(needle);
  ASSERT_NE(at, std::string::npos);
  // Four bytes of 0x7F make a count of more than two billion characters, far beyond what the file
  // holds. The reader has to refuse it, not try to read that many.
  std::memset(&bytes[at - 4], 0x7F, 4);  // the name's character count
  ExpectUnchangedAfterLoading(bytes);
}

TEST_F(DamagedStateTest, TruncatedForeignAndOversizedFiles) {
  const std::string good = GoodFile();
  ExpectUnchangedAfterLoading(good.substr(0, good.size() / 2));
  std::string foreign = good;
  foreign[4] = '8';  // "8.45..." instead of "9.45..."
  ExpectUnchangedAfterLoading(foreign);
  // Replaces the file with one that holds a single integer and nothing after it.
  WriteFile([](CStateArchive& a) { a.WriteInt(101); });
  ExpectUnchangedAfterLoading(FileBytes());
}

TEST_F(TaskStateTest, RecoveryOffWritesNothingAndLoadsNothing) {
  m_live.Settings().system.recovery = false;
  CActiveTask& t = *new CActiveTask();
  Fill(t);
  // Success here means that there was nothing to do. With recovery off, a true result from
  // SaveState or LoadState does not tell that a file was written or read, and the task in memory
  // is left alone.
  EXPECT_TRUE(t.SaveState(true));
  EXPECT_FALSE(std::filesystem::exists(Host("mqv_task.rcv")));
  EXPECT_TRUE(t.LoadState());
  EXPECT_EQ(t.name, L"Gate day");
  EXPECT_EQ(t.GetCount(), 3);
  t.Release();
}

// A point the save cannot lock (each wait is a second) fails the save: the
// file keeps the last whole task, never one with an empty point.
TEST_F(TaskStateTest, APointThatStaysLockedKeepsTheLastWholeFile) {
  CActiveTask& t = *new CActiveTask();
  Fill(t);
  ASSERT_TRUE(t.SaveState(true));
  const std::string whole = FileBytes();
  // The changed name would alter the file, so equal bytes afterwards prove that the failed save
  // did not touch it.
  t.name = L"Changed";
  CTaskRunPoint* second = t.GetPoint(1, ITF_LOCK_NONE);
  ASSERT_EQ(second->Lock(ITF_LOCK_EXCLUSIVE), 1);
  EXPECT_FALSE(t.SaveState(true));
  second->Unlock(ITF_LOCK_EXCLUSIVE);
  second->Release();
  EXPECT_EQ(FileBytes(), whole);
  // Loading once more shows that the kept file is still a complete task, with the name of the
  // point that was locked.
  CActiveTask& loaded = *new CActiveTask();
  ASSERT_TRUE(loaded.LoadState());
  CTaskRunPoint* loadedSecond = loaded.GetPoint(1, ITF_LOCK_NONE);
  ASSERT_NE(loadedSecond, nullptr);
  EXPECT_EQ(loadedSecond->name, L"SecondPoint");
  loadedSecond->Release();
  t.Release();
  loaded.Release();
}

TEST_F(TaskStateTest, DeleteRemovesTheFile) {
  CActiveTask& t = *new CActiveTask();
  Fill(t);
  ASSERT_TRUE(t.SaveState(true));
  // Checked first, since otherwise the test would also pass if no file had ever been written.
  ASSERT_TRUE(std::filesystem::exists(Host("mqv_task.rcv")));
  EXPECT_TRUE(t.DeleteState());
  EXPECT_FALSE(std::filesystem::exists(Host("mqv_task.rcv")));
  t.Release();
}

}  // namespace
