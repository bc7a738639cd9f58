/*
 * Turns number texts into values and back under a locale's separators. Parsing rewrites the text
 * into plain ASCII with Normalise and has from_chars read it; the integer and boolean conversions
 * build on that same ParseNumber. A failed parse leaves the caller's value untouched, while a
 * failed format leaves an empty text. An unknown locale fails in every conversion, even where the
 * separators play no part.
 */
#include "platform/os/text/variant_number.h"

#include <charconv>
#include <cmath>
#include <cstdio>

#include "platform/os/text/char_case.h"
#include "platform/os/text/locale_info.h"

namespace plat {
namespace {

bool IsBlank(wchar_t c) { return c == L' ' || c == L'\t' || c == 0x00A0; }
bool IsDigit(wchar_t c) { return c >= L'0' && c <= L'9'; }

std::wstring_view Trim(std::wstring_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

// Rewrites a locale number text into the plain ASCII form that from_chars reads.
bool Normalise(std::wstring_view text, const LocaleInfo& locale, std::string& plain) {
  text = Trim(text);
  size_t i = 0;
  if (i < text.size() && (text[i] == L'+' || text[i] == L'-')) {
    // A plus sign is dropped because from_chars does not accept one in front of a number.
    if (text[i] == L'-') plain += '-';
    ++i;
  }
  bool digits = false;
  bool point = false;
  for (; i < text.size(); ++i) {
    const wchar_t c = text[i];
    if (IsDigit(c)) {
      plain += static_cast<char>(c);
      digits = true;
    } else if (c == locale.decimalSep && !point) {
      plain += '.';
      // From here on a group separator or a second decimal separator ends the number.
      point = true;
    } else if (!point && digits && (c == locale.groupSep || (locale.groupSep == 0x00A0 && c == L' '))) {
      continue;
    } else {
      break;
    }
  }
  // Empty texts, a lone sign and a lone separator end here.
  if (!digits) return false;
  if (i < text.size() && (text[i] == L'e' || text[i] == L'E')) {
    plain += 'e';
    ++i;
    if (i < text.size() && (text[i] == L'+' || text[i] == L'-')) plain += static_cast<char>(text[i++]);
    const size_t first = i;
    for (; i < text.size() && IsDigit(text[i]); ++i) plain += static_cast<char>(text[i]);
    // An exponent mark needs at least one digit after it, so "1e" and "1e+" fail.
    if (i == first) return false;
  }
  // Anything left over, such as a letter or a blank inside the exponent, makes the whole text
  // invalid.
  return i == text.size();
}

bool ParseNumber(std::wstring_view text, uint32_t lcid, double& out) {
  const LocaleInfo* locale = FindLocale(lcid);
  if (!locale) return false;
  std::string plain;
  if (!Normalise(text, *locale, plain)) return false;
  double value = 0;
  auto [end, ec] = std::from_chars(plain.data(), plain.data() + plain.size(), value);
  // An exponent too large for a double, as in "1e999", is reported through ec.
  if (ec != std::errc() || end != plain.data() + plain.size() || !std::isfinite(value)) return false;
  out = value;
  return true;
}

// Only text is folded, so word must be given in lower case.
bool EqualsNoCase(std::wstring_view text, std::wstring_view word) {
  if (text.size() != word.size()) return false;
  for (size_t i = 0; i < text.size(); ++i)
    if (CharLower(text[i]) != word[i]) return false;
  return true;
}

void Widen(const char* ascii, std::wstring& out) {
  out.clear();
  for (; *ascii; ++ascii) out += static_cast<wchar_t>(*ascii);
}

}  // namespace

bool VarR8FromStr(std::wstring_view text, uint32_t lcid, double& out) { return ParseNumber(text, lcid, out); }

bool VarI4FromStr(std::wstring_view text, uint32_t lcid, int32_t& out) {
  double value;
  if (!ParseNumber(text, lcid, value)) return false;
  value = std::nearbyint(value);  // halves to even under the default rounding mode
  // Checked after rounding, since the rounded value is what must fit: 2147483647.4 passes, while
  // 2147483647.5 rounds to 2147483648 and fails. The cast below is undefined outside this range.
  if (value < -2147483648.0 || value > 2147483647.0) return false;
  out = static_cast<int32_t>(value);
  return true;
}

bool VarBoolFromStr(std::wstring_view text, uint32_t lcid, bool& out) {
  if (!FindLocale(lcid)) return false;
  const std::wstring_view word = Trim(text);
  if (EqualsNoCase(word, L"true") || EqualsNoCase(word, L"false")) {
    // The length tells the two words apart: "true" has four letters, "false" five.
    out = word.size() == 4;
    return true;
  }
  double value;
  if (!ParseNumber(text, lcid, value)) return false;
  out = value != 0;
  return true;
}

bool VarBstrFromI4(int32_t value, uint32_t lcid, std::wstring& out) {
  out.clear();
  if (!FindLocale(lcid)) return false;
  out = std::to_wstring(value);
  return true;
}

bool VarBstrFromR8(double value, uint32_t lcid, std::wstring& out) {
  out.clear();
  const LocaleInfo* locale = FindLocale(lcid);
  if (!locale) return false;
  char text[40];  // "%.15G" needs at most 22 characters
  // Negative zero compares equal to 0 and is replaced by 0.0, so it prints "0" and not "-0".
  const int n = std::snprintf(text, sizeof text, "%.15G", value == 0 ? 0.0 : value);
  if (n < 0 || static_cast<size_t>(n) >= sizeof text) return false;
  Widen(text, out);
  for (wchar_t& c : out)
    if (c == L'.') c = locale->decimalSep;
  return true;
}

bool VarBstrFromBool(bool value, uint32_t lcid, std::wstring& out) {
  out.clear();
  if (!FindLocale(lcid)) return false;
  out = value ? L"True" : L"False";
  return true;
}

}  // namespace plat
