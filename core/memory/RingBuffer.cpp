/*
 * Moves bytes through a circular buffer: a write copies in at m_write, a read copies out at
 * m_read, and both end in SetPositions, which also refreshes the count read without the lock.
 * Equal positions mean empty, which is why one byte stays free. Write calls GetFree and Reserve
 * while it holds m_lock, so the same thread must be able to enter that lock again.
 */
#include "core/memory/RingBuffer.h"

#include <algorithm>
#include <cstring>

CRingBuffer::CRingBuffer(uint32_t flags, int32_t maxQueued)
    : CByteBuffer(flags), m_maxQueued(std::max(maxQueued, 1)) {}

int32_t CRingBuffer::Queued() const {
  const int32_t capacity = GetCapacity();
  // Adding the capacity keeps the dividend positive after a wrap: capacity 10, write 2, read 7
  // gives 5 queued. An unallocated buffer has capacity 0 and must not reach the modulo.
  return capacity ? (capacity + m_write - m_read) % capacity : 0;
}

void CRingBuffer::SetPositions(int32_t readPos, int32_t writePos) {
  m_read = readPos;
  m_write = writePos;
  m_queued.store(Queued(), std::memory_order_relaxed);
}

void CRingBuffer::CopyIn(const uint8_t* bytes, int32_t length) {
  const int32_t capacity = GetCapacity();
  // With capacity 10 and write position 8, 5 bytes go in as 2 at the end and 3 at the start.
  const int32_t first = std::min(length, capacity - m_write);
  std::memcpy(m_data + m_write, bytes, size_t(first));
  std::memcpy(m_data, bytes + first, size_t(length - first));
  SetPositions(m_read, (m_write + length) % capacity);
}

void CRingBuffer::CopyOut(uint8_t* out, int32_t length) {
  const int32_t capacity = GetCapacity();
  const int32_t first = std::min(length, capacity - m_read);
  std::memcpy(out, m_data + m_read, size_t(first));
  std::memcpy(out + first, m_data, size_t(length - first));
  SetPositions((m_read + length) % capacity, m_write);
}

bool CRingBuffer::Write(const void* bytes, int32_t length) {
  if (length < 0 || (length > 0 && !bytes)) return false;
  if (length == 0) return true;
  CCritSecLock lock(m_lock);
  // The sum is taken in 64 bits, as a length near INT32_MAX would overflow 32.
  if (int64_t(Queued()) + length > m_maxQueued) return false;
  int32_t free = GetFree();
  if (free < length) {
    const int64_t capacity = GetCapacity();
    // Doubling alone may fall short: with capacity 100 and 20 free, 150 bytes need 230 plus the
    // slack, not 200.
    int64_t target = std::max(2 * capacity, capacity + length - free + kSlack);
    // Never more than the bound needs: queued bytes plus the one free byte.
    target = std::min<int64_t>(target, int64_t(m_maxQueued) + 1);
    Reserve(int32_t(target), -1, -1);
    // Reserve keeps the old buffer when memory is short, so the room is measured again before
    // anything is copied.
    free = GetFree();
    if (free < length) return false;
  }
  CopyIn(static_cast<const uint8_t*>(bytes), length);
  return true;
}

bool CRingBuffer::Read(void* out, int32_t maximum, int32_t* count) {
  CCritSecLock lock(m_lock);
  const int32_t n = std::clamp(Queued(), 0, std::max(maximum, 0));
  if (n > 0) CopyOut(static_cast<uint8_t*>(out), n);
  if (count) *count = n;
  return true;
}

bool CRingBuffer::ReadLine(char* out, int32_t maximum, int32_t* count) {
  if (count) *count = 0;
  if (maximum <= 0) {
    if (out && maximum == 0) out[0] = 0;
    return false;
  }
  CCritSecLock lock(m_lock);
  out[0] = 0;
  const int32_t queued = Queued();
  const int32_t capacity = GetCapacity();
  for (int32_t i = 0; i < queued; ++i) {
    if (m_data[(m_read + i) % capacity] != '\n') continue;
    // A line longer than maximum comes out in parts: with maximum 4, "abcdef" and its line feed
    // give "abcd" first, and the rest stays queued for the next call.
    const int32_t n = std::min(i + 1, maximum);
    CopyOut(reinterpret_cast<uint8_t*>(out), n);
    out[n] = 0;
    if (count) *count = n;
    break;
  }
  return true;
}

int32_t CRingBuffer::GetAvailable() {
  CCritSecLock lock(m_lock);
  return Queued();
}

int32_t CRingBuffer::GetFree() {
  CCritSecLock lock(m_lock);
  const int32_t capacity = GetCapacity();
  return capacity ? (capacity + m_read - m_write - 1) % capacity : 0;
}

void CRingBuffer::Reset() {
  CCritSecLock lock(m_lock);
  SetPositions(0, 0);
}

uint8_t* CRingBuffer::Reserve(int32_t size, int32_t readPos, int32_t writePos) {
  CCritSecLock lock(m_lock);
  const int32_t capacity = GetCapacity();
  if (m_data && capacity >= size) return m_data;
  if (size < 0) return nullptr;
  if (readPos >= 0 && readPos < capacity) m_read = readPos;
  if (writePos >= 0 && writePos < capacity) m_write = writePos;
  const int32_t queued = Queued();
  if (queued == 0) {
    CByteBuffer::Reserve(size);
    SetPositions(0, 0);
    return m_data;
  }
  // The new buffer is had before the old one goes: when memory is short the
  // queued bytes stay where they are.
  Storage grown;
  if (!Allocate(RoundCapacity(size), GetFlags(), &grown)) return m_data;
  // CopyOut reads from the old storage, so it has to run before Adopt replaces it. It also unwraps
  // the bytes to start at offset 0, hence the positions 0 and queued.
  CopyOut(grown.data, queued);
  Adopt(grown);
  SetPositions(0, queued);
  return m_data;
}
