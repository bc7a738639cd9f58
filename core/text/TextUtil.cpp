/*
 * Cuts tokens off wide texts and searches or compares them. SplitToken shortens the text it is
 * given, so repeated calls walk through its fields.
 */
#include "core/text/TextUtil.h"

#include <algorithm>

#include "platform/os/text/char_case.h"

namespace {

bool SameText(std::wstring_view a, std::wstring_view b, bool ignoreCase) {
  if (!ignoreCase) return a == b;
  // This form of std::equal also compares the lengths, so texts of different length are never
  // equal.
  return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                    [](wchar_t x, wchar_t y) { return plat::CharLower(x) == plat::CharLower(y); });
}

}  // namespace

// out and text must be different strings, since the token would be erased along with the text.
// From "a;;b" successive calls give "a", an empty token and "b".
std::wstring& SplitToken(std::wstring& out, std::wstring& text, wchar_t separator, int maximum) {
  const size_t at = text.find(separator);
  if (at != std::wstring::npos) {
    out.assign(text, 0, at);
    text.erase(0, at + 1);
  } else {
    // A maximum of 0 or less takes nothing and leaves text as it was.
    const size_t n = std::min(text.size(), static_cast<size_t>(std::max(maximum, 0)));
    out.assign(text, 0, n);
    text.erase(0, n);
  }
  return out;
}

int FindSubstring(std::wstring_view text, std::wstring_view part) {
  const size_t at = text.find(part);
  return at == std::wstring_view::npos ? -1 : static_cast<int>(at);
}

bool StartsWith(std::wstring_view text, std::wstring_view prefix, bool ignoreCase) {
  return !prefix.empty() && text.size() >= prefix.size() && SameText(text.substr(0, prefix.size()), prefix, ignoreCase);
}

bool EndsWith(std::wstring_view text, std::wstring_view suffix, bool ignoreCase) {
  // The size check comes first because the subtraction below would wrap for a text shorter than
  // the suffix.
  return !suffix.empty() && text.size() >= suffix.size() &&
         SameText(text.substr(text.size() - suffix.size()), suffix, ignoreCase);
}
