/*
 * Defer parks the newest update behind one timer, TakeDue hands it out, and OnFrame restarts the
 * measured pace.
 */
#include "mapscreen/view/FramePace.h"

#include "core/thread/TickCount.h"
#include "platform/os/thread/sync.h"
#include "platform/ui/message/message_queue.h"

bool CFramePace::Defer(plat::HWND window, plat::WPARAM update) {
  if (m_paceMs == 0 || !window || !m_frameDrawn) return false;
  const uint32_t since = TicksSince(m_lastFrameTick);
  if (since >= m_paceMs) return false;
  m_update = update;
  // With a pace of 100 ms and 30 ms gone, the timer runs 70 ms; later fixes replace the update
  // without restarting it.
  if (!m_waiting) plat::SetTimer(window, kTimerId, m_paceMs - since);
  m_waiting = true;
  return true;
}

void CFramePace::OnFrame() {
  m_lastFrameTick = plat::GetTickCount();
  m_frameDrawn = true;
}

bool CFramePace::TakeDue(plat::HWND window, plat::WPARAM& update) {
  plat::KillTimer(window, kTimerId);
  if (!m_waiting) return false;
  m_waiting = false;
  update = m_update;
  return true;
}
