/*
 * Implements events, interlocked operations, the millisecond tick and sleeping. An event keeps its
 * state under one mutex, and waiters leave either through the signalled flag or through tokens
 * handed out by a pulse. The interlocked functions are sequentially consistent compiler atomics. A
 * tick reading is a base, live or frozen, plus an adjustable offset.
 */
#include "platform/os/thread/sync.h"
#include "platform/os/thread/tick_file.h"
#include "platform/os/thread/tick_offset.h"

#include <atomic>
#include <chrono>
#include <thread>

namespace plat {

Event::Event(bool manualReset, bool initialState) : m_manual(manualReset), m_signalled(initialState) {}

void Event::Set() {
  std::lock_guard lock(m_mutex);
  // Setting an event that is already signalled adds nothing: an auto-reset event remembers one
  // Set, not a count.
  m_signalled = true;
  if (m_manual)
    m_cond.notify_all();
  else
    m_cond.notify_one();
}

void Event::Reset() {
  std::lock_guard lock(m_mutex);
  m_signalled = false;
}

void Event::Pulse() {
  std::lock_guard lock(m_mutex);
  // With nobody waiting a pulse is lost, unlike Set.
  if (m_waiters > 0) {
    ++m_pulses;
    m_pulseTokens = m_manual ? m_waiters : 1;
    // Everyone is woken even for auto-reset; those who find no token left go back to waiting.
    m_cond.notify_all();
  }
  m_signalled = false;
}

uint32_t Event::Wait(uint32_t milliseconds) {
  std::unique_lock lock(m_mutex);
  // A thread that arrives after a pulse starts from the newer count, so it cannot take a token
  // meant for earlier waiters.
  const uint64_t pulsesAtStart = m_pulses;
  auto ready = [&] { return m_signalled || (m_pulses != pulsesAtStart && m_pulseTokens > 0); };
  ++m_waiters;
  bool got;
  // INFINITE needs its own branch, as it would otherwise count as a time-out of 4294967295 ms.
  if (milliseconds == INFINITE) {
    m_cond.wait(lock, ready);
    got = true;
  } else {
    got = m_cond.wait_for(lock, std::chrono::milliseconds(milliseconds), ready);
  }
  --m_waiters;
  if (!got) return WAIT_TIMEOUT;
  // The flag goes before the tokens. An auto-reset event is cleared here by the waiter it
  // releases, still under the lock, so no second waiter gets through.
  if (m_signalled) {
    if (!m_manual) m_signalled = false;
  } else {
    --m_pulseTokens;
  }
  return WAIT_OBJECT_0;
}

int32_t InterlockedIncrement(volatile int32_t* v) { return __atomic_add_fetch(v, 1, __ATOMIC_SEQ_CST); }
int32_t InterlockedDecrement(volatile int32_t* v) { return __atomic_sub_fetch(v, 1, __ATOMIC_SEQ_CST); }
uint32_t InterlockedIncrement(volatile uint32_t* v) { return __atomic_add_fetch(v, 1u, __ATOMIC_SEQ_CST); }
uint32_t InterlockedDecrement(volatile uint32_t* v) { return __atomic_sub_fetch(v, 1u, __ATOMIC_SEQ_CST); }
int32_t InterlockedExchange(volatile int32_t* t, int32_t v) { return __atomic_exchange_n(t, v, __ATOMIC_SEQ_CST); }
uint32_t InterlockedExchange(volatile uint32_t* t, uint32_t v) { return __atomic_exchange_n(t, v, __ATOMIC_SEQ_CST); }
// Returns the value before the addition, whereas increment and decrement return the new one.
int32_t InterlockedExchangeAdd(volatile int32_t* v, int32_t add) { return __atomic_fetch_add(v, add, __ATOMIC_SEQ_CST); }

template <typename T>
static T CompareExchange(volatile T* dest, T exchange, T comparand) {
  T expected = comparand;
  // On a mismatch the builtin writes the value found into expected; on success expected already
  // equals it, so returning it is right both ways.
  __atomic_compare_exchange_n(dest, &expected, exchange, false, __ATOMIC_SEQ_CST, __ATOMIC_SEQ_CST);
  return expected;
}
int32_t InterlockedCompareExchange(volatile int32_t* d, int32_t e, int32_t c) { return CompareExchange(d, e, c); }
uint32_t InterlockedCompareExchange(volatile uint32_t* d, uint32_t e, uint32_t c) { return CompareExchange(d, e, c); }

static std::atomic<uint32_t> g_tickOffset{0};
static std::atomic<bool> g_ticksFrozen{false};
static std::atomic<uint32_t> g_frozenTick{0};

static uint32_t SteadyTicks() {
  // A shared counter, where there is one, takes the place of this process's steady clock.
  if (const std::atomic<uint32_t>* shared = TickFile()) return shared->load(std::memory_order_acquire);
  using namespace std::chrono;
  return static_cast<uint32_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

uint32_t GetTickCount() {
  const uint32_t base = g_ticksFrozen.load() ? g_frozenTick.load() : SteadyTicks();
  // Unsigned, so the sum wraps: base 100 with offset 0xFFFFFFF0 reads 84.
  return base + g_tickOffset.load(std::memory_order_relaxed);
}

void SetTickOffset(uint32_t offset) { g_tickOffset.store(offset, std::memory_order_relaxed); }

uint32_t GetTickOffset() { return g_tickOffset.load(std::memory_order_relaxed); }

void FreezeTicks(bool frozen) {
  // The reading is stored before the flag, so a thread that sees the flag set finds this reading
  // and not an older one.
  if (frozen) g_frozenTick = SteadyTicks();
  g_ticksFrozen = frozen;
}

void Sleep(uint32_t milliseconds) {
  if (milliseconds == 0)
    std::this_thread::yield();
  else
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

}  // namespace plat
