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
