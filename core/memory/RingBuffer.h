#pragma once
// Circular byte queue over a byte buffer, guarded by its own lock: one thread
// writes (a port's reader), another reads. One byte of the capacity always stays
// free. It grows by doubling as far as its bound; beyond the bound a write is
// refused whole, so a stalled reader cannot make it eat all memory.
#include <atomic>
#include <cstdint>

#include "core/memory/ByteBuffer.h"
#include "core/objects/SyncObj.h"

class CRingBuffer : public CByteBuffer {
 public:
  // The receive queue of a serial port holds this much.
  static constexpr int32_t kDefaultMaxQueued = 50000;

  explicit CRingBuffer(uint32_t flags = 0, int32_t maxQueued = kDefaultMaxQueued);
  ~CRingBuffer() override = default;

  // True when every byte was queued; false, with nothing queued, when the bytes
  // would exceed the bound or the buffer could not grow.
  bool Write(const void* bytes, int32_t length);
  // Moves min(maximum, queued) bytes out.
  bool Read(void* out, int32_t maximum, int32_t* count);
  // Moves the bytes up to and including the first line feed, at most maximum of
  // them, and a zero byte after them (out holds maximum + 1 bytes); count 0 and
  // an empty text while no line feed is queued. False only for a maximum of 0.
  bool ReadLine(char* out, int32_t maximum, int32_t* count);

  int32_t GetAvailable();
  // Without the lock: a hint for a reader deciding how soon to come back.
  int32_t GetAvailableUnlocked() const { return m_queued.load(std::memory_order_relaxed); }
  int32_t GetFree();
  int32_t GetMaxQueued() const { return m_maxQueued; }
  void Reset();

  // Grows to at least size, keeping the queued bytes in order; positions that are
  // not negative (and lie inside the buffer) are taken first.
  uint8_t* Reserve(int32_t size, int32_t readPos, int32_t writePos);
  uint8_t* Reserve(int32_t size) override { return Reserve(size, -1, -1); }

  void Lock() { m_lock.Enter(); }
  void Unlock() { m_lock.Leave(); }

 private:
  int32_t Queued() const;
  void CopyIn(const uint8_t* bytes, int32_t length);
  void CopyOut(uint8_t* out, int32_t length);
  void SetPositions(int32_t readPos, int32_t writePos);

  CCritSec m_lock;
  int32_t m_read = 0;
  int32_t m_write = 0;
  std::atomic<int32_t> m_queued{0};
  const int32_t m_maxQueued;
};
