/*
 * Keeps one hold record for the whole process behind a mutex. The setters change it under the lock
 * and wake the waiters, which then test the same predicate again.
 */
#include "programs/mventora/SampleHold.h"

#include <condition_variable>
#include <mutex>

namespace {
struct SSampleHoldState {
  std::mutex lock;
  std::condition_variable changed;
  bool held = false;
  bool ended = false;
  uint64_t from = 0;  // the first second that waits
};

SSampleHoldState& SampleHoldState() {
  static SSampleHoldState hold;
  return hold;
}

// The caller holds the lock. With from at 100, second 99 passes and second 100 waits.
bool SampleHeldLocked(const SSampleHoldState& hold, uint64_t second) { return hold.held && !hold.ended && second >= hold.from; }
}  // namespace

void HoldSampleAt(uint64_t second) {
  SSampleHoldState& hold = SampleHoldState();
  {
    std::lock_guard<std::mutex> guard(hold.lock);
    hold.held = true;
    hold.from = second;
  }
  // A feed held before an earlier second goes on to the new one.
  hold.changed.notify_all();
}

void ReleaseSample() {
  SSampleHoldState& hold = SampleHoldState();
  {
    std::lock_guard<std::mutex> guard(hold.lock);
    // from keeps its old value, which counts for nothing while held is false.
    hold.held = false;
  }
  hold.changed.notify_all();
}

bool SampleHeldAt(uint64_t second) {
  SSampleHoldState& hold = SampleHoldState();
  std::lock_guard<std::mutex> guard(hold.lock);
  return SampleHeldLocked(hold, second);
}

void WaitWhileSampleHeld(uint64_t second) {
  SSampleHoldState& hold = SampleHoldState();
  std::unique_lock<std::mutex> guard(hold.lock);
  // Tested before the first sleep and after each wake, so a spurious wake lets nothing through.
  hold.changed.wait(guard, [&] { return !SampleHeldLocked(hold, second); });
}

void EndSampleHolds() {
  SSampleHoldState& hold = SampleHoldState();
  {
    std::lock_guard<std::mutex> guard(hold.lock);
    // Nothing sets this back, so a later HoldSampleAt holds nothing.
    hold.ended = true;
  }
  hold.changed.notify_all();
}
