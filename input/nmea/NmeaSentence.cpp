/*
 * Copies one line into a fixed buffer, cuts it into fields by recording where each starts, and
 * looks up its type. Set must succeed before the getters mean anything; CheckChecksum is a
 * separate step that Set does not perform. The text getters return views into the buffer, which
 * the next Set overwrites. Number and time getters pass the field's text to the nmea readers, and
 * an empty field makes them fail.
 */
#include "input/nmea/NmeaSentence.h"

#include <algorithm>
#include <cstring>

#include "input/InputSettings.h"
#include "input/nmea/NmeaField.h"
#include "input/nmea/NmeaSentenceTable.h"

bool CNmeaSentence::Set(const char* bytes, int length, bool fromSecondPort) {
  if (!bytes) return false;
  if (length == -1) {
    // Looks at no more than 256 bytes. Without a zero among them the length becomes 256, which the
    // check below refuses.
    const void* zero = std::memchr(bytes, 0, kMaxLength + 1);
    length = zero ? static_cast<int>(static_cast<const char*>(zero) - bytes) : kMaxLength + 1;
  }
  // At most 255 characters leave room for the closing zero.
  if (length < 0 || length > kMaxLength) return false;
  std::memcpy(m_text, bytes, static_cast<size_t>(length));
  m_text[length] = 0;
  m_length = length;
  m_fromSecondPort = fromSecondPort;
  return Split();
}

// The type is reset first, so a line that fails to split reports type 0. A second '*' or a field
// too many ends the split.
bool CNmeaSentence::Split() {
  m_fieldCount = 1;
  m_fieldStart[0] = 0;
  m_checksumField = -1;
  m_type = 0;
  // The line end belongs to no field.
  int end = m_length;
  while (end > 0 && (m_text[end - 1] == '\r' || m_text[end - 1] == '\n')) --end;
  for (int i = 0; i < end; ++i) {
    const char c = m_text[i];
    if (c != ',' && c != '*') continue;
    if (c == '*') {
      if (m_checksumField >= 0) return false;
      m_checksumField = m_fieldCount;
    }
    if (m_fieldCount >= kMaxFields) return false;
    m_fieldStart[m_fieldCount++] = i + 1;
  }
  // An extra start behind the last field lets each length be computed as next start - 1 - start.
  // For "$A,b*1F" the starts are 0, 3 and 5 and this one is 8, giving lengths 2, 1 and 2.
  m_fieldStart[m_fieldCount] = end + 1;
  m_type = nmea::LookUpSentenceType(GetFieldText(0));
  return m_type != 0;
}

bool CNmeaSentence::CheckChecksum() const {
  // The setting that ignores checksums does not apply to the two traffic sentences, which are
  // verified regardless.
  if (IgnoreNmeaChecksum() && m_type != nmea::kPflau && m_type != nmea::kPflaa) return true;
  if (m_length <= 3) return false;
  // These two types pass without a checksum.
  if (m_type == nmea::kPcaib || m_type == nmea::kPcaic) return true;
  uint16_t expected = 0;
  if (m_checksumField < 0 || !nmea::ParseHex16(RawField(m_checksumField), expected)) return false;
  // Characters are widened with their sign, as the receiver's bytes always were.
  uint16_t sum = 0;
  // The sum leaves out the head character and stops before the '*'. A byte above 127 also flips
  // the upper eight bits, so an odd number of them cannot match a two-digit checksum.
  for (int i = 1; i < m_length && m_text[i] != '*'; ++i)
    sum ^= static_cast<uint16_t>(static_cast<int16_t>(static_cast<signed char>(m_text[i])));
  return sum == expected;
}

std::string_view CNmeaSentence::RawField(int index) const {
  if (index < 0 || index >= m_fieldCount) return {};
  // Unlike GetField, this also reaches the checksum field, which CheckChecksum needs.
  const int start = m_fieldStart[index];
  return {m_text + start, static_cast<size_t>(std::max(0, m_fieldStart[index + 1] - 1 - start))};
}

bool CNmeaSentence::GetField(int index, int& start, int& length) const {
  // The checksum is no data field: a handler reading past the last field gets nothing.
  if (index < 0 || index >= m_fieldCount || (m_checksumField >= 0 && index >= m_checksumField)) return false;
  start = m_fieldStart[index];
  length = m_fieldStart[index + 1] - 1 - start;
  // For an empty field the place is still filled in, with length 0, although the result is false.
  return length > 0;
}

std::string_view CNmeaSentence::GetFieldText(int index) const {
  int start = 0, length = 0;
  if (!GetField(index, start, length)) return {};
  return {m_text + start, static_cast<size_t>(length)};
}

bool CNmeaSentence::GetString(int index, std::wstring& text, size_t maxLength) const {
  text.clear();
  const std::string_view field = GetFieldText(index);
  if (field.empty()) return false;
  nmea::CopySafeText(field, text, maxLength);
  return true;
}

bool CNmeaSentence::GetChar(int index, wchar_t& value) const {
  value = 0;
  const std::string_view field = GetFieldText(index);
  if (field.size() != 1) return false;
  const char c = field[0];
  // The step through unsigned char keeps bytes above 127 from turning into large or negative wide
  // characters.
  value = static_cast<wchar_t>(static_cast<unsigned char>((c >= 'a' && c <= 'z') ? c - 'a' + 'A' : c));
  return true;
}

bool CNmeaSentence::GetDouble(int index, double& value) const {
  return nmea::ParseDecimal(GetFieldText(index), value);
}

bool CNmeaSentence::GetInt(int index, int32_t& value) const {
  double number = 0.0;
  if (!GetDouble(index, number)) return false;
  return nmea::RoundToInt(number, value);
}

bool CNmeaSentence::GetHex(int index, uint16_t& value) const {
  return nmea::ParseHex16(GetFieldText(index), value);
}

bool CNmeaSentence::GetHexOrZero(int index, uint16_t& value) const {
  value = 0;
  return GetHex(index, value);
}

bool CNmeaSentence::GetDateTime(int dateIndex, int timeIndex, double& days) const {
  double timeOfDay = 0.0;
  if (!nmea::ParseTimeOfDay(GetFieldText(timeIndex), timeOfDay)) return false;
  double date = 0.0;
  if (dateIndex < 0) {
    // Here days is input as well: 45000.25 with the time "120000" keeps the date 45000 and becomes
    // 45000.5.
    date = nmea::WholeDays(days);
  } else if (!nmea::ParseDate(GetFieldText(dateIndex), date)) {
    return false;
  }
  // Written only after both parts were read, so a failure leaves the caller's value alone.
  days = date + timeOfDay;
  return true;
}
