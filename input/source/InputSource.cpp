/*
 * Gives the sources their common open state, progress and default clock.
 */
#include "input/source/InputSource.h"

#include "platform/os/thread/sync.h"

CInputSource::CInputSource() = default;
CInputSource::~CInputSource() = default;

void CInputSource::Open(bool firstOpen) {
  // Close is virtual, so a derived source drops its old state first; the owner is then told before
  // m_opened becomes true.
  Close();
  if (m_owner) m_owner->OnSourceOpened(this);
  m_opened = true;
  m_progress = 100;
}

void CInputSource::Close() {
  m_opened = false;
  m_progress = 0;
}

int CInputSource::Process() {
  m_values.SetCurrentTick(GetClock());
  return 0;
}

uint32_t CInputSource::GetClock() const { return plat::GetTickCount(); }

int CInputSource::GetReplayState(int& first, int& last, bool& paused) {
  first = last = -1;
  paused = false;
  return -1;
}
