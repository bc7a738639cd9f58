/*
 * Searches constant tables of choices by text or by number, row after row until a negative id, so
 * a table without that closing row would be read past its end.
 */
#include "core/style/ComboTableRow.h"

#include <cmath>
#include <cwctype>

namespace {

constexpr double kSameValue = 1e-5;

bool TextEqualNoCase(const wchar_t* a, const wchar_t* b) {
  for (; *a && *b; ++a, ++b) {
    if (std::towupper(*a) != std::towupper(*b)) return false;
  }
  // The loop stops at the first terminator, so this holds only when both ended together: "ab" does
  // not match "abc".
  return *a == *b;
}

}  // namespace

bool TableTextMatches(const ComboTableRow& row, const wchar_t* text) {
  return row.text && text && TextEqualNoCase(row.text, text);
}

int32_t FindTableIdByText(const ComboTableRow* table, const wchar_t* text) {
  if (!table || !text) return -1;
  for (const ComboTableRow* row = table; row->id >= 0; ++row) {
    if (TableTextMatches(*row, text)) return row->id;
  }
  return -1;
}

int32_t FindTableIdByValue(const ComboTableRow* table, double value) {
  if (!table) return -1;
  for (const ComboTableRow* row = table; row->id >= 0; ++row) {
    if (std::fabs(row->value - value) < kSameValue) return row->id;
  }
  return -1;
}
