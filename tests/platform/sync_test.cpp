/*
 * Checks the lock, the events, the interlocked operations and the tick count. A wait of 0 ms reads
 * an event's state without blocking, though on an auto-reset event it also uses up the signal.
 * Other threads are started where the result depends on who holds, waits or counts.
 */
#include "platform/os/thread/sync.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

using namespace plat;

TEST(CriticalSection, IsReentrantAndExcludesOtherThreads) {
  CriticalSection cs;
  cs.Enter();
  cs.Enter();
  // Starts as true, so false can only come from a failed TryEnter. The try needs another thread,
  // since the owner may enter again.
  std::atomic<bool> otherGot{true};
  std::thread t([&] { otherGot = cs.TryEnter(); });
  t.join();
  EXPECT_FALSE(otherGot);
  cs.Leave();
  cs.Leave();
  std::thread t2([&] {
    otherGot = cs.TryEnter();
    if (otherGot) cs.Leave();
  });
  t2.join();
  EXPECT_TRUE(otherGot);
}

TEST(Event, AutoResetReleasesOneWaitPerSet) {
  // The first argument chooses manual reset, the second the starting state: this event resets
  // itself and starts signalled.
  Event ev(false, true);
  EXPECT_EQ(ev.Wait(0), WAIT_OBJECT_0);
  EXPECT_EQ(ev.Wait(0), WAIT_TIMEOUT);
  ev.Set();
  EXPECT_EQ(ev.Wait(0), WAIT_OBJECT_0);
  EXPECT_EQ(ev.Wait(0), WAIT_TIMEOUT);
}

TEST(Event, ManualResetStaysSignalledUntilReset) {
  Event ev(true, false);
  EXPECT_EQ(ev.Wait(0), WAIT_TIMEOUT);
  ev.Set();
  EXPECT_EQ(ev.Wait(0), WAIT_OBJECT_0);
  EXPECT_EQ(ev.Wait(0), WAIT_OBJECT_0);
  ev.Reset();
  EXPECT_EQ(ev.Wait(0), WAIT_TIMEOUT);
}

TEST(Event, TimedWaitTimesOutAfterAboutTheTime) {
  Event ev(false, false);
  uint32_t start = GetTickCount();
  EXPECT_EQ(ev.Wait(50), WAIT_TIMEOUT);
  // Five milliseconds of slack allow for coarse ticks; there is no upper limit, as a busy machine
  // may wake late.
  EXPECT_GE(GetTickCount() - start, 45u);
}

TEST(Event, SetWakesAWaiterOnAnotherThread) {
  Event ev(false, false);
  std::atomic<uint32_t> result{WAIT_FAILED};
  std::thread t([&] { result = ev.Wait(INFINITE); });
  // May run before the thread reaches Wait; the event then stays signalled until that wait takes
  // it.
  ev.Set();
  t.join();
  EXPECT_EQ(result, WAIT_OBJECT_0);
}

TEST(Event, PulseWithoutWaitersLeavesItReset) {
  Event manual(true, true);
  manual.Pulse();
  EXPECT_EQ(manual.Wait(0), WAIT_TIMEOUT);
}

TEST(Event, ManualPulseReleasesEveryCurrentWaiter) {
  Event ev(true, false);
  constexpr int kWaiters = 4;
  std::atomic<int> released{0};
  std::atomic<int> waiting{0};
  std::vector<std::thread> threads;
  for (int i = 0; i < kWaiters; ++i)
    threads.emplace_back([&] {
      ++waiting;
      // The time limit turns a missed pulse into a failed check instead of a join that hangs.
      if (ev.Wait(5000) == WAIT_OBJECT_0) ++released;
    });
  // Pulse only once every thread is inside Wait (a later arrival would miss it).
  while (waiting < kWaiters) Sleep(1);
  // A thread counts itself before it enters Wait, so the last one gets time to arrive there.
  Sleep(20);
  ev.Pulse();
  for (auto& t : threads) t.join();
  EXPECT_EQ(released, kWaiters);
  EXPECT_EQ(ev.Wait(0), WAIT_TIMEOUT);
}

TEST(Interlocked, CompareExchangeStoresOnlyOnMatch) {
  volatile uint32_t word = 0;
  // The old value comes back whether or not 5 was stored; a result equal to the third argument
  // means it was.
  EXPECT_EQ(InterlockedCompareExchange(&word, 5u, 1u), 0u);
  EXPECT_EQ(word, 0u);
  EXPECT_EQ(InterlockedCompareExchange(&word, 5u, 0u), 0u);
  EXPECT_EQ(word, 5u);
}

TEST(Interlocked, IncrementsFromManyThreadsAreNotLost) {
  volatile int32_t counter = 0;
  std::vector<std::thread> threads;
  for (int i = 0; i < 4; ++i)
    threads.emplace_back([&] {
      for (int k = 0; k < 10000; ++k) InterlockedIncrement(&counter);
    });
  for (auto& t : threads) t.join();
  EXPECT_EQ(counter, 40000);
}

TEST(Tick, WrapsAt32BitsAndDifferencesStayRight) {
  // Put the count shortly before the wrap; a busy machine may take long
  // between the readings, so try again until it lands there.
  uint32_t before = 0;
  for (int attempt = 0; attempt < 100 && before <= 0xFFFFFF00u; ++attempt) {
    SetTickOffset(0);
    const uint32_t base = GetTickCount();
    // The count then reads about 0xFFFFFF9B. If over 100 ms pass before the next reading, it has
    // wrapped to a small number and the loop tries again.
    SetTickOffset(0xFFFFFFFFu - base - 100);  // 100 ms before the wrap
    before = GetTickCount();
  }
  ASSERT_GT(before, 0xFFFFFF00u);
  uint32_t after = before;
  while (after >= before) {  // until it has wrapped
    Sleep(5);
    after = GetTickCount();
  }
  SetTickOffset(0);
  // Elapsed time is the unsigned difference across the wrap.
  EXPECT_GE(static_cast<uint32_t>(after - before), 1u);
  // Fewer than 0x100 ticks were left before the wrap, and a minute is allowed for a slow machine.
  // From 0xFFFFFF9B to 3 the difference is 104.
  EXPECT_LT(static_cast<uint32_t>(after - before), 0x100u + 60000u);
}
