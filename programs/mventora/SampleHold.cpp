#include "programs/mventora/SampleHold.h"

#include <condition_variable>
#include <mutex>

namespace {
struct SSampleHold {
  std::mutex lock;
  std::condition_variable changed;
  bool held = false;
  bool ended = false;
  uint64_t from = 0;  // the first second that waits
};

SSampleHold& Hold() {
  static SSampleHold hold;
  return hold;
}

bool HeldLocked(const SSampleHold& hold, uint64_t second) { return hold.held && !hold.ended && second >= hold.from; }
}  // namespace

void HoldSampleAt(uint64_t second) {
  SSampleHold& hold = Hold();
  {
    std::lock_guard<std::mutex> guard(hold.lock);
    hold.held = true;
    hold.from = second;
  }
  // A feed held before an earlier second goes on to the new one.
  hold.changed.notify_all();
}

void ReleaseSample() {
  SSampleHold& hold = Hold();
  {
    std::lock_guard<std::mutex> guard(hold.lock);
    hold.held = false;
  }
  hold.changed.notify_all();
}

bool SampleHeldAt(uint64_t second) {
  SSampleHold& hold = Hold();
  std::lock_guard<std::mutex> guard(hold.lock);
  return HeldLocked(hold, second);
}

void WaitWhileSampleHeld(uint64_t second) {
  SSampleHold& hold = Hold();
  std::unique_lock<std::mutex> guard(hold.lock);
  hold.changed.wait(guard, [&] { return !HeldLocked(hold, second); });
}

void EndSampleHolds() {
  SSampleHold& hold = Hold();
  {
    std::lock_guard<std::mutex> guard(hold.lock);
    hold.ended = true;
  }
  hold.changed.notify_all();
}
