/*
 * Counts the fixes whose quality is above kLastFix and stamps their tick, from which the silence
 * is worked out on demand.
 */
#include "input/reader/ReceiverWatch.h"

#include "core/thread/TickCount.h"
#include "input/fix/GpsFix.h"
#include "platform/os/thread/sync.h"

CReceiverWatch::CReceiverWatch() : m_lastTick(plat::GetTickCount()) {}

void CReceiverWatch::OnFix(const CGpsFix& fix) {
  if (fix.quality <= fix::kLastFix) return;
  ++m_fixes;
  m_lastTick = plat::GetTickCount();
}

uint32_t CReceiverWatch::GetSilentMs() const { return TicksSince(m_lastTick.load()); }
