/*
 * Passes bytes from the port's reading side to its takers through a ring buffer, with one
 * condition variable for both directions. Put and SetGone wake takers; Take wakes a reader that
 * WaitForRoom has marked as waiting.
 */
#include "drivers/framework/port/DrvReceiveQueue.h"

#include <algorithm>
#include <chrono>

#include "drivers/framework/port/DrvPort.h"

uint32_t CDrvReceiveQueue::WaitForRoom(uint32_t waitMs) {
  const auto room = [this] { return m_ring.GetMaxQueued() - m_ring.GetAvailable(); };
  std::unique_lock<std::mutex> lock(m_lock);
  m_full = room() <= 0;
  if (m_full) m_changed.wait_for(lock, std::chrono::milliseconds(waitMs), [&] { return room() > 0; });
  m_full = false;
  return static_cast<uint32_t>(std::max(0, room()));
}

bool CDrvReceiveQueue::Put(const uint8_t* bytes, uint32_t length) {
  // The bytes are stored before m_lock is taken, and the notify follows it, so a taker between its
  // check and its wait cannot miss them.
  const bool stored = m_ring.Write(bytes, static_cast<int32_t>(length));
  {
    std::lock_guard<std::mutex> lock(m_lock);
    m_gone = false;
    if (!stored) m_dropped = true;
  }
  m_changed.notify_all();
  return stored;
}

void CDrvReceiveQueue::SetGone(bool gone) {
  {
    std::lock_guard<std::mutex> lock(m_lock);
    if (m_gone == gone) return;
    m_gone = gone;
  }
  m_changed.notify_all();
}

int CDrvReceiveQueue::Take(void* out, uint32_t max, uint32_t* got, uint32_t timeoutMs) {
  *got = 0;
  std::unique_lock<std::mutex> lock(m_lock);
  // Reported before any bytes are handed over, and once: what is still queued comes with the next
  // call.
  if (m_dropped) {
    m_dropped = false;
    return kPortIoError;
  }
  const auto ready = [this] { return m_ring.GetAvailable() > 0 || m_gone || m_dropped; };
  if (!ready() && timeoutMs > 0) m_changed.wait_for(lock, std::chrono::milliseconds(timeoutMs), ready);
  int32_t count = 0;
  m_ring.Read(out, static_cast<int32_t>(max), &count);
  *got = static_cast<uint32_t>(count);
  if (count > 0 && m_full) m_changed.notify_all();
  // Queued bytes are handed out first; the error shows only when none are left.
  return count == 0 && m_gone ? kPortIoError : 0;
}

void CDrvReceiveQueue::Clear() {
  std::lock_guard<std::mutex> lock(m_lock);
  m_ring.Reset();
  m_gone = false;
  m_dropped = false;
}
