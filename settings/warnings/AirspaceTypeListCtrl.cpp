/*
 * Fills a check list from an array of warn flags and reads the checks back into it. Each row keeps
 * its flag number as item data, so display order and flag order can differ.
 */
#include "settings/warnings/AirspaceTypeListCtrl.h"

#include "core/locale/Localization.h"
#include "platform/ui/window/screen.h"

using namespace plat;

namespace {

// The flag is an index into the Flags array, not a row number: "Other" sits in row 16 but stands
// for flag 14.
struct TypeRow {
  int flag;
  int textId;
  const wchar_t* text;
};

// "Other" (flag 14) after the two flags added later.
constexpr TypeRow kAirspaceTypeListCtrlTypes[] = {
    {0, 45050, L"Class A"},          {1, 45051, L"Class B"},          {2, 45052, L"Class C"},
    {3, 45053, L"Class D"},          {4, 45054, L"Class E"},          {5, 45055, L"Class F"},
    {6, 45080, L"Control zone"},     {7, 45056, L"Restricted zone"},  {8, 45057, L"Prohibited zone"},
    {9, 45058, L"Dangerous zone"},   {10, 45059, L"Glider sector"},   {11, 45060, L"Airway"},
    {12, 45061, L"Transponder mandatory zone"}, {13, 45062, L"Military zone"},
    {15, 46071, L"Radio mandatory zone"},       {16, 46175, L"NOTAM"},  {14, 45063, L"Other"},
};

}  // namespace

void CAirspaceTypeListCtrl::PreSubclassWindow() {
  CVtxListCtrl::PreSubclassWindow();
  SetExtendedStyle(LVS_EX_SUBITEMIMAGES | LVS_EX_CHECKBOXES | LVS_EX_HEADERDRAGDROP | LVS_EX_FULLROWSELECT);
  ReadCheckBoxStyle();
  RECT client;
  GetClientRect(&client);
  // Leaves room for a vertical scroll bar: a client width of 240 with a bar of 17 gives a column
  // of 223.
  InsertColumn(0, L"Type", LVCFMT_LEFT, client.right - GetSystemMetrics(SM_CXVSCROLL));
}

void CAirspaceTypeListCtrl::FillRows(const Flags& flags, bool redraw) {
  DeleteAllItems();
  int row = 0;
  for (const TypeRow& type : kAirspaceTypeListCtrlTypes) {
    const int at = InsertItem(row++, TranslatedText(type.textId, type.text));
    SetItemData(at, static_cast<uintptr_t>(type.flag));
    // The index is not checked here, so a flag added to the table must be below
    // kAirspaceWarnTypes.
    SetCheck(at, flags[static_cast<size_t>(type.flag)]);
  }
  if (redraw) Invalidate(false);
}

void CAirspaceTypeListCtrl::SaveChecks(Flags& flags) const {
  for (int row = 0; row < GetItemCount(); ++row) {
    const uintptr_t flag = GetItemData(row);
    if (flag < flags.size()) flags[flag] = GetCheck(row);
  }
}
