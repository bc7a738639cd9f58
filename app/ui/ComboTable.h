#pragma once
// Filling combo boxes from tables of choices with translated texts, and the
// mapping between combo items, ids, texts and values. A null table counts as
// an empty one unless a function says otherwise. UI thread only.
#include <cstdint>
#include <functional>

#include "core/style/ComboTableRow.h"

class CComboBox;

using ComboRowFilter = std::function<bool(const ComboTableRow&)>;

// Adds each row the filter lets through (translated text, id as item data),
// emptying the combo first with reset. index receives the combo index of the
// first row whose English text equals select ignoring case, or -1; a null
// table leaves it unchanged. False for a null table.
bool FillComboFromTable(const ComboTableRow* table, CComboBox& combo, const wchar_t* select, int* index, bool reset,
                        const ComboRowFilter& filter = nullptr);
// Fills the same way; index receives the combo index of the row whose value is
// nearest to value (the first of equally near rows), -1 when no row was added.
bool FillComboNearestValue(const ComboTableRow* table, CComboBox& combo, double value, int* index, bool reset,
                           const ComboRowFilter& filter = nullptr);

// The English text of the row at the position held in the item's data (tables
// whose ids are their positions); null for a null table or a position beyond it.
const wchar_t* GetComboTableText(const ComboTableRow* table, const CComboBox& combo, int item);
// The item's data; 0 for a null table.
int32_t GetComboItemId(const ComboTableRow* table, const CComboBox& combo, int item);

// The value of the n-th row, 0.0 beyond the table.
double GetTableValueAt(const ComboTableRow* table, int n);
int FindTableIndexById(const ComboTableRow* table, int32_t id);
const ComboTableRow* FindTableRow(const ComboTableRow* table, int32_t id);
const wchar_t* FindTableText(const ComboTableRow* table, int32_t id);

// Tables built at run time are allocated with new[]. The table held in slot is
// freed unless it is the new one or one of the two kept constant tables.
void ReplaceTable(const ComboTableRow*& slot, const ComboTableRow* table, const ComboTableRow* kept1,
                  const ComboTableRow* kept2);
