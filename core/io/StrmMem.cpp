/*
 * Reads from a block that the caller must keep alive, and supplies the bounds checks for reads and
 * seeks that the heap stream uses too. Write copies nothing: it makes the given buffer the new
 * content and returns to position 0.
 */
#include "core/io/StrmMem.h"

#include <cstring>

uint32_t ReadFromBlock(const uint8_t* data, uint32_t size, uint32_t& position, void* buffer, uint32_t length,
                       uint32_t* count) {
  if (count) *count = 0;
  if (!data || position >= size) return STRM_END;
  if (length == 0) return STRM_OK;
  // With size 10 and position 8, a read of 5 returns 2 bytes and STRM_OK, and only the next read
  // reports STRM_END, so callers must look at the count.
  uint32_t n = size - position < length ? size - position : length;
  memcpy(buffer, data + position, n);
  position += n;
  if (count) *count = n;
  return STRM_OK;
}

bool ResolveSeek(int64_t current, int64_t size, int32_t offset, int origin, int64_t& result) {
  // The sums are in 64 bits, so position 5 with offset -10 gives -5 and is refused instead of
  // wrapping.
  switch (origin) {
    case STRM_BEGIN: result = offset; break;
    case STRM_CURRENT: result = current + offset; break;
    case STRM_END_POS: result = size + offset; break;
    default: return false;
  }
  return result >= 0 && result <= UINT32_MAX;
}

void CStrmMem::SetBuffer(const void* data, uint32_t size) {
  m_data = static_cast<const uint8_t*>(data);
  m_size = size;
  m_position = 0;
}

uint32_t CStrmMem::Read(void* buffer, uint32_t length, uint32_t* count) {
  return ReadFromBlock(m_data, m_size, m_position, buffer, length, count);
}

uint32_t CStrmMem::Write(const void* buffer, uint32_t length, uint32_t* count) {
  SetBuffer(buffer, length);
  if (count) *count = length;
  return STRM_OK;
}

uint32_t CStrmMem::Seek(int32_t offset, int origin, uint32_t* newPosition) {
  int64_t target;
  // The end itself is a valid target but nothing beyond it, because the caller's block cannot
  // grow. A refused seek leaves the position unchanged.
  if (!ResolveSeek(m_position, m_size, offset, origin, target) || target > m_size) return STRM_INVALID;
  m_position = static_cast<uint32_t>(target);
  if (newPosition) *newPosition = m_position;
  return STRM_OK;
}

uint32_t CStrmMem::GetBuffer(uint8_t** data, uint32_t* size) {
  if (!data) return STRM_INVALID;
  *data = const_cast<uint8_t*>(m_data);
  if (size) *size = m_data ? m_size : 0;
  return m_data ? STRM_OK : STRM_IO_ERROR;
}
