/*
 * Fills a combo box with the rows of a zoom table and turns an item back into its distance. The
 * row index kept as item data links the two, so both calls need the same table.
 */
#include "app/ui/controls/ZoomScaleCombo.h"

#include <string>

#include "platform/ui/controls/control_messages.h"
#include "platform/ui/message/message_queue.h"

void FillZoomScaleCombo(plat::HWND combo, double distance, int32_t& index, bool force, ZoomScaleRow* table) {
  if (!table) table = GetBuiltinZoomTable(kThresholdTable);
  UpdateZoomScaleTexts(force, distance, index, table);
  plat::SendMessage(combo, plat::CB_RESETCONTENT, 0, 0);
  // A negative id ends the table, so a table passed in must have such a row last.
  for (int32_t i = 0; table[i].id >= 0; ++i) {
    const std::wstring text = ZoomScaleRowText(table[i]);
    const auto item = plat::SendMessage(combo, plat::CB_ADDSTRING, 0, reinterpret_cast<plat::LPARAM>(text.c_str()));
    if (item < 0) break;
    // The box reports where it put the text, which in a sorted box is not the row's index; hence
    // the item addresses the box and i the table.
    plat::SendMessage(combo, plat::CB_SETITEMDATA, static_cast<plat::WPARAM>(item), i);
    if (i == index) plat::SendMessage(combo, plat::CB_SETCURSEL, static_cast<plat::WPARAM>(item), 0);
  }
}

double GetZoomScaleComboValue(plat::HWND combo, int32_t item, ZoomScaleRow* table) {
  if (!table) table = GetBuiltinZoomTable(kThresholdTable);
  const auto data = plat::SendMessage(combo, plat::CB_GETITEMDATA, static_cast<plat::WPARAM>(item), 0);
  // Data that names no row of this table (none, an error, another table's) counts as row 0.
  int32_t rows = 0;
  while (table[rows].id >= 0) ++rows;
  const auto row = data >= 0 && data < rows ? static_cast<int32_t>(data) : 0;
  return ZoomScaleRowDistance(table[row]);
}
