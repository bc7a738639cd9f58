/*
 * Wraps the platform's critical section and event. An event that could not be allocated makes each
 * later call on it report failure.
 */
#include "core/objects/SyncObj.h"

#include <new>

CCritSec::CCritSec() { m_initialized = true; }

CCritSec::~CCritSec() { m_initialized = false; }

// The platform event takes manualReset first, the reverse of the order here.
CEventObj::CEventObj(const wchar_t*, bool initialState, bool manualReset)
    : m_event(new (std::nothrow) plat::Event(manualReset, initialState)) {}

CEventObj::~CEventObj() {
  delete m_event;
  m_event = nullptr;
}

bool CEventObj::Set() {
  if (!m_event) return false;
  m_event->Set();
  return true;
}

bool CEventObj::Reset() {
  if (!m_event) return false;
  m_event->Reset();
  return true;
}

bool CEventObj::Pulse() {
  if (!m_event) return false;
  m_event->Pulse();
  return true;
}

uint32_t CEventObj::Wait(uint32_t milliseconds) {
  return m_event ? m_event->Wait(milliseconds) : plat::WAIT_FAILED;
}
