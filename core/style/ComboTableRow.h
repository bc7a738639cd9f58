#pragma once
// One choice of a constant table of choices that fills a combo box: the id
// kept as the item's data, the text's translation id (0: not translated),
// the English text and a number belonging to the choice. A row with a
// negative id ends a table.
#include <cstdint>

struct ComboTableRow {
  int32_t id;
  int32_t textId;
  const wchar_t* text;
  double value;
};

// Whether a row's English text is text, ignoring case (null is no text).
bool TableTextMatches(const ComboTableRow& row, const wchar_t* text);
// First row whose English text equals text ignoring case; -1 when none (or
// for a null table or text).
int32_t FindTableIdByText(const ComboTableRow* table, const wchar_t* text);
// First row whose value differs from value by less than 1e-5; -1 when none.
int32_t FindTableIdByValue(const ComboTableRow* table, double value);
