#pragma once
// The system's lock and event objects over the platform primitives.
#include <cstdint>

#include "core/memory/PoolObject.h"
#include "platform/os/thread/sync.h"

// Common base so owners can delete either through one pointer.
class CSyncObj {
 public:
  virtual ~CSyncObj() = default;
};

// Re-entrant critical section; no time-out and no try-enter. Heap-created
// instances come from the pool's smallest size class.
class CCritSec : public CSyncObj, public CPoolObject<CCritSec> {
 public:
  CCritSec();
  ~CCritSec() override;
  CCritSec(const CCritSec&) = delete;
  CCritSec& operator=(const CCritSec&) = delete;

  void Enter() { m_cs.Enter(); }
  void Leave() { m_cs.Leave(); }
  bool IsInitialized() const { return m_initialized; }

 private:
  plat::CriticalSection m_cs;
  bool m_initialized = false;
};

// Scoped Enter/Leave of a CCritSec.
class CCritSecLock {
 public:
  explicit CCritSecLock(CCritSec& cs) : m_cs(cs) { m_cs.Enter(); }
  ~CCritSecLock() { m_cs.Leave(); }
  CCritSecLock(const CCritSecLock&) = delete;
  CCritSecLock& operator=(const CCritSecLock&) = delete;

 private:
  CCritSec& m_cs;
};

class CEventObj : public CSyncObj {
 public:
  // Names are accepted for the handheld's signature; events are process-local here.
  CEventObj(const wchar_t* name, bool initialState, bool manualReset);
  ~CEventObj() override;
  CEventObj(const CEventObj&) = delete;
  CEventObj& operator=(const CEventObj&) = delete;

  bool IsValid() const { return m_event != nullptr; }
  bool Set();
  bool Reset();
  bool Pulse();
  // plat::WAIT_OBJECT_0, plat::WAIT_TIMEOUT, or plat::WAIT_FAILED without an event.
  uint32_t Wait(uint32_t milliseconds);

 private:
  plat::Event* m_event;
};
