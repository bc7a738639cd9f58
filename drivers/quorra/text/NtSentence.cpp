/*
 * Collects a sentence from single bytes, checks its checksum and converts the recorder's time
 * format. Take only gathers characters; Text, Expected and Given each locate the checksum anew
 * through ChecksumAt, so they agree on where the text ends.
 */
#include "drivers/quorra/text/NtSentence.h"

#include "core/text/DayNumber.h"

namespace quorra {

namespace {
// A month is 31 * 86400 seconds and a year is 12 such months, 372 days.
constexpr uint32_t kYear = 32140800, kMonth = 2678400, kDay = 86400;

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'Z') return c - 'A' + 10;
  // Lower-case letters end up here, and Given then returns -1, which no computed checksum equals.
  return -1;
}
}  // namespace

bool CNtSentenceReader::Take(char c) {
  m_received = true;
  if (c == '\n') return true;
  if (c == '\r') return false;
  if (c == '$') {
    m_raw.clear();
    m_started = true;
    return false;
  }
  if (!m_started) return false;
  m_raw += c;
  return m_raw.size() + 2 >= m_size;
}

size_t CNtSentenceReader::ChecksumAt() const {
  const size_t star = m_raw.rfind('*');
  // "A*B*3F" has its checksum at the second '*'; "A*B" has none, because only one character
  // follows.
  return star != std::string::npos && star + 3 == m_raw.size() ? star : std::string::npos;
}

std::string CNtSentenceReader::Text() const {
  if (!m_started) return {};
  const size_t star = ChecksumAt();
  return "$" + (star == std::string::npos ? m_raw : m_raw.substr(0, star));
}

int CNtSentenceReader::Expected() const {
  const size_t star = ChecksumAt();
  int check = 0;
  for (size_t i = 0; i < (star == std::string::npos ? m_raw.size() : star); ++i)
    check ^= static_cast<unsigned char>(m_raw[i]);
  return check;
}

int CNtSentenceReader::Given() const {
  const size_t star = ChecksumAt();
  if (star == std::string::npos) return -1;
  const int high = HexValue(m_raw[star + 1]), low = HexValue(m_raw[star + 2]);
  return high < 0 || low < 0 ? -1 : high * 16 + low;
}

bool CNtSentenceReader::ChecksumOk() const {
  if (!m_received || !m_started) return true;
  return Given() == Expected();
}

// 777902400 gives year 24, month 2 + 1, day 13 + 1 and 43200 seconds left: 14 March 2024, 12:00.
SNtTime DecodeNtTime(uint32_t s) {
  SNtTime t;
  t.year = int(s / kYear);
  s %= kYear;
  t.month = int(s / kMonth) + 1;
  s %= kMonth;
  t.day = int(s / kDay) + 1;
  s %= kDay;
  t.hours = int(s / 3600);
  t.minutes = int(s % 3600 / 60);
  t.seconds = int(s % 60);
  t.year = t.year < 72 ? 2000 + t.year : t.year < 100 ? 1900 + t.year : 2000 + t.year;
  return t;
}

double NtTimeToDays(uint32_t seconds) {
  const SNtTime t = DecodeNtTime(seconds);
  const double day = MakeDate(t.year, t.month, t.day);
  // The format can hold 31 February; such a date stays 0 instead of becoming a bare time of day.
  return day == 0 ? 0 : day + MakeTime(t.hours, t.minutes, t.seconds, 0);
}

uint32_t EncodeNtTime(const SNtTime& t) {
  // The century is dropped, so only the years 1972 to 2071 come back unchanged from DecodeNtTime.
  return uint32_t(t.year % 100) * kYear + uint32_t(t.month - 1) * kMonth + uint32_t(t.day - 1) * kDay +
         uint32_t(t.hours * 3600 + t.minutes * 60 + t.seconds);
}

}  // namespace quorra
