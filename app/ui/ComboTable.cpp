/*
 * Fills combo boxes from tables that end at the first row with a negative id, and looks rows up by
 * id or position. Both public fill functions share one loop, which stores each row's id as item
 * data and tracks the combo index of the chosen row; they differ in the rule that chooses, a text
 * match or the nearest value. Reading an item back goes through the stored id, because sorting and
 * filtering can make combo indexes differ from table positions.
 */
#include "app/ui/ComboTable.h"

#include <cmath>
#include <cwctype>
#include <string>

#include "core/locale/Localization.h"
#include "platform/ui/controls/controls.h"

namespace {

// A row this far or farther from the wanted value is not chosen, so the index can stay -1 even in
// a filled combo.
constexpr double kNearestStart = 1000000.0;

std::wstring DisplayText(const ComboTableRow& row) {
  std::wstring english = row.text ? row.text : L"";
  if (row.textId == 0) return english;
  std::wstring translated;
  Translate(translated, row.textId, english);
  return translated.empty() ? english : translated;
}

// Adds the rows; chosen(row) marks the row whose combo index goes to index
// (-1 when none). A sorted combo may insert later rows before the chosen one.
template <typename Chooser>
void FillRows(const ComboTableRow* table, CComboBox& combo, int* index, bool reset, const ComboRowFilter& filter,
              Chooser chosen) {
  if (reset) combo.ResetContent();
  int found = -1;
  for (const ComboTableRow* row = table; row->id >= 0; ++row) {
    if (filter && !filter(*row)) continue;
    int added = combo.AddString(DisplayText(*row));
    if (added < 0) continue;
    combo.SetItemData(added, static_cast<uintptr_t>(static_cast<uint32_t>(row->id)));
    // With the chosen row at 2, a new row sorted in at 1 pushes it to 3, while one added at 3
    // leaves it at 2.
    if (found >= 0 && added <= found) ++found;
    if (chosen(*row)) found = added;
  }
  if (index) *index = found;
}

}  // namespace

bool FillComboFromTable(const ComboTableRow* table, CComboBox& combo, const wchar_t* select, int* index, bool reset,
                        const ComboRowFilter& filter) {
  if (!table) return false;
  bool matched = false;
  FillRows(table, combo, index, reset, filter, [&](const ComboTableRow& row) {
    // The first match wins, and an empty select also matches a row without text. A null select
    // chooses nothing.
    if (matched || !select || !(TableTextMatches(row, select) || (!row.text && !*select))) return false;
    matched = true;
    return true;
  });
  return true;
}

bool FillComboNearestValue(const ComboTableRow* table, CComboBox& combo, double value, int* index, bool reset,
                           const ComboRowFilter& filter) {
  if (!table) {
    if (index) *index = -1;
    return false;
  }
  double best = kNearestStart;
  FillRows(table, combo, index, reset, filter, [&](const ComboTableRow& row) {
    double distance = std::fabs(row.value - value);
    // On a tie the earlier row stays: for value 5 and rows 4 and 6, both 1 away, row 4 is kept.
    if (distance >= best) return false;
    best = distance;
    return true;
  });
  return true;
}

const wchar_t* GetComboTableText(const ComboTableRow* table, const CComboBox& combo, int item) {
  if (!table) return nullptr;
  // The stored id serves as a position here, so this fits tables whose ids count 0, 1, 2 from the
  // top. The combo's error value, -1, turns negative in the cast and gives null.
  intptr_t position = static_cast<int32_t>(combo.GetItemData(item));
  if (position < 0) return nullptr;
  for (intptr_t i = 0; table[i].id >= 0; ++i) {
    if (i == position) return table[i].text;
  }
  return nullptr;
}

int32_t GetComboItemId(const ComboTableRow* table, const CComboBox& combo, int item) {
  if (!table) return 0;
  return static_cast<int32_t>(combo.GetItemData(item));
}

double GetTableValueAt(const ComboTableRow* table, int n) {
  if (!table || n < 0) return 0.0;
  for (int i = 0; table[i].id >= 0; ++i) {
    if (i == n) return table[i].value;
  }
  return 0.0;
}

int FindTableIndexById(const ComboTableRow* table, int32_t id) {
  if (!table) return -1;
  for (int i = 0; table[i].id >= 0; ++i) {
    if (table[i].id == id) return i;
  }
  return -1;
}

const ComboTableRow* FindTableRow(const ComboTableRow* table, int32_t id) {
  int index = FindTableIndexById(table, id);
  return index < 0 ? nullptr : &table[index];
}

const wchar_t* FindTableText(const ComboTableRow* table, int32_t id) {
  const ComboTableRow* row = FindTableRow(table, id);
  return row ? row->text : nullptr;
}

void ReplaceTable(const ComboTableRow*& slot, const ComboTableRow* table, const ComboTableRow* kept1,
                  const ComboTableRow* kept2) {
  // A replaced table is freed with delete[], so the slot may hold only a heap array or one of the
  // two kept tables. Row pointers taken from a freed table end with it.
  if (slot && slot != table && slot != kept1 && slot != kept2) delete[] slot;
  slot = table;
}
