#pragma once
// The receive queue of a port with a "Serial" reader: the reader thread puts
// what the line brings, the protocol takes it, waiting until bytes come, the
// time is up or the reader finds the line gone. Bound as the main program's
// port queue; a full queue makes the reader wait for room rather than drop
// bytes (a flight with a hole is worse than a slow one). Bytes that could not
// be stored are never passed on with a hole in them: the next take says so.
//
// Shared state: the bytes under the ring's own lock; the gone and overflow
// flags under m_lock, which a taker waits on.
#include <condition_variable>
#include <cstdint>
#include <mutex>

#include "core/memory/RingBuffer.h"

class CDrvReceiveQueue {
 public:
  explicit CDrvReceiveQueue(int32_t maxQueued = CRingBuffer::kDefaultMaxQueued) : m_ring(0, maxQueued) {}

  // The reader's side: the bytes it may read now, waiting up to waitMs for a
  // taker to make room when there is none.
  uint32_t WaitForRoom(uint32_t waitMs);
  // False when the bytes could not be stored (they are dropped).
  bool Put(const uint8_t* bytes, uint32_t length);
  // The line answers an error (hung up) or answers again.
  void SetGone(bool gone);

  // 0 with what came (got may be 0 after timeoutMs); negative when the queue
  // is empty and the line is gone, or once after bytes were dropped.
  int Take(void* out, uint32_t max, uint32_t* got, uint32_t timeoutMs);
  // Drops what is queued and the flags: a reopened line starts afresh.
  void Clear();

 private:
  CRingBuffer m_ring;
  std::mutex m_lock;
  std::condition_variable m_changed;
  bool m_gone = false;
  bool m_dropped = false;
  bool m_full = false;  // the reader waits for room
};
