#pragma once
// Line breaking of text drawn in a rectangle: paragraphs split at line feeds,
// and with word breaking, lines broken between words to fit a width. A word
// wider than the width stays whole on its own line.
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace plat {

struct TextLine {
  size_t start = 0;
  size_t length = 0;
  friend bool operator==(const TextLine&, const TextLine&) = default;
};

using TextMeasure = std::function<int(std::wstring_view)>;

std::vector<TextLine> BreakTextLines(std::wstring_view text, int maxWidth, bool wordBreak, const TextMeasure& measure);

// Mnemonic prefixes removed: "&&" becomes "&", a single '&' disappears.
std::wstring StripPrefixes(std::wstring_view text);

}  // namespace plat
