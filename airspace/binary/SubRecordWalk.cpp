/*
 * Hands out text in place, as a pointer into the data.
 */
#include "airspace/binary/SubRecordWalk.h"

bool CSubRecordWalk::Bytes(uint32_t n, const uint8_t*& bytes) {
  // Subtracting first avoids the overflow that m_pos + n could have.
  if (m_pos > m_size || m_size - m_pos < n) return false;
  bytes = m_data + m_pos;
  m_pos += n;
  return true;
}
