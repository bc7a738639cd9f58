/*
 * Splits and converts the short texts of the listing and the trace table. Number parsing is
 * strict: the whole text has to be a number, and failure is reported by the return value. Dates
 * and times are cut into parts first, and there a part that is no number counts as 0.
 */
#include "drivers/brixa/listing/BrixaText.h"

#include <cerrno>
#include <climits>
#include <cmath>
#include <cwchar>

#include "core/text/DayNumber.h"

std::wstring EwTrim(const std::wstring& text) {
  const size_t first = text.find_first_not_of(L" \t\r\n");
  if (first == std::wstring::npos) return {};
  return text.substr(first, text.find_last_not_of(L" \t\r\n") - first + 1);
}

std::vector<std::wstring> EwFields(const std::wstring& text) {
  std::vector<std::wstring> fields;
  size_t pos = 0;
  while (pos < text.size()) {
    // With no further space find gives npos, which min turns into the end of the text. Two spaces
    // in a row make an empty piece, which is skipped.
    const size_t end = std::min(text.find(L' ', pos), text.size());
    if (end > pos) fields.push_back(text.substr(pos, end - pos));
    pos = end + 1;
  }
  return fields;
}

namespace {

// The parts of a text split at a separator, empty ones kept.
std::vector<std::wstring> Parts(const std::wstring& text, wchar_t separator) {
  // Empty parts are kept so that callers can see a gap: "12--20" gives "12", "" and "20".
  std::vector<std::wstring> parts;
  size_t pos = 0;
  for (;;) {
    const size_t end = text.find(separator, pos);
    parts.push_back(text.substr(pos, end == std::wstring::npos ? std::wstring::npos : end - pos));
    if (end == std::wstring::npos) return parts;
    pos = end + 1;
  }
}

int PartValue(const std::wstring& part) {
  int value = 0;
  return EwParseInt(part, value) ? value : 0;
}

}  // namespace

bool EwParseDate(const std::wstring& text, double& days) {
  const std::vector<std::wstring> parts = Parts(text, L'-');
  if (parts.size() < 3) return false;
  for (int i = 0; i < 3; ++i)
    if (parts[size_t(i)].empty()) return false;
  // The text has the day first, while MakeDate takes year, month, day.
  days = MakeDate(ExpandTwoDigitYear(PartValue(parts[2])), PartValue(parts[1]), PartValue(parts[0]));
  return true;
}

double EwParseTime(const std::wstring& text) {
  const std::vector<std::wstring> parts = Parts(text, L':');
  if (parts.size() < 3 || parts[0].empty() || parts[1].empty() || parts[2].empty()) return DayFraction(NowLocal());
  // 06:30:00 is 23400 seconds, or about 0.2708 of a day.
  return (PartValue(parts[0]) * 3600.0 + PartValue(parts[1]) * 60.0 + PartValue(parts[2])) / 86400.0;
}

bool EwParseNumber(const std::wstring& text, double& value) {
  if (text.empty()) return false;
  wchar_t* end = nullptr;
  errno = 0;
  value = std::wcstod(text.c_str(), &end);
  // The end test refuses trailing text as in "1.2km", and isfinite refuses "inf" and "nan", which
  // wcstod accepts.
  return end == text.c_str() + text.size() && errno == 0 && std::isfinite(value);
}

bool EwParseInt(const std::wstring& text, int& value) {
  if (text.empty()) return false;
  wchar_t* end = nullptr;
  errno = 0;
  const long v = std::wcstol(text.c_str(), &end, 10);
  // Where long is wider than int, the range test stops a silent cut in the cast below.
  if (end != text.c_str() + text.size() || errno != 0 || v < INT_MIN || v > INT_MAX) return false;
  value = static_cast<int>(v);
  return true;
}
