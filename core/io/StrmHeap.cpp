/*
 * Holds a stream's content in one malloc block, where position never exceeds size and size never
 * exceeds capacity. Write, Seek and SetSize enlarge the block through GrowFor, which may move it,
 * so a pointer from GetBuffer or GetHandle must be fetched again after any of them.
 */
#include "core/io/StrmHeap.h"

#include <cstdlib>
#include <cstring>

#include "core/io/StrmMem.h"

CStrmHeap::CStrmHeap() {
  m_data = static_cast<uint8_t*>(malloc(kFirstBlock));
  if (m_data) m_capacity = kFirstBlock;
}

CStrmHeap::~CStrmHeap() { free(m_data); }

bool CStrmHeap::GrowFor(uint64_t needed) {
  if (needed <= m_capacity) return true;
  if (needed > UINT32_MAX) return false;
  uint64_t doubled = uint64_t(m_capacity) * 2;
  // From a capacity of 4000, a need of 4001 gives 8000 and a need of 10000 gives exactly 10000.
  // The 64-bit arithmetic lets the cap below work without wrapping.
  uint64_t capacity = doubled > needed ? doubled : needed;
  if (capacity > UINT32_MAX) capacity = UINT32_MAX;
  // The result goes into its own variable because a failed realloc leaves the old block valid, and
  // m_data must still own it.
  auto* grown = static_cast<uint8_t*>(realloc(m_data, static_cast<size_t>(capacity)));
  if (!grown) return false;
  m_data = grown;
  m_capacity = static_cast<uint32_t>(capacity);
  return true;
}

uint32_t CStrmHeap::Read(void* buffer, uint32_t length, uint32_t* count) {
  return ReadFromBlock(m_data, m_size, m_position, buffer, length, count);
}

uint32_t CStrmHeap::Write(const void* buffer, uint32_t length, uint32_t* count) {
  if (count) *count = 0;
  if (length == 0) return STRM_OK;
  if (!m_data || !GrowFor(uint64_t(m_position) + length)) return STRM_NO_MEMORY;
  memcpy(m_data + m_position, buffer, length);
  m_position += length;
  if (m_position > m_size) m_size = m_position;
  if (count) *count = length;
  return STRM_OK;
}

uint32_t CStrmHeap::Seek(int32_t offset, int origin, uint32_t* newPosition) {
  int64_t target;
  if (!ResolveSeek(m_position, m_size, offset, origin, target)) return STRM_INVALID;
  if (target > m_size) {
    if (!m_data || !GrowFor(static_cast<uint64_t>(target))) return STRM_NO_MEMORY;
    m_size = static_cast<uint32_t>(target);
  }
  m_position = static_cast<uint32_t>(target);
  if (newPosition) *newPosition = m_position;
  return STRM_OK;
}

uint32_t CStrmHeap::SetSize(uint32_t size) {
  if (size > m_size && (!m_data || !GrowFor(size))) return STRM_NO_MEMORY;
  m_size = size;
  if (m_position > size) m_position = size;
  // A capacity of 16000 set to size 300 falls back to 4000, which still holds all the content. If
  // realloc fails, the larger block simply stays in use.
  if (size < kFirstBlock && m_capacity != kFirstBlock) {
    auto* block = static_cast<uint8_t*>(realloc(m_data, kFirstBlock));
    if (block) {
      m_data = block;
      m_capacity = kFirstBlock;
    }
  }
  return STRM_OK;
}

uint32_t CStrmHeap::GetBuffer(uint8_t** data, uint32_t* size) {
  if (!data) return STRM_INVALID;
  *data = m_data;
  if (size) *size = m_data ? m_size : 0;
  return m_data ? STRM_OK : STRM_IO_ERROR;
}
