/*
 * Converts between the recorder's packed bytes and the program's own values, in both directions.
 * Answers arrive as hex text, become a byte buffer, and are then read by offset as times,
 * positions, points and texts. The put functions write the same time and point layouts back, so a
 * change to flags or scaling on one side has to be made on the other. They write to a plain
 * pointer, and the caller must provide 6 bytes for a time and 13 for a point.
 */
#include "drivers/dolvin/trace/DolvinBytes.h"

#include <cmath>

#include "core/text/DayNumber.h"
#include "drivers/framework/exports/Cp1252.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return 0;
}

std::wstring TrimRight(std::wstring text) {
  while (!text.empty() && (text.back() == L' ' || text.back() == 0)) text.pop_back();
  return text;
}

}  // namespace

// An odd last digit is dropped: "1A2" gives the single byte 0x1A.
CDolvinBytes CDolvinBytes::FromHex(const std::string& text) {
  std::vector<uint8_t> bytes(text.size() / 2);
  for (size_t i = 0; i < bytes.size(); ++i)
    bytes[i] = static_cast<uint8_t>(HexDigit(text[2 * i]) << 4 | HexDigit(text[2 * i + 1]));
  return CDolvinBytes(std::move(bytes));
}

// The result is in days, with the time as the fraction: 12:00:00 adds 0.5. A result below 1
// therefore shows that the date was absent, which the trace decoder relies on.
double CDolvinBytes::DateTime(size_t p) const {
  const double time = (Byte(p + 3) * 3600.0 + Byte(p + 4) * 60.0 + Byte(p + 5)) / 86400.0;
  if (Byte(p + 1) == 0 || Byte(p + 2) == 0) return time;
  return MakeDate(ExpandTwoDigitYear(Byte(p)), Byte(p + 1), Byte(p + 2)) + time;
}

// Flag bits 1 and 2 mean north and south, 4 and 8 east and west; neither bit of a pair means no
// value. Degrees 51 with the word 3000 (30.00 minutes) give 51 + 3000 / 6000 = 51.5 degrees before
// the change to radians.
void CDolvinBytes::Position(size_t p, double& latitude, double& longitude) const {
  const uint8_t flags = Byte(p);
  auto value = [&](size_t at, bool negative) {
    const double degrees = Byte(at) + Word(at + 1) / 6000.0;
    return (negative ? -degrees : degrees) * kPi / 180.0;
  };
  latitude = flags & 3 ? value(p + 1, flags & 2) : kEwNone;
  longitude = flags & 12 ? value(p + 4, flags & 8) : kEwNone;
}

CEwPoint CDolvinBytes::Point(size_t p) const {
  CEwPoint point;
  point.name = TrimRight(Text(p, 6));
  Position(p + 6, point.latitude, point.longitude);
  return point;
}

// Stops at the first NUL or at the end of the data, whichever comes first, so the result may be
// shorter than n.
std::wstring CDolvinBytes::Text(size_t p, size_t n) const {
  std::string bytes;
  for (size_t i = 0; i < n && p + i < m_bytes.size(); ++i) bytes += static_cast<char>(m_bytes[p + i]);
  const size_t zero = bytes.find('\0');
  return Cp1252ToWide(bytes.substr(0, zero));
}

std::string DolvinHex(const uint8_t* bytes, size_t n) {
  static const char kDigits[] = "0123456789ABCDEF";
  std::string text;
  for (size_t i = 0; i < n; ++i) {
    text += kDigits[bytes[i] >> 4];
    text += kDigits[bytes[i] & 15];
  }
  return text;
}

void DolvinPutDateTime(uint8_t* out, double days) {
  int y, mo, d, h, mi, s;
  SplitDate(days, y, mo, d);
  SplitTimeRounded(days, h, mi, s);
  const int values[6] = {y % 100, mo, d, h, mi, s};
  for (int i = 0; i < 6; ++i) out[i] = static_cast<uint8_t>(values[i]);
}

void DolvinPutPoint(uint8_t* out, const CEwPoint& point) {
  // Zeroed first because the flags are ORed in below, and an absent coordinate must leave its flag
  // bits 0.
  for (int i = 0; i < 13; ++i) out[i] = 0;
  const std::string name = WideToCp1252(EwSanitise(point.name));
  for (size_t i = 0; i < 6 && i < name.size(); ++i) out[i] = static_cast<uint8_t>(name[i]);
  uint8_t* position = out + 6;
  auto put = [](uint8_t* at, double radians) {
    const double degrees = std::fabs(radians) * 180.0 / kPi;
    int whole = static_cast<int>(std::floor(degrees));
    long minutes = std::lround((degrees - whole) * 6000.0);
    // Rounding can reach a full degree: 10.99995 degrees gives 5999.7, rounded to 6000, and is
    // stored as 11 degrees 0 minutes instead of 10 degrees 60.00.
    if (minutes >= 6000) {
      ++whole;
      minutes -= 6000;
    }
    at[0] = static_cast<uint8_t>(whole);
    at[1] = static_cast<uint8_t>(minutes >> 8);
    at[2] = static_cast<uint8_t>(minutes);
  };
  if (point.latitude != kEwNone) {
    // A coordinate of exactly 0 counts as north or east, so it stays distinct from an absent one.
    position[0] |= point.latitude < 0 ? 2 : 1;
    put(position + 1, point.latitude);
  }
  if (point.longitude != kEwNone) {
    position[0] |= point.longitude < 0 ? 8 : 4;
    put(position + 4, point.longitude);
  }
}
