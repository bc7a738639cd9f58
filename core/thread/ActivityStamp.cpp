/*
 * Holds one atomic tick that only the first mark sets and that the first query to find it too old
 * clears.
 */
#include "core/thread/ActivityStamp.h"

#include <atomic>
#include <cstdint>

#include "core/thread/TickCount.h"
#include "platform/os/thread/sync.h"

namespace {
constexpr uint32_t kRecentMs = 20000;
std::atomic<uint32_t> g_stamp{0};  // 0 = not set
}  // namespace

void MarkActivityStamp() {
  const uint32_t now = plat::GetTickCount();
  uint32_t expected = 0;
  // A tick of 0 is stored as 1, since 0 means not set.
  g_stamp.compare_exchange_strong(expected, now == 0 ? 1 : now);
}

bool IsActivityStampRecent() {
  uint32_t stamp = g_stamp.load();
  if (stamp == 0) return false;
  if (TicksSince(stamp) < kRecentMs) return true;
  // Clears only the stamp judged old, so one set meanwhile stays.
  g_stamp.compare_exchange_strong(stamp, 0);
  return false;
}
