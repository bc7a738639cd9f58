/*
 * Keeps one scratch buffer that grows in 1024-byte steps and never shrinks: n = 400 gets 2048
 * bytes.
 */
#include "drivers/ostrel4/text/Lo4ConversionBuffer.h"

namespace lo4 {

char* CLo4ConversionBuffer::Reserve(size_t n) {
  if (m_capacity >= 3 * n && m_data) return m_data;
  delete[] m_data;
  m_capacity = (3 * n / 1024 + 1) * 1024;
  m_data = new char[m_capacity];
  return m_data;
}

CLo4ConversionBuffer& ConversionBuffer() {
  static CLo4ConversionBuffer buffer;
  return buffer;
}

}  // namespace lo4
