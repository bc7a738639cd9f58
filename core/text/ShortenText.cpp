/*
 * Shortens a text in stages, dropping blanks first and cutting out the middle only if that is not
 * enough.
 */
#include "core/text/ShortenText.h"

std::wstring ShortenKeepingEnds(const std::wstring& text, size_t length) {
  if (text.size() <= length) return text;
  std::wstring packed;
  for (wchar_t c : text)
    if (c != L' ') packed += c;
  if (packed.size() <= length) return packed;
  // Length 8 gives a head of 5 and a tail of 3.
  const size_t head = 2 * length / 3;
  return packed.substr(0, head) + packed.substr(packed.size() - (length - head));
}
