#include "airspace/binary/SubRecordWalk.h"

bool CSubRecordWalk::Next(CSubRecord& element, int size) {
  const uint32_t read = size < 5 ? static_cast<uint32_t>(size) : 5u;
  if (m_pos > m_size || m_size - m_pos < read) return false;
  element = CSubRecord{};
  element.tag = m_data[m_pos];
  for (uint32_t i = 1; i < read; ++i) element.b[i - 1] = m_data[m_pos + i];
  const uint32_t step = static_cast<uint32_t>(size);
  m_pos = m_size - m_pos < step ? m_size : m_pos + step;
  return true;
}

bool CSubRecordWalk::Bytes(uint32_t n, const uint8_t*& bytes) {
  if (m_pos > m_size || m_size - m_pos < n) return false;
  bytes = m_data + m_pos;
  m_pos += n;
  return true;
}
