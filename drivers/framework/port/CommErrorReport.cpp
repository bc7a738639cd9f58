/*
 * Turns error bits into a log line, and folds repeats of the same bits into a count.
 */
#include "drivers/framework/port/CommErrorReport.h"

#include <cstdio>

#include "core/thread/TickCount.h"
#include "platform/os/thread/sync.h"

std::string CCommErrorReport::Check(uint32_t bits, int inQueue, int outQueue) {
  if (bits == 0) return {};
  // m_lastTick stays at the last line issued, so held repeats never extend the window.
  if (bits == m_lastBits && TicksSince(m_lastTick) <= commerr::kRepeatMs) {
    ++m_heldBack;
    return {};
  }
  char line[96];
  std::snprintf(line, sizeof line, "  cce: 0x%X, cnt: %d, in: %d, out: %d", bits, m_heldBack, inQueue, outQueue);
  m_heldBack = 0;
  m_lastBits = bits;
  m_lastTick = plat::GetTickCount();
  return line;
}
