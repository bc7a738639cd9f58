/*
 * Parses integers and doubles from narrow and wide texts with the same templates. WalkLeadingPart
 * first consumes signs, blanks and zeros, then the digits are collected, and OnlyBlanksFrom checks
 * that nothing else follows. Faults on the way are only gathered in a flag and decided at the end,
 * where the caller gets either the value or def with *error set. ParseIntRange puts a check for
 * the no-value text in front of this path.
 */
#include "core/text/NumberText.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace {

template <typename Char>
bool NumberTextIsDigit(Char c) {
  return c >= '0' && c <= '9';
}

// The text before the number: signs, blanks and leading zeros. Returns the
// position of the first digit 1-9 (or of the point when stopAtPoint).
template <typename Char>
size_t WalkLeadingPart(std::basic_string_view<Char> text, bool stopAtPoint, bool& negative, bool& bad) {
  size_t i = 0;
  for (; i < text.size(); ++i) {
    const Char c = text[i];
    if ((c >= '1' && c <= '9') || (stopAtPoint && c == '.')) break;
    // Each minus flips the sign, and a character that does not belong here is noted without ending
    // the walk.
    if (c == '-')
      negative = !negative;
    else if (c != '+' && c != '0' && c != ' ')
      bad = true;
  }
  return i;
}

template <typename Char>
bool OnlyBlanksFrom(std::basic_string_view<Char> text, size_t i) {
  for (; i < text.size(); ++i)
    if (text[i] != ' ') return false;
  return true;
}

template <typename Char>
int32_t ParseInt(std::basic_string_view<Char> text, int32_t def, bool* error) {
  bool negative = false, bad = false;
  size_t i = WalkLeadingPart(text, false, negative, bad);
  // 2147483648, the magnitude of the smallest 32-bit integer, which is allowed only with a minus
  // sign.
  constexpr int64_t kLimit = int64_t{std::numeric_limits<int32_t>::max()} + 1;
  int64_t value = 0;
  // Once value passes kLimit further digits are consumed but not added. It therefore never exceeds
  // 21474836489 and cannot overflow 64 bits, while the range check below still sees that it is too
  // large.
  for (; i < text.size() && NumberTextIsDigit(text[i]); ++i)
    if (value <= kLimit) value = value * 10 + (text[i] - '0');
  if (!OnlyBlanksFrom(text, i)) bad = true;
  if (value > (negative ? kLimit : kLimit - 1)) bad = true;
  if (negative) value = -value;
  if (bad) {
    // *error is set to true but never cleared, so the caller must start it at false and can use
    // one flag for several fields.
    if (error) *error = true;
    return def;
  }
  return static_cast<int32_t>(value);
}

// The exponent that the locale-1033 formatter writes ("1E-05"): appended to
// digits when complete, else nothing is read.
template <typename Char>
size_t ReadExponent(std::basic_string_view<Char> text, size_t i, std::string& digits) {
  if (digits.empty() || i >= text.size() || (text[i] != 'e' && text[i] != 'E')) return i;
  size_t j = i + 1;
  std::string exponent = "e";
  if (j < text.size() && (text[j] == '+' || text[j] == '-')) exponent += static_cast<char>(text[j++]);
  const size_t first = j;
  for (; j < text.size() && NumberTextIsDigit(text[j]); ++j) exponent += static_cast<char>(text[j]);
  // Without a digit after it the "e" stays unread, and the caller's check for trailing blanks then
  // rejects a text such as "5e".
  if (j == first) return i;
  digits += exponent;
  return j;
}

template <typename Char>
double ParseDouble(std::basic_string_view<Char> text, double def, bool* error) {
  bool negative = false, bad = false;
  size_t i = WalkLeadingPart(text, true, negative, bad);
  std::string digits;  // the number part, with only its last point kept
  size_t point = std::string::npos;
  for (; i < text.size() && (NumberTextIsDigit(text[i]) || text[i] == '.'); ++i) {
    if (text[i] == '.')
      point = digits.size();
    else
      digits += static_cast<char>(text[i]);
  }
  // For "1.2.3" digits holds "123" and point was last set to 2, which gives "12.3".
  if (point != std::string::npos) digits.insert(point, 1, '.');
  i = ReadExponent(text, i, digits);
  if (!OnlyBlanksFrom(text, i)) bad = true;
  double value = 0;
  // The walk has already consumed leading zeros, so "0" arrives here with no digits. It keeps the
  // value 0 instead of going to from_chars, which would report an error.
  if (!bad && digits.find_first_of("0123456789") != std::string::npos) {
    auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (ec != std::errc() || end != digits.data() + digits.size()) bad = true;
  }
  if (bad) {
    if (error) *error = true;
    return def;
  }
  // Keeps "-0" from becoming a negative zero.
  return negative && value != 0 ? -value : value;
}

}  // namespace

int32_t ParseIntPlain(std::wstring_view text, int32_t def, bool* error) { return ParseInt(text, def, error); }
int32_t ParseIntPlain(std::string_view text, int32_t def, bool* error) { return ParseInt(text, def, error); }
double ParseDoublePlain(std::wstring_view text, double def, bool* error) { return ParseDouble(text, def, error); }
double ParseDoublePlain(std::string_view text, double def, bool* error) { return ParseDouble(text, def, error); }

int32_t ParseIntRange(std::wstring_view text, int first, int count, bool* error, int32_t def) {
  // A start outside the text counts as an empty field: def is returned and *error stays untouched.
  if (first < 0 || static_cast<size_t>(first) >= text.size()) return def;
  std::wstring_view field = text.substr(first, count < 0 ? std::wstring_view::npos : static_cast<size_t>(count));
  if (field.empty()) return def;
  // Must come before ParseIntPlain, which would read "--" as two signs without digits and return
  // 0.
  if (IsUndefinedText(field)) return kNoValue;
  return ParseIntPlain(field, def, error);
}

bool IsUndefinedText(std::wstring_view text) {
  return !text.empty() && text.find_first_not_of(L'-') == std::wstring_view::npos;
}

double RoundHalfAway(double x) { return std::round(x); }

void FormatInt64(std::wstring& out, int64_t value) { out = std::to_wstring(value); }
