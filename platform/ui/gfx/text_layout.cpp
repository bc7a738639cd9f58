/*
 * Splits text into lines given as start and length within the original string, and strips mnemonic
 * marks. Each paragraph becomes one line, or goes through a greedy word breaker that asks the
 * caller's measure function for widths.
 */
#include "platform/ui/gfx/text_layout.h"

namespace plat {
namespace {

bool IsSpace(wchar_t c) { return c == L' ' || c == L'\t'; }

// With one unit per character and a width of 5, "aa bb cc" gives {0,5} and {6,2}: "aa bb" measures
// 5 and "aa bb cc" 8.
void BreakParagraph(std::wstring_view text, size_t begin, size_t end, int maxWidth, const TextMeasure& measure,
                    std::vector<TextLine>& lines) {
  size_t pos = begin;
  do {
    size_t lineEnd = pos;
    size_t scan = pos;
    while (scan < end) {
      // A word carries the spaces before it, so they count towards the width.
      size_t wordEnd = scan;
      while (wordEnd < end && IsSpace(text[wordEnd])) ++wordEnd;
      while (wordEnd < end && !IsSpace(text[wordEnd])) ++wordEnd;
      const bool fits = measure(text.substr(pos, wordEnd - pos)) <= maxWidth;
      if (!fits && lineEnd > pos) break;
      lineEnd = wordEnd;  // the first word of a line is taken even when too wide
      scan = wordEnd;
      if (!fits) break;
    }
    // Trailing spaces are left out of the line; a paragraph of spaces alone still yields one empty
    // line.
    size_t trimmed = lineEnd;
    while (trimmed > pos && IsSpace(text[trimmed - 1])) --trimmed;
    lines.push_back(TextLine{pos, trimmed - pos});
    pos = lineEnd;
    while (pos < end && IsSpace(text[pos])) ++pos;
  } while (pos < end);
}

}  // namespace

std::vector<TextLine> BreakTextLines(std::wstring_view text, int maxWidth, bool wordBreak, const TextMeasure& measure) {
  std::vector<TextLine> lines;
  size_t begin = 0;
  while (true) {
    size_t end = text.find(L'\n', begin);
    const bool last = end == std::wstring_view::npos;
    if (last) end = text.size();
    size_t contentEnd = end;
    if (contentEnd > begin && text[contentEnd - 1] == L'\r') --contentEnd;
    if (wordBreak && contentEnd > begin)
      BreakParagraph(text, begin, contentEnd, maxWidth, measure, lines);
    else
      lines.push_back(TextLine{begin, contentEnd - begin});
    // Tested after the push, so empty text, or text ending in a line feed, ends with an empty
    // line.
    if (last) break;
    begin = end + 1;
  }
  return lines;
}

std::wstring StripPrefixes(std::wstring_view text) {
  std::wstring out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == L'&') {
      if (i + 1 < text.size() && text[i + 1] == L'&') {
        out += L'&';
        ++i;
      }
      continue;
    }
    out += text[i];
  }
  return out;
}

}  // namespace plat
