/*
 * Checks typed text on a trimmed copy, so that a page can refuse it before storing anything.
 */
#include "settings/common/WholeNumber.h"

#include "core/io/PathText.h"
#include "core/text/NumberText.h"

bool ParseWholeNumber(std::wstring text, int32_t low, int32_t high, int32_t& value) {
  TrimString(text);
  bool bad = false;
  // value is overwritten even when the result is false, so callers use it only after true.
  value = ParseIntPlain(text, 0, &bad);
  return !bad && !text.empty() && value >= low && value <= high;
}

bool StartsWithNumber(std::wstring text) {
  TrimString(text);
  size_t at = 0;
  if (at < text.size() && (text[at] == L'-' || text[at] == L'+')) ++at;
  if (at < text.size() && text[at] == L'.') ++at;
  return at < text.size() && text[at] >= L'0' && text[at] <= L'9';
}
