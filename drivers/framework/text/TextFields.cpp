/*
 * Cuts separated answers into fields and fits texts to fixed widths. GetField walks a line by
 * repeated SplitField calls, and the four pad functions share one template.
 */
#include "drivers/framework/text/TextFields.h"

#include <algorithm>

std::string_view SplitField(std::string_view text, char separator, std::string& field, size_t size) {
  field.clear();
  size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  const size_t start = i;
  while (i < text.size() && text[i] != separator) ++i;
  // Only the copy is cut to size: i already stands at the separator, so an overlong field does not
  // shift the next one.
  field.assign(text.substr(start, std::min(i - start, size)));
  if (i < text.size()) ++i;  // the separator
  return text.substr(i);
}

std::optional<std::string> GetField(std::string_view text, char separator, size_t size, int n) {
  std::string field;
  for (int i = 0; i < n; ++i) {
    // In "a,b," field 3 gives none, as nothing is left behind the second separator; in "a,,b"
    // field 2 is an empty string.
    if (text.empty()) return std::nullopt;
    text = SplitField(text, separator, field, size);
  }
  if (n < 1) return std::nullopt;
  return field;
}

namespace {

template <class S, class V, class C>
S Pad(V text, C fill, size_t width, bool behind) {
  if (text.size() >= width) return S(text.substr(0, width));
  S out(width - text.size(), fill);
  return behind ? S(text) + out : out + S(text);
}

}  // namespace

std::string PadRight(std::string_view text, char fill, size_t width) {
  return Pad<std::string>(text, fill, width, true);
}
std::string PadLeft(std::string_view text, char fill, size_t width) {
  return Pad<std::string>(text, fill, width, false);
}
std::wstring PadRight(std::wstring_view text, wchar_t fill, size_t width) {
  return Pad<std::wstring>(text, fill, width, true);
}
std::wstring PadLeft(std::wstring_view text, wchar_t fill, size_t width) {
  return Pad<std::wstring>(text, fill, width, false);
}

size_t CutChecksum(std::string& text) {
  const size_t star = text.find('*');
  if (star != std::string::npos) text.resize(star);
  return star;
}
