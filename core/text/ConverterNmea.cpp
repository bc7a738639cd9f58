/*
 * Wraps a text in an NMEA 0183 frame, with the checksum taken over its code page bytes rather than
 * its wide characters.
 */
#include <cstdio>

#include "core/text/ConverterBase.h"
#include "core/text/FormatText.h"

const char* CConverterBase::BuildNmeaSentence(bool addDollar, const wchar_t* body, int* length) {
  ToMultiByte(body);
  const std::string& bytes = m_first;
  uint8_t sum = 0;
  // Starting at 1 skips the "$" that the body brings.
  for (size_t i = addDollar ? 0 : 1; i < bytes.size(); ++i) sum ^= static_cast<uint8_t>(bytes[i]);
  const std::string tail = FormattedText("*%02X\r\n", sum);
  m_second.clear();
  if (addDollar) m_second += '$';
  m_second += bytes;
  m_second += tail;
  if (length) *length = static_cast<int>(m_second.size());
  return m_second.c_str();
}
