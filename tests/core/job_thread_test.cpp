#include "core/thread/JobThread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

#include "core/thread/LogFile.h"
#include "platform/os/thread/sync.h"
#include "tests/support/temp_device_root.h"

namespace {

class CCountingJob : public CThreadJob {
 public:
  explicit CCountingJob(std::atomic<int>* destroyed = nullptr) : m_destroyed(destroyed) {}
  ~CCountingJob() override {
    if (m_destroyed) ++*m_destroyed;
  }
  void Run() override {
    ++m_runs;
    m_ran.Set();
  }
  std::atomic<int> m_runs{0};
  plat::Event m_ran{true, false};
  std::atomic<int>* m_destroyed;
};

// Works until asked to stop, as a long background load does.
class CLongJob : public CThreadJob {
 public:
  void Run() override {
    m_started.Set();
    while (!IsStopRequested()) plat::Sleep(1);
    if (CJobThread* thread = m_thread.load()) m_priorityWhenStopped = thread->GetPriority();
  }
  std::atomic<CJobThread*> m_thread{nullptr};
  plat::Event m_started{true, false};
  int m_priorityWhenStopped = -1;
};

}  // namespace

TEST(JobThread, RunsItsJobOnceBelowNormal) {
  CCountingJob job;
  CJobThread thread(L"DevicesBackgroundInit", &job, false);
  ASSERT_EQ(job.m_ran.Wait(plat::INFINITE), plat::WAIT_OBJECT_0);
  thread.Stop();
  WaitForJobThreads();
  EXPECT_EQ(job.m_runs.load(), 1);
  EXPECT_TRUE(job.IsDone());
  EXPECT_TRUE(thread.IsFinished());
  EXPECT_FALSE(job.IsStopRequested()) << "a job already done is not asked to stop";
}

TEST(JobThread, DeletesTheJobItOwns) {
  std::atomic<int> destroyed{0};
  {
    CJobThread owning(L"RadarBackgroundLoad", new CCountingJob(&destroyed), true);
    CCountingJob kept(&destroyed);
    CJobThread borrowing(L"DevicesBackgroundInit", &kept, false);
  }
  // The owned job by its thread, the borrowed one by its own scope.
  EXPECT_EQ(destroyed.load(), 2);
}

TEST(JobThread, WaitForJobThreadsAsksRunningJobsToStopAndRaisesThem) {
  CLongJob job;
  CJobThread thread(L"RadarBackgroundLoad", &job, false);
  job.m_thread = &thread;
  ASSERT_EQ(job.m_started.Wait(plat::INFINITE), plat::WAIT_OBJECT_0);
  WaitForJobThreads();
  EXPECT_TRUE(job.IsStopRequested());
  EXPECT_TRUE(job.IsDone());
  EXPECT_EQ(job.m_priorityWhenStopped, 3);
}

TEST(JobThread, DestroyedWhileItsJobRunsStopsTheJobFirst) {
  CLongJob borrowed;
  {
    CJobThread thread(L"DevicesBackgroundInit", &borrowed, false);
    ASSERT_EQ(borrowed.m_started.Wait(plat::INFINITE), plat::WAIT_OBJECT_0);
  }
  EXPECT_TRUE(borrowed.IsDone());
  // An owned job is deleted only after its thread has left Run (the sanitizer
  // build reports a use after free otherwise).
  auto* owned = new CLongJob;
  CJobThread* thread = new CJobThread(L"RadarBackgroundLoad", owned, true);
  ASSERT_EQ(owned->m_started.Wait(plat::INFINITE), plat::WAIT_OBJECT_0);
  delete thread;
}

// A job stuck in a library call hears no stop request (a driver library's
// load on a starved machine).
// Its events and count outlive it: a job freed under its running thread is seen.
class CDeafJob : public CThreadJob {
 public:
  ~CDeafJob() override { ++Destroyed(); }
  static std::atomic<int>& Destroyed() {
    static std::atomic<int> destroyed{0};
    return destroyed;
  }
  void Run() override {
    Started().Set();
    Release().Wait(plat::INFINITE);
  }
  static plat::Event& Started() {
    static plat::Event started(true, false);
    return started;
  }
  static plat::Event& Release() {
    static plat::Event release(true, false);
    return release;
  }
};

class JobThreadHang : public mvtest::TempDeviceRoot {};

// The owner gives up after the stop limit: the thread and the job it owns stay
// for the process, so the job's end touches nothing freed (ASan would tell).
TEST_F(JobThreadHang, AnOwnerKeepsAJobThreadItsStopLeftRunningWithItsJob) {
  InitLogFilePath(L"\\TMP\\VTXLOG.TXT");
  auto* job = new CDeafJob;
  auto thread = std::make_unique<CJobThread>(L"DevicesBackgroundInit", job, true);
  ASSERT_EQ(CDeafJob::Started().Wait(plat::INFINITE), plat::WAIT_OBJECT_0);
  StopAndFreeJobThread(thread);
  EXPECT_EQ(thread, nullptr);
  ASSERT_EQ(CDeafJob::Destroyed().load(), 0) << "the job was freed while its thread ran it";
  EXPECT_TRUE(job->IsStopRequested());
  EXPECT_FALSE(job->IsDone());
  CDeafJob::Release().Set();
  for (int i = 0; i < 3000 && !job->IsDone(); ++i) plat::Sleep(10);
  EXPECT_TRUE(job->IsDone());
  EXPECT_EQ(CDeafJob::Destroyed().load(), 0);
}

TEST(JobThread, ListChangesWhileShutdownWalksIt) {
  std::atomic<bool> creatorsDone{false};
  std::vector<std::thread> creators;
  for (int t = 0; t < 4; ++t) {
    creators.emplace_back([] {
      for (int i = 0; i < 25; ++i) {
        auto job = std::make_unique<CLongJob>();
        CJobThread thread(L"Job", job.get(), false);
        job->m_started.Wait(plat::INFINITE);
        // Half are stopped by shutdown's walk, half by their own end.
        if (i % 2 == 0) WaitForJobThreads();
      }
    });
  }
  std::thread walker([&] {
    while (!creatorsDone.load()) WaitForJobThreads();
  });
  for (auto& creator : creators) creator.join();
  creatorsDone.store(true);
  walker.join();
}
