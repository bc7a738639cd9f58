/*
 * Converts the text of single sentence fields into numbers, times, dates, angles and display text.
 * The readers report bad input through their return value instead of throwing. ParseCoordinate
 * builds on ParseDecimal, while the time and date readers share the six-digit check, which must
 * pass before TwoDigits may index the text.
 */
#include "input/nmea/NmeaField.h"

#include <charconv>
#include <cmath>

#include "core/text/DayNumber.h"

namespace nmea {
namespace {
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
int Digit(char c) { return c - '0'; }
int TwoDigits(std::string_view text, size_t at) { return Digit(text[at]) * 10 + Digit(text[at + 1]); }

bool SixDigits(std::string_view text) {
  if (text.size() < 6) return false;
  for (size_t i = 0; i < 6; ++i)
    if (!IsDigit(text[i])) return false;
  return true;
}

int HexValue(char c) {
  if (IsDigit(c)) return Digit(c);
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}
}  // namespace

bool ParseDecimal(std::string_view text, double& value) {
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  bool negative = false;
  // The sign is taken off by hand because from_chars accepts no leading '+'. The scan below then
  // refuses a second sign, as in "--5", along with exponents and words such as "inf".
  if (!text.empty() && (text[0] == '-' || text[0] == '+')) {
    negative = text[0] == '-';
    text.remove_prefix(1);
  }
  int digits = 0, points = 0;
  for (char c : text) {
    if (IsDigit(c)) {
      ++digits;
    } else if (c != '.' || ++points > 1) {
      return false;
    }
  }
  if (digits == 0) return false;
  double number = 0.0;
  const auto result = std::from_chars(text.data(), text.data() + text.size(), number, std::chars_format::fixed);
  // Fails when the number is out of range for a double or when some of the text was left unread.
  if (result.ec != std::errc() || result.ptr != text.data() + text.size()) return false;
  value = negative ? -number : number;
  return true;
}

bool RoundToInt(double number, int32_t& value) {
  // Rounding works on the magnitude, so -2.5 becomes -3 just as 2.5 becomes 3.
  const double rounded = number < 0 ? -std::floor(-number + 0.5) : std::floor(number + 0.5);
  // Written as a negated range test so that NaN, which fails every comparison, is refused before
  // the cast.
  if (!(rounded >= -2147483648.0 && rounded <= 2147483647.0)) return false;
  value = static_cast<int32_t>(rounded);
  return true;
}

bool ParseHex16(std::string_view text, uint16_t& value) {
  uint16_t result = 0;
  size_t count = 0;
  for (; count < text.size(); ++count) {
    const int digit = HexValue(text[count]);
    if (digit < 0) break;
    // Only the last four digits survive in 16 bits: "12345" gives 0x2345.
    result = static_cast<uint16_t>((result << 4) | digit);
  }
  if (count == 0) return false;
  value = result;
  return true;
}

bool ParseTimeOfDay(std::string_view text, double& dayFraction) {
  if (!SixDigits(text)) return false;
  const int hours = TwoDigits(text, 0), minutes = TwoDigits(text, 2), seconds = TwoDigits(text, 4);
  // Second 60 is let through for a leap second.
  if (hours > 23 || minutes > 59 || seconds > 60) return false;
  int milliseconds = 0;
  int scale = 100;
  // Index 6 holds the separator and is skipped unchecked. The scale runs 100, 10, 1 and then 0, so
  // digits after the third add nothing. "123045.5" gives 45045 s plus 500 ms, or 45045500 ms of
  // the day.
  for (size_t i = 7; i < text.size() && i < 12 && IsDigit(text[i]); ++i, scale /= 10)
    milliseconds += Digit(text[i]) * scale;
  const int64_t total = (hours * 3600 + minutes * 60 + seconds) * int64_t{1000} + milliseconds;
  dayFraction = static_cast<double>(total) / 86400000.0;
  return true;
}

bool ParseDate(std::string_view text, double& days) {
  if (!SixDigits(text)) return false;
  // The text runs day, month, year, so the arguments are picked from back to front.
  return DateFromYmd(ExpandTwoDigitYear(TwoDigits(text, 4)), TwoDigits(text, 2), TwoDigits(text, 0), days);
}

double WholeDays(double days) { return std::floor(days); }

bool ParseCoordinate(std::string_view number, std::string_view hemisphere, double& radians) {
  double value = 0.0;
  if (!ParseDecimal(number, value)) return false;
  // Dividing by 100 splits degrees from minutes: "4730.5" gives 47 degrees and 30.5 minutes, or
  // 47.50833 degrees. Any hemisphere text other than a single S or W, even an empty one, leaves
  // the result positive.
  const double degrees = std::trunc(value / 100.0);
  const double minutes = value - degrees * 100.0;
  const double result = (degrees + minutes / 60.0) * (3.14159265358979323846 / 180.0);
  const bool negative = hemisphere.size() == 1 && (hemisphere[0] == 'S' || hemisphere[0] == 's' ||
                                                   hemisphere[0] == 'W' || hemisphere[0] == 'w');
  radians = negative ? -result : result;
  return true;
}

void CopySafeText(std::string_view field, std::wstring& text, size_t maxLength) {
  text.clear();
  for (char c : field) {
    if (text.size() >= maxLength) break;
    const auto code = static_cast<unsigned char>(c);
    // Control codes are left out without counting towards maxLength.
    if (code < 0x20 || (code >= 0x7F && code < 0xA0)) continue;
    text += static_cast<wchar_t>(code);
  }
}
}  // namespace nmea
