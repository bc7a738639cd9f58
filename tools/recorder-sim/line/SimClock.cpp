/*
 * Sleeps in 5 ms steps until the tick has advanced enough; unsigned subtraction stays right when
 * it wraps.
 */
#include "tools/recorder-sim/line/SimClock.h"

#include <chrono>
#include <thread>

#include "platform/os/thread/sync.h"

void SimWaitTicks(uint32_t ms) {
  const uint32_t start = plat::GetTickCount();
  while (plat::GetTickCount() - start < ms) std::this_thread::sleep_for(std::chrono::milliseconds(5));
}
