// What the frame's 100 ms beat and the start reach, each job seen by its effect.
#include <gtest/gtest.h>

#include <atomic>

#include "core/thread/ActivityStamp.h"
#include "core/thread/WorkerThread.h"
#include "platform/os/thread/sync.h"
#include "platform/os/thread/tick_offset.h"
#include "programs/mventora/application/VtxApp.h"
#include "programs/mventora/timer/FrameTimerJobs.h"

namespace {

// A below-normal thread stuck in its first step.
class CStuckTarget : public CWorkerThread {
 public:
  CStuckTarget() : CWorkerThread(L"Target", 0, 4) {}
  ~CStuckTarget() override {
    // Step waits on m_release without limit, so it is set before Stop, which could otherwise wait
    // for a step that never ends.
    m_release.Set();
    Stop();
  }
  void Step() override {
    m_inStep.Set();
    m_release.Wait(plat::INFINITE);
  }
  plat::Event m_inStep{true, false};
  plat::Event m_release{true, false};
};

// Puts the process-wide offset back even when an ASSERT leaves the test early.
struct TickOffsetBack {
  ~TickOffsetBack() { plat::SetTickOffset(0); }
};

TEST(FrameTimerJobs, TheBeatRaisesATargetThreadStuckOverTenSeconds) {
  TickOffsetBack back;
  const struct {
    uint32_t stuckMs;
    // A lower number is a higher priority: 2 s short of the limit the thread keeps its 4, 1 s past
    // it the beat makes it 3.
    int priority;
  } cases[] = {{kTargetWatchdogMs - 2000, 4}, {kTargetWatchdogMs + 1000, 3}};
  for (const auto& c : cases) {
    plat::SetTickOffset(0);
    CStuckTarget target;
    target.Start();
    // The step must have begun before the clock jumps, or the jump would not count as time spent
    // in it.
    ASSERT_EQ(target.m_inStep.Wait(plat::INFINITE), plat::WAIT_OBJECT_0);
    GetApp().SetWorker(CVtxApp::Worker::kTarget, &target);
    plat::SetTickOffset(c.stuckMs);
    RunFrameTimerJobsFirst();
    // The target dies with this pass of the loop, so the app must not keep its pointer.
    GetApp().SetWorker(CVtxApp::Worker::kTarget, nullptr);
    EXPECT_EQ(target.GetPriority(), c.priority) << c.stuckMs << " ms in its step";
  }
  RunFrameTimerJobsFirst();  // without the thread: nothing to watch
}

TEST(FrameTimerJobs, TheStartStampsTheActivityOfTheFirstSeconds) {
  TickOffsetBack back;
  EXPECT_FALSE(IsActivityStampRecent());
  RunAfterThreadsStarted();
  EXPECT_TRUE(IsActivityStampRecent());
  // The clock jumps 20 s instead of the test waiting for the stamp to age.
  plat::SetTickOffset(20000);
  EXPECT_FALSE(IsActivityStampRecent());
}

}  // namespace
