// The "Target" thread: each new fix from the Reader runs the traffic upkeep
// and then the added checks, once, on the thread's own copy of the fix.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <condition_variable>
#include <mutex>
#include <vector>

#include "flight/target/TargetThread.h"
#include "flight/traffic/RadarContainer.h"
#include "input/instrument/TrafficSink.h"
#include "tests/flight/support/fix_builder.h"

namespace {
struct Recorder : CTargetCheck {
  std::mutex lock;
  std::condition_variable changed;
  std::vector<double> times;
  std::vector<int> targets;
  CRadarContainer* traffic = nullptr;
  void OnTargetFix(const CGpsFix& fix) override {
    std::lock_guard<std::mutex> guard(lock);
    times.push_back(fix.time);
    targets.push_back(traffic ? traffic->GetCount() : -1);
    changed.notify_all();
  }
};

TEST(TargetThread, EachNewFixRunsTheChecksOnceAfterTheTrafficUpkeep) {
  CRadarContainer traffic;
  Recorder check;
  check.traffic = &traffic;
  CTargetThread thread(&traffic);
  thread.AddCheck(&check);
  EXPECT_FALSE(thread.RunOnce());
  traffic.UpdateTarget({L'G', L'N', "ABC123", 0, 100, 100, 0, 0, -16384, -16384, -16384, 1, false});
  thread.OnFix(mvtest::GoodFix(0));
  ASSERT_TRUE(thread.RunOnce());
  EXPECT_FALSE(thread.RunOnce());  // the same fix is not checked twice
  // 121 s later the target, never reported again, is gone before the check runs.
  thread.OnFix(mvtest::GoodFix(121));
  ASSERT_TRUE(thread.RunOnce());
  EXPECT_EQ(check.targets, (std::vector<int>{1, 0}));
}

// The map view hands its target in between fixes; the checks of the next
// pass read the newest one, and a pass without a new target keeps the last.
TEST(TargetThread, TheChecksReadTheTargetHandedInBeforeTheirFix) {
  struct TargetReader : CTargetCheck {
    const CTargetThread* thread = nullptr;
    std::vector<std::wstring> names;
    void OnTargetFix(const CGpsFix&) override { names.push_back(thread->GetWorkingTarget().name); }
  } check;
  CTargetThread thread(nullptr);
  check.thread = &thread;
  thread.AddCheck(&check);
  CTargetDataBase target;
  target.Unlock(ITF_LOCK_EXCLUSIVE);
  target.kind = kTargetCode;
  target.name = L"902Q";
  thread.SetTarget(target);
  EXPECT_FALSE(thread.RunOnce()) << "a target alone is no new fix";
  target.name = L"COR 14";
  target.kind = kTargetWaypoint;
  thread.SetTarget(target);
  thread.OnFix(mvtest::GoodFix(0));
  ASSERT_TRUE(thread.RunOnce());
  thread.OnFix(mvtest::GoodFix(1));
  ASSERT_TRUE(thread.RunOnce());
  EXPECT_EQ(check.names, (std::vector<std::wstring>{L"COR 14", L"COR 14"}));
  CTargetDataBase copy;
  copy.Unlock(ITF_LOCK_EXCLUSIVE);
  thread.CopyWorkingTarget(copy);
  EXPECT_EQ(copy.kind, kTargetWaypoint);
}

// A dialog asks for a refresh while the workers are paused for it: the
// thread answers (its checks renew what they hold) though it runs no fix.
TEST(TargetThread, ARefreshIsAnsweredWhilePausedForADialog) {
  struct Refreshes : Recorder {
    std::atomic<int> refreshes{0};
    void OnTargetRefresh(const CGpsFix&) override { ++refreshes; }
  } check;
  CTargetThread thread(nullptr);
  thread.AddCheck(&check);
  ASSERT_EQ(thread.Start(), 1);
  thread.Pause();
  thread.OnFix(mvtest::GoodFix(0));
  EXPECT_TRUE(thread.RequestRefresh());
  EXPECT_EQ(check.refreshes.load(), 1);
  EXPECT_TRUE(thread.RequestRefresh());
  EXPECT_EQ(check.refreshes.load(), 2) << "each request once";
  thread.Stop();
  std::lock_guard<std::mutex> guard(check.lock);
  EXPECT_TRUE(check.times.empty()) << "no fix checked while paused";
}

// The fix that came while the workers were paused (the receiver went quiet
// meanwhile) is checked once they go on, not dropped for good.
TEST(TargetThread, AFixThatCameWhilePausedIsCheckedAtTheResume) {
  Recorder check;
  CTargetThread thread(nullptr);
  thread.AddCheck(&check);
  ASSERT_EQ(thread.Start(), 1);
  thread.Pause();
  thread.OnFix(mvtest::GoodFix(7));
  thread.OnFixesEnd();
  // Two answered refreshes: a whole step has run since the fix came.
  ASSERT_TRUE(thread.RequestRefresh());
  ASSERT_TRUE(thread.RequestRefresh());
  {
    std::lock_guard<std::mutex> guard(check.lock);
    EXPECT_TRUE(check.times.empty()) << "no fix checked while paused";
  }
  thread.Resume();
  std::unique_lock<std::mutex> guard(check.lock);
  // A bound only for a fault: no further fix comes.
  EXPECT_TRUE(check.changed.wait_for(guard, std::chrono::seconds(60), [&] { return !check.times.empty(); }));
  EXPECT_EQ(check.times, std::vector<double>{mvtest::GoodFix(7).time});
  guard.unlock();
  thread.Stop();
}

// After a pass the next waits for a wake: a fix that came during the pass
// without one (a burst not yet at its batch or its end) is not checked at
// once, so that a fast replay runs one pass a batch however quick its checks.
TEST(TargetThread, APassWaitsForTheWakeOfItsFixes) {
  Recorder check;
  CTargetThread thread(nullptr);
  thread.AddCheck(&check);
  thread.OnFix(mvtest::GoodFix(0));
  thread.OnFixesEnd();
  thread.Step();
  ASSERT_EQ(check.times, std::vector<double>{mvtest::GoodFix(0).time});
  thread.OnFix(mvtest::GoodFix(1));
  thread.Wake();  // woken for something else: the sleep ends at once
  thread.Step();
  EXPECT_EQ(check.times.size(), 1u) << "no pass without the wake of its fixes";
  thread.OnFixesEnd();
  thread.Step();
  EXPECT_EQ(check.times, (std::vector<double>{mvtest::GoodFix(0).time, mvtest::GoodFix(1).time}));
}

TEST(TargetThread, TheRunningThreadTakesTheNewestFix) {
  CRadarContainer traffic;
  Recorder check;
  CTargetThread thread(&traffic);
  thread.AddCheck(&check);
  ASSERT_EQ(thread.Start(), 1);
  for (int s = 0; s < 50; ++s) thread.OnFix(mvtest::GoodFix(s));
  thread.OnFixesEnd();
  std::unique_lock<std::mutex> guard(check.lock);
  // Fixes that came while a check ran are skipped: the last one always runs.
  check.changed.wait(guard, [&] { return !check.times.empty() && check.times.back() == mvtest::GoodFix(49).time; });
  for (size_t i = 1; i < check.times.size(); ++i) EXPECT_LT(check.times[i - 1], check.times[i]);
  guard.unlock();
  thread.Stop();
}

// A check left work unfinished at the last fix (the airspace pass out of
// time) and no other fix comes: the thread lets it go on until it is done.
TEST(TargetThread, UnfinishedWorkGoesOnWithoutANewFix) {
  struct Unfinished : Recorder {
    int left = 0;  // the thread's alone once it runs
    bool OnTargetIdle() override {
      std::lock_guard<std::mutex> guard(lock);
      if (left == 0) return false;
      --left;
      changed.notify_all();
      return true;
    }
  } check;
  check.left = 3;
  CTargetThread thread(nullptr);
  thread.AddCheck(&check, CTargetThread::kAfterGear);
  ASSERT_EQ(thread.Start(), 1);
  thread.OnFix(mvtest::GoodFix(0));
  thread.OnFixesEnd();
  std::unique_lock<std::mutex> guard(check.lock);
  // A bound only for a fault: no further fix or wake comes.
  EXPECT_TRUE(check.changed.wait_for(guard, std::chrono::seconds(60), [&] { return check.left == 0; }));
  EXPECT_EQ(check.times.size(), 1u);
  guard.unlock();
  thread.Stop();
}

// A burst of fixes (a fast replay) wakes the thread once a batch and at its
// end, not once a fix: each wake of a sleeping thread is a switch of threads.
// A receiver's single fix still wakes it at once.
TEST(TargetThread, ABurstOfFixesWakesTheThreadOnceABatch) {
  CTargetThread thread(nullptr);
  for (int s = 0; s < 100; ++s) thread.OnFix(mvtest::GoodFix(s));
  EXPECT_EQ(thread.GetFixWakes(), uint64_t(100 / CTargetThread::kFixesPerWake));
  thread.OnFixesEnd();
  EXPECT_EQ(thread.GetFixWakes(), uint64_t(100 / CTargetThread::kFixesPerWake + 1)) << "the rest of the burst";
  thread.OnFixesEnd();
  EXPECT_EQ(thread.GetFixWakes(), uint64_t(100 / CTargetThread::kFixesPerWake + 1)) << "no fix, no wake";
  thread.OnFix(mvtest::GoodFix(100));
  thread.OnFixesEnd();
  EXPECT_EQ(thread.GetFixWakes(), uint64_t(100 / CTargetThread::kFixesPerWake + 2));
  EXPECT_EQ(thread.GetFixesReceived(), 101u);
}
}  // namespace

#include "waypoints/container/WpContainer.h"
#include "waypoints/container/WpGlobals.h"
#include "waypoints/point/WpItem.h"
#include "waypoints/select/NearestLandable.h"

namespace {
TEST(TargetThread, EachPassFindsTheNearestLandableOfTheProgramsWaypoints) {
  auto* field = new CWpItem();
  field->SetName(L"Field");
  field->style = kStyleGrassAirfield;
  field->latitude = 0.8 + 2000 / 6371000.0;
  field->longitude = 0.15;
  field->elevation = 400;
  field->Unlock(ITF_LOCK_EXCLUSIVE);
  GetWpContainer()->Add(field);
  field->Release();
  CTargetThread thread(nullptr);
  CGpsFix fix = mvtest::GoodFix(0);
  fix.reserveEnergyAltitude = 1500;
  thread.OnFix(fix);
  ASSERT_TRUE(thread.RunOnce());
  CWpItem* nearest = GetNearestLandable();
  ASSERT_NE(nearest, nullptr);
  EXPECT_EQ(nearest->GetName(), L"Field");
  nearest->Release();
  GetWpContainer()->RemoveAll();
  ResetNearestLandable(true);
}
}  // namespace

#include "tests/flight/support/posted_windows.h"

namespace {
// The windows the thread tells: each listed once, the last added told first,
// a destroyed one dropped at the next post and never asked again.
TEST(TargetThread, PostsReachEachListedWindowOnceAndForgetDestroyedOnes) {
  mvtest::PostedWindows windows;
  const plat::HWND view = mvtest::PostedWindows::Window(0x10), other = mvtest::PostedWindows::Window(0x20);
  windows.alive = {view, other};
  CTargetThread thread(nullptr);
  thread.AddWindow(view);
  thread.AddWindow(other);
  thread.AddWindow(view);  // listed once, now the last
  thread.PostToWindows(CTargetThread::kMsgThermalView, 0, 0);
  using Posts = std::vector<std::pair<plat::HWND, plat::UINT>>;
  EXPECT_EQ(windows.posts, (Posts{{view, 0x479}, {other, 0x479}}));
  windows.Destroy(other);
  windows.posts.clear();
  thread.PostToWindows(CTargetThread::kMsgThermalView, 0, 0);
  EXPECT_EQ(windows.posts, (Posts{{view, 0x479}}));
  // A new window may get the old handle: it is not listed.
  windows.alive.insert(other);
  windows.posts.clear();
  windows.asked.clear();
  thread.PostToWindows(CTargetThread::kMsgThermalView, 0, 0);
  EXPECT_EQ(windows.posts, (Posts{{view, 0x479}}));
  EXPECT_EQ(windows.asked, (std::vector<plat::HWND>{view}));
  thread.RemoveWindow(view);
  windows.posts.clear();
  thread.PostToWindows(CTargetThread::kMsgThermalView, 0, 0);
  EXPECT_TRUE(windows.posts.empty());
}
}  // namespace
