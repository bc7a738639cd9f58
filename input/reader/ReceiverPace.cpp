/*
 * Keeps the last two fix intervals and turns the shorter into the silence still taken as normal.
 */
#include "input/reader/ReceiverPace.h"

#include <algorithm>

#include "core/thread/TickCount.h"

namespace {
constexpr uint32_t kLongestPaceMs = 30000;
}  // namespace

void CReceiverPace::OnFix(uint32_t tick) {
  if (m_hasLast) {
    m_older = m_newer;
    // The floor of 1 keeps two fixes in one tick from reading as 0, which means not known.
    m_newer = std::max<uint32_t>(1, std::min(TickDiff(m_last, tick), kLongestPaceMs));
  }
  m_last = tick;
  m_hasLast = true;
}

uint32_t CReceiverPace::QuietLimit(uint32_t leastMs) const {
  // Intervals of 10000 and 30000 ms give a pace of 10000, so a leastMs of 5000 yields 20000.
  const uint32_t pace = m_older ? std::min(m_older, m_newer) : m_newer;
  return std::max(leastMs, 2 * pace);
}
