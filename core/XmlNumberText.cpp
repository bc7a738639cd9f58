/*
 * Turns numbers into wide text and reads doubles back, with a dot as the decimal point whatever
 * the locale. Text is checked against a small character set before it is narrowed, so the cast to
 * char loses nothing.
 */
#include "core/XmlNumberText.h"

#include <charconv>
#include <cmath>

namespace xmlnum {

std::wstring FormatInt(int64_t value) {
  std::string digits = std::to_string(value);
  return std::wstring(digits.begin(), digits.end());
}

std::wstring FormatDouble(double value) {
  char buf[64];
  // Given no format or precision, to_chars writes the shortest text that reads back as the same
  // double, which fits easily in 64 characters.
  auto res = std::to_chars(buf, buf + sizeof buf, value);
  std::wstring out;
  for (char* p = buf; p != res.ptr; ++p) out += static_cast<wchar_t>(*p == 'e' ? 'E' : *p);
  return out;
}

static bool IsBlank(wchar_t c) { return c == L' ' || c == L'\t' || c == L'\r' || c == L'\n'; }

bool ParseDouble(std::wstring_view text, double& value) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  if (text.empty()) return false;
  std::string narrow;
  for (wchar_t c : text) {
    bool allowed = (c >= L'0' && c <= L'9') || c == L'.' || c == L'-' || c == L'+' || c == L'e' || c == L'E';
    if (!allowed) return false;
    narrow += static_cast<char>(c);
  }
  const char* first = narrow.data();
  const char* last = first + narrow.size();
  if (*first == '+') ++first;
  // from_chars takes no '+' and reads "inf"/"nan", which the allowed set already excludes.
  auto res = std::from_chars(first, last, value, std::chars_format::general);
  // The whole text must be used up: "1.5-2" stops at the second sign and fails, though value
  // already holds 1.5 by then.
  return res.ec == std::errc() && res.ptr == last && std::isfinite(value);
}

}  // namespace xmlnum
