// The job slot between the pages and the worker: a new job never overtakes a
// running one, and a cancel waits with the messages still handled.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "drivers/host/jobs/DevJobSlot.h"
#include "drivers/host/jobs/DevJobs.h"
#include "tests/input/support/tick_control.h"

namespace {

TEST(DevJobSlot, TheSameJobAndTextStartOnce) {
  CDevJobSlot slot;
  EXPECT_TRUE(slot.Start(kJobFlightList, L""));
  // Nothing runs it here: a second start must not need a cancel.
  EXPECT_TRUE(slot.Start(kJobFlightList, L"", [] { FAIL() << "no wait for the same job"; }));
  EXPECT_EQ(slot.Take().number, kJobFlightList);
}

TEST(DevJobSlot, ANewJobWaitsForTheRunningOneToSeeTheCancel) {
  CDevJobSlot slot;
  slot.Start(kJobFlight, L"flid=1");
  std::atomic<bool> inCall{true};
  // The worker inside a library call: it sees the cancel the way the progress
  // callback does and ends its job.
  std::thread worker([&] {
    const int running = slot.Take().number;
    while (slot.GetJob() != kJobCancel) std::this_thread::yield();
    inCall = false;
    slot.Finish(running, kJobIdle);
  });
  int pumped = 0;
  EXPECT_TRUE(slot.Start(kJobFlightList, L"", [&] { ++pumped; }));
  worker.join();
  EXPECT_FALSE(inCall);
  const CDevJobSlot::SJob now = slot.Take();
  EXPECT_EQ(now.number, kJobFlightList);
  EXPECT_EQ(now.request, L"");
}

// The limit is counted on the program's tick, which each handled message
// moves by a second here: a long pump must not stretch it.
TEST(DevJobSlot, ACancelThatIsNeverAnsweredEndsAtItsLimitWithTheMessagesHandled) {
  CDevJobSlot slot;
  slot.Start(kJobFlight, L"flid=1");
  int pumped = 0;
  EXPECT_FALSE(slot.Cancel([&] {
    ++pumped;
    mvtest::AdvanceTicks(1000);
  }));
  EXPECT_GE(pumped, static_cast<int>(CDevJobSlot::kCancelLimitMs / 1000) - 1);
  EXPECT_LE(pumped, static_cast<int>(CDevJobSlot::kCancelLimitMs / 1000) + 1);
  EXPECT_EQ(slot.GetJob(), kJobCancel);
  slot.AnswerCancel();
  EXPECT_EQ(slot.GetJob(), kJobIdle);
}

TEST(DevJobSlot, AJobTheUiSetDuringACallIsNotOverwritten) {
  CDevJobSlot slot;
  slot.Start(kJobOpen, L"intf=COM1:");
  // The open ends while the page has meanwhile asked for the list (after a
  // cancel the worker answered).
  slot.AnswerCancel();
  std::thread worker([&] {
    while (slot.GetJob() != kJobCancel) std::this_thread::yield();
    slot.AnswerCancel();
  });
  slot.Start(kJobFlightList, L"");
  worker.join();
  EXPECT_FALSE(slot.Finish(kJobOpen, kJobKeepAlive));
  EXPECT_EQ(slot.GetJob(), kJobFlightList);
}

// The page handles a message while it waits for a cancel, and that message
// starts a job of its own (an old open's end asks for the list): the worker
// takes it, and it is cancelled before the page's job goes in.
TEST(DevJobSlot, AJobStartedWhileACancelWaitsIsCancelledInItsTurn) {
  CDevJobSlot slot;
  slot.Start(kJobOpen, L"intf=AUTO");
  std::atomic<bool> handled{false}, listCancelled{false};
  std::thread worker([&] {
    // The open sees its cancel once the page has handled the message.
    while (slot.GetJob() != kJobCancel || !handled) std::this_thread::yield();
    slot.AnswerCancel();
    // The list is taken as soon as it is set, and runs until it is cancelled (or overwritten).
    int job = kJobIdle;
    while ((job = slot.GetJob()) == kJobIdle) std::this_thread::yield();
    while ((job = slot.GetJob()) == kJobFlightList) std::this_thread::yield();
    if (job == kJobCancel) listCancelled = slot.Finish(kJobFlightList, kJobIdle);
  });
  slot.Start(kJobOpen, L"intf=COM5:", [&] {
    if (!handled.exchange(true)) slot.Start(kJobFlightList, L"");
  });
  worker.join();
  EXPECT_TRUE(listCancelled);
  const CDevJobSlot::SJob now = slot.Take();
  EXPECT_EQ(now.number, kJobOpen);
  EXPECT_EQ(now.request, L"intf=COM5:");
}

}  // namespace
