#include "app/frame/FrameSchedule.h"

void CFrameSchedule::Start(uint32_t now) { m_next = now + m_period; }

uint32_t CFrameSchedule::Due(uint32_t now) {
  // Before the next end the difference wraps to a huge value.
  const uint32_t late = now - m_next;
  if (late >= 0x80000000u) return 0;
  const uint32_t periods = late / m_period + 1;
  m_next += periods * m_period;
  return periods < m_maxCatchUp ? periods : m_maxCatchUp;
}

plat::RECT FullScreenFrameRect(const plat::RECT& workArea, bool showTaskBar) {
  return plat::RECT{workArea.left, showTaskBar ? workArea.top : 0, workArea.right, workArea.bottom};
}
