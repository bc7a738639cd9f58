#pragma once
// Synchronisation primitives of the handheld, on Linux: re-entrant critical
// sections, events with timed waits, interlocked counters, the millisecond tick.
#include <condition_variable>
#include <cstdint>
#include <mutex>

namespace plat {

inline constexpr uint32_t INFINITE = 0xFFFFFFFFu;
inline constexpr uint32_t WAIT_OBJECT_0 = 0;
inline constexpr uint32_t WAIT_TIMEOUT = 258;
inline constexpr uint32_t WAIT_FAILED = 0xFFFFFFFFu;

// Re-entrant for its owning thread; no time-out.
class CriticalSection {
 public:
  void Enter() { m_mutex.lock(); }
  void Leave() { m_mutex.unlock(); }
  bool TryEnter() { return m_mutex.try_lock(); }

 private:
  std::recursive_mutex m_mutex;
};

// Auto-reset (one waiter released per Set) or manual-reset event.
class Event {
 public:
  Event(bool manualReset, bool initialState);
  void Set();
  void Reset();
  // Releases the waiters present now (one for auto-reset) and leaves the event reset.
  void Pulse();
  // WAIT_OBJECT_0 when signalled, WAIT_TIMEOUT when the time ran out.
  uint32_t Wait(uint32_t milliseconds);
  bool IsManualReset() const { return m_manual; }

 private:
  std::mutex m_mutex;
  std::condition_variable m_cond;
  const bool m_manual;
  bool m_signalled;
  uint64_t m_pulses = 0;      // pulses issued
  uint32_t m_waiters = 0;
  uint32_t m_pulseTokens = 0; // auto-reset pulse: waiters still allowed through
};

// Interlocked operations on plain words, as the handheld offered them.
int32_t InterlockedIncrement(volatile int32_t* value);
int32_t InterlockedDecrement(volatile int32_t* value);
int32_t InterlockedExchange(volatile int32_t* target, int32_t value);
// Stores exchange when *dest equals comparand; returns the value found.
int32_t InterlockedCompareExchange(volatile int32_t* dest, int32_t exchange, int32_t comparand);
uint32_t InterlockedCompareExchange(volatile uint32_t* dest, uint32_t exchange, uint32_t comparand);
uint32_t InterlockedIncrement(volatile uint32_t* value);
uint32_t InterlockedDecrement(volatile uint32_t* value);
uint32_t InterlockedExchange(volatile uint32_t* target, uint32_t value);
int32_t InterlockedExchangeAdd(volatile int32_t* value, int32_t add);

// Milliseconds since an arbitrary start, 32 bits, wrapping after about 49.7 days
// as the handheld's counter does.
uint32_t GetTickCount();
// Tests move the tick close to its wrap; the offset is added to every reading.
void SetTickOffset(uint32_t offset);
// Tests that need exact intervals: while frozen the counter stands still at
// the reading it had (plus the offset), so only SetTickOffset moves it.
void FreezeTicks(bool frozen);

void Sleep(uint32_t milliseconds);

}  // namespace plat
