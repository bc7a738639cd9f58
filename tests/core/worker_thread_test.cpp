#include "core/thread/WorkerThread.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "core/thread/LogFile.h"
#include "platform/os/thread/sync.h"
#include "platform/os/thread/thread.h"
#include "tests/support/temp_device_root.h"

namespace {

uint32_t MsSince(uint32_t start) { return plat::GetTickCount() - start; }

// Records the order of its operations and steps a given number of times.
class CRecordingWorker : public CWorkerThread {
 public:
  CRecordingWorker(int steps, bool initResult = true, int priority = 3)
      : CWorkerThread(L"Recorder", 42, priority), m_steps(steps), m_initResult(initResult) {}
  ~CRecordingWorker() override { Stop(); }

  bool Init(uint32_t parameter) override {
    Add("I" + std::to_string(parameter));
    m_priorityInInit = GetPriority();
    m_niceInInit = plat::CurrentThreadNice();
    return m_initResult;
  }
  void Step() override {
    Add("S");
    if (--m_steps == 0) SetRun(false);
  }
  int Exit() override {
    Add("E");
    m_exited.Set();
    return 7;
  }
  std::string Order() {
    std::lock_guard lock(m_mutex);
    return m_order;
  }

  int m_priorityInInit = -1;
  int m_niceInInit = 0;
  plat::Event m_exited{true, false};

 private:
  void Add(const std::string& what) {
    std::lock_guard lock(m_mutex);
    m_order += what;
  }
  std::mutex m_mutex;
  std::string m_order;
  int m_steps;
  const bool m_initResult;
};

int ProcessNice() {
  errno = 0;
  int nice = getpriority(PRIO_PROCESS, 0);
  return errno == 0 ? nice : 0;
}

}  // namespace

TEST(WorkerThread, RunsInitThenStepsThenExit) {
  CRecordingWorker worker(3);
  EXPECT_EQ(worker.Start(), 1);
  ASSERT_EQ(worker.m_exited.Wait(plat::INFINITE), plat::WAIT_OBJECT_0);
  worker.Stop();  // returns once the thread has ended
  EXPECT_EQ(worker.Order(), "I42SSSE");
  EXPECT_TRUE(worker.IsFinished());
  EXPECT_FALSE(worker.IsRunning());
  EXPECT_EQ(worker.GetExitCode(), 7);
  EXPECT_EQ(worker.GetParameter(), 42u);
  EXPECT_EQ(worker.Start(), 0);
}

TEST(WorkerThread, RefusedInitFinishesAtOnceWithoutExit) {
  CRecordingWorker worker(3, false);
  worker.Start();
  const uint32_t start = plat::GetTickCount();
  worker.Stop();
  EXPECT_LT(MsSince(start), CWorkerThread::kStopLimitMs);
  EXPECT_EQ(worker.Order(), "I42");
  EXPECT_TRUE(worker.IsFinished());
  EXPECT_EQ(worker.GetExitCode(), 0);
}

TEST(WorkerThread, BaseStepRunsExactlyOnce) {
  struct COneStep : CWorkerThread {
    COneStep() : CWorkerThread(L"One", 0, 3) {}
    ~COneStep() override { Stop(); }
    void Step() override {
      ++m_steps;
      CWorkerThread::Step();
    }
    int Exit() override {
      m_exited.Set();
      return CWorkerThread::Exit();
    }
    std::atomic<int> m_steps{0};
    plat::Event m_exited{true, false};
  } worker;
  worker.Start();
  ASSERT_EQ(worker.m_exited.Wait(plat::INFINITE), plat::WAIT_OBJECT_0);
  worker.Stop();
  EXPECT_EQ(worker.m_steps.load(), 1);
  EXPECT_EQ(worker.GetExitCode(), 0);
  EXPECT_TRUE(worker.IsFinished());
}

TEST(WorkerThread, StopBeforeStartDoesNothing) {
  CRecordingWorker worker(1);
  worker.Stop();
  EXPECT_EQ(worker.Order(), "");
  EXPECT_FALSE(worker.IsFinished());
}

TEST(WorkerThread, StartsAtItsPriorityAndReportsNormalWhenFinished) {
  for (int priority : {2, 3, 4}) {
    CRecordingWorker worker(1, true, priority);
    EXPECT_EQ(worker.GetPriority(), 3) << "no thread yet";
    worker.Start();
    worker.Stop();
    EXPECT_EQ(worker.m_priorityInInit, priority);
    if (priority > 3) {
      EXPECT_EQ(worker.m_niceInInit, std::min(19, ProcessNice() + plat::NiceOffsetForPriority(priority)));
    }
    EXPECT_EQ(worker.GetPriority(), 3) << priority;
  }
}

namespace {

// A step that stays in SleepWhileRunning until the thread is stopped.
class CSleepingWorker : public CWorkerThread {
 public:
  explicit CSleepingWorker(bool sleepInInit) : CWorkerThread(L"Sleeper", 0, 3), m_sleepInInit(sleepInInit) {}
  ~CSleepingWorker() override { Stop(); }
  bool Init(uint32_t) override {
    if (m_sleepInInit) Sleep();
    return true;
  }
  void Step() override {
    ++m_steps;
    Sleep();
  }
  void Sleep() {
    m_sleeping.Set();
    SleepWhileRunning(this, 600000);
  }
  plat::Event m_sleeping{true, false};
  std::atomic<int> m_steps{0};
  const bool m_sleepInInit;
};

}  // namespace

TEST(WorkerThread, SleepWhileRunningWakesAtOnceOnStop) {
  for (bool inInit : {false, true}) {
    CSleepingWorker worker(inInit);
    worker.Start();
    ASSERT_EQ(worker.m_sleeping.Wait(plat::INFINITE), plat::WAIT_OBJECT_0);
    const uint32_t start = plat::GetTickCount();
    worker.Stop();
    EXPECT_LT(MsSince(start), 1000u) << inInit;
    EXPECT_TRUE(worker.IsFinished());
    // A stop during Init keeps the loop from starting.
    EXPECT_EQ(worker.m_steps.load(), inInit ? 0 : 1);
  }
}

TEST(WorkerThread, SleepWhileRunningOfAStoppedThreadReturnsAtOnce) {
  CRecordingWorker worker(1);
  worker.Start();
  worker.Stop();
  const uint32_t start = plat::GetTickCount();
  SleepWhileRunning(&worker, 600000);
  SleepWhileRunning(&worker, 0);
  EXPECT_LT(MsSince(start), 1000u);
}

namespace {

// Its step blocks until released; a watchdog test's "long step".
class CBlockingWorker : public CWorkerThread {
 public:
  CBlockingWorker(int priority, bool canBoost) : CWorkerThread(L"Hang", 0, priority), m_canBoost(canBoost) {}
  ~CBlockingWorker() override {
    SetRun(false);
    m_release.Set();
    Stop();
  }
  void Step() override {
    if (m_steps++ == 1) m_secondStep.Set();
    m_inStep.Set();
    m_release.Wait(plat::INFINITE);
  }
  bool CanBoost() override { return m_canBoost; }
  plat::Event m_inStep{true, false};
  plat::Event m_release{false, false};  // one step per release
  plat::Event m_secondStep{true, false};
  std::atomic<int> m_steps{0};
  const bool m_canBoost;
};

struct TickOffsetReset {
  ~TickOffsetReset() { plat::SetTickOffset(0); }
};

}  // namespace

TEST(WorkerThread, HoldWaitsForTheStepInProgressThenKeepsStepsOutUntilRelease) {
  CBlockingWorker worker(3, true);
  worker.Start();
  ASSERT_EQ(worker.m_inStep.Wait(plat::INFINITE), plat::WAIT_OBJECT_0);
  // The first step cannot end yet, so no hold may be granted.
  EXPECT_FALSE(worker.HoldSteps(20));
  worker.m_release.Set();
  ASSERT_TRUE(worker.HoldSteps(60000));
  EXPECT_EQ(worker.m_steps.load(), 1);
  worker.ReleaseSteps();
  ASSERT_EQ(worker.m_secondStep.Wait(plat::INFINITE), plat::WAIT_OBJECT_0);
}

TEST(WorkerThread, AHeldThreadStillStopsAndAThreadWithoutStepsIsHeldAtOnce) {
  {
    CBlockingWorker worker(3, true);
    worker.Start();
    ASSERT_EQ(worker.m_inStep.Wait(plat::INFINITE), plat::WAIT_OBJECT_0);
    // Asked while the step runs: asked after it, the next step (which blocks) may begin first.
    EXPECT_FALSE(worker.HoldSteps(0));
    worker.m_release.Set();
    ASSERT_TRUE(worker.HoldSteps(60000));
    worker.Stop();
    EXPECT_FALSE(worker.IsAbandoned());
    EXPECT_TRUE(worker.IsFinished());
  }
  CRecordingWorker notStarted(1);
  EXPECT_TRUE(notStarted.HoldSteps(60000));
  CRecordingWorker refused(1, false);
  refused.Start();
  EXPECT_TRUE(refused.HoldSteps(60000));
}

TEST(WorkerThread, WatchdogRaisesALongStepOfABelowNormalThread) {
  // A long limit keeps a slow machine's own delay small against the ticks moved.
  constexpr uint32_t kLimit = 60000;
  const struct {
    int priority;
    bool canBoost;
    uint32_t elapsed;
    int expected;
  } cases[] = {
      {4, true, kLimit - 5000, 4},   // within the limit
      {4, true, kLimit + 1000, 3},   // over it: raised to normal
      {4, false, kLimit + 1000, 4},  // the thread refuses
      {3, true, kLimit + 1000, 3},   // normal or above: left alone
      {2, true, kLimit + 1000, 2},
  };
  TickOffsetReset reset;
  for (const auto& c : cases) {
    plat::SetTickOffset(0);
    CBlockingWorker worker(c.priority, c.canBoost);
    worker.Start();
    ASSERT_EQ(worker.m_inStep.Wait(plat::INFINITE), plat::WAIT_OBJECT_0);
    plat::SetTickOffset(c.elapsed);
    worker.Watchdog(kLimit);
    EXPECT_EQ(worker.GetPriority(), c.expected) << c.priority << " " << c.elapsed << " " << c.canBoost;
  }
}

TEST(WorkerThread, WatchdogRaisesAgainAfterTwiceTheLimitAndTheStepEndRestores) {
  TickOffsetReset reset;
  CBlockingWorker worker(4, true);
  worker.Start();
  ASSERT_EQ(worker.m_inStep.Wait(plat::INFINITE), plat::WAIT_OBJECT_0);
  constexpr uint32_t kLimit = 60000;
  plat::SetTickOffset(kLimit + 1000);
  worker.Watchdog(kLimit);
  ASSERT_EQ(worker.GetPriority(), 3);
  worker.SetPriority(4);  // dropped back while still boosted
  plat::SetTickOffset(2 * kLimit - 5000);
  worker.Watchdog(kLimit);
  EXPECT_EQ(worker.GetPriority(), 4) << "within twice the limit";
  plat::SetTickOffset(2 * kLimit + 1000);
  worker.Watchdog(kLimit);
  EXPECT_EQ(worker.GetPriority(), 3);
  // The step ends: the configured priority comes back before the next step.
  worker.m_inStep.Reset();
  worker.m_release.Set();
  ASSERT_EQ(worker.m_secondStep.Wait(plat::INFINITE), plat::WAIT_OBJECT_0);
  EXPECT_EQ(worker.GetPriority(), 4);
}

class WorkerThreadHang : public mvtest::TempDeviceRoot {};

TEST_F(WorkerThreadHang, StopGivesUpAfterTheLimitAndLogsTheThread) {
  InitLogFilePath(L"\\TMP\\VTXLOG.TXT");
  CBlockingWorker worker(3, true);
  worker.Start();
  ASSERT_EQ(worker.m_inStep.Wait(plat::INFINITE), plat::WAIT_OBJECT_0);
  const uint32_t start = plat::GetTickCount();
  worker.Stop();
  const uint32_t waited = MsSince(start);
  EXPECT_GE(waited, CWorkerThread::kStopLimitMs - 100);
  EXPECT_LT(waited, CWorkerThread::kStopLimitMs + 2000);
  EXPECT_FALSE(worker.IsFinished());
  EXPECT_NE(ReadHostFile("TMP/VTXLOG1.TXT").find(": Thread Hang did not stop within 5000 ms; left running\r\n"),
            std::string::npos);
  // Released later, the thread ends by itself and the object goes normally.
}

// The map thread is stopped at the program's end in the middle of a long
// drawing step: its owner keeps the object the step goes on using.
TEST_F(WorkerThreadHang, AnOwnerKeepsAWorkerItsStopLeftRunning) {
  InitLogFilePath(L"\\TMP\\VTXLOG.TXT");
  static plat::Event inStep(true, false);
  static plat::Event release(true, false);
  struct CDrawing : CWorkerThread {
    CDrawing() : CWorkerThread(L"Drawing", 0, 3) {}
    void Step() override {
      inStep.Set();
      release.Wait(plat::INFINITE);
      layers.assign(64, 1);
      SetRun(false);
    }
    std::vector<int> layers;
  };
  auto worker = std::make_unique<CDrawing>();
  const CDrawing* drawing = worker.get();
  worker->Start();
  ASSERT_EQ(inStep.Wait(plat::INFINITE), plat::WAIT_OBJECT_0);
  StopAndFreeWorker(worker);
  EXPECT_EQ(worker, nullptr);
  release.Set();
  for (int i = 0; i < 3000 && !drawing->IsFinished(); ++i) plat::Sleep(10);
  EXPECT_TRUE(drawing->IsFinished());
  EXPECT_EQ(drawing->layers.size(), 64u);
}

// Threads of this process, from the kernel's list.
// The calling thread's id in /proc/self/task.
std::string OwnThreadId() { return std::to_string(syscall(SYS_gettid)); }
bool ThreadLives(const std::string& id) { return std::filesystem::exists("/proc/self/task/" + id); }

// Ending the process would take a host program down with a driver library:
// the hang is reported, the thread left detached, and when its step returns
// at last it ends without touching the freed object (ASan would tell).
TEST_F(WorkerThreadHang, DestroyingAStillHungThreadReportsAndDetachesIt) {
  InitLogFilePath(L"\\TMP\\VTXLOG.TXT");
  pid_t pid = fork();
  if (pid == 0) {
    static plat::Event inStep(true, false);
    static plat::Event release(true, false);
    static std::string stuck;
    struct CHung : CWorkerThread {
      CHung() : CWorkerThread(L"Stuck", 0, 3) {}
      ~CHung() override { Stop(); }
      void Step() override {
        stuck = OwnThreadId();
        inStep.Set();
        release.Wait(plat::INFINITE);
      }
    };
    auto* hung = new CHung();
    hung->Start();
    inStep.Wait(plat::INFINITE);
    delete hung;
    release.Set();
    // The detached thread ends by itself (its own id, not a count: a
    // sanitizer may start threads of its own in the child).
    for (int i = 0; i < 3000 && ThreadLives(stuck); ++i) plat::Sleep(10);
    _exit(ThreadLives(stuck) ? 3 : 0);
  }
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_NE(ReadHostFile("TMP/VTXLOG1.TXT").find("Thread Stuck did not stop within 5000 ms; left running"),
            std::string::npos);
}

TEST(WorkerThread, SuspendHoldsTheStepsOnceTheCurrentEndsAndStartLetsThemGoOn) {
  CBlockingWorker worker(3, true);
  worker.Start();
  ASSERT_EQ(worker.m_inStep.Wait(plat::INFINITE), plat::WAIT_OBJECT_0);
  // Each step is let go until the hold is had: however the threads are
  // scheduled, the hold comes at the end of some step.
  std::atomic<bool> held{false};
  std::thread releaser([&] {
    while (!held.load()) {
      worker.m_release.Set();
      std::this_thread::yield();
    }
  });
  const int suspended = worker.Suspend();
  held = true;
  releaser.join();
  ASSERT_EQ(suspended, 0);
  const int steps = worker.m_steps.load();
  worker.m_inStep.Reset();
  worker.m_release.Set();  // a step may begin only once let go
  EXPECT_EQ(worker.m_steps.load(), steps);
  EXPECT_EQ(worker.Start(), 0);
  EXPECT_EQ(worker.m_inStep.Wait(60000), plat::WAIT_OBJECT_0) << "Start let the suspended thread go on";
  EXPECT_GT(worker.m_steps.load(), steps);

  CRecordingWorker notStarted(1);
  EXPECT_EQ(notStarted.Suspend(), 0);
}
