/*
 * Fills a one-column list with command or menu item names and keeps in each row's item data the
 * value it stands for, so a choice can be read without knowing the row order. The mode has to be
 * set before the window is subclassed, because PreSubclassWindow adds the column and fills the
 * rows at once.
 */
#include "app/ui/lists/ActionListCtrl.h"

#include "app/ui/commands/CommandTable.h"
#include "app/ui/commands/MenuItemTable.h"
#include "core/locale/Localization.h"
#include "core/screen/TextFit.h"
#include "platform/ui/window/screen.h"

using namespace plat;

namespace {

constexpr int32_t kSystemDefault = 30339;

void AddRow(CListCtrl& list, const std::wstring& text, uintptr_t data) {
  const int item = list.InsertItem(list.GetItemCount(), text);
  list.SetItemData(item, data);
}

}  // namespace

std::wstring CleanItemName(int32_t textId, const wchar_t* english) {
  std::wstring text;
  Translate(text, textId, english);
  // An empty translation falls back to the English name, so the row does not show blank.
  if (text.empty()) text = english;
  return UnescapeAmpersands(text);
}

void InsertActionColumn(CListCtrl& list) {
  RECT client;
  list.GetClientRect(&client);
  std::wstring heading;
  Translate(heading, 45144, L"Action");
  list.InsertColumn(0, heading, LVCFMT_LEFT, client.right - GetSystemMetrics(SM_CXVSCROLL));
  list.SetExtendedStyle(list.GetExtendedStyle() | LVS_EX_FULLROWSELECT);
}

void CActionListCtrl::PreSubclassWindow() {
  CVtxListCtrl::PreSubclassWindow();
  InsertActionColumn(*this);
  Fill();
}

void CActionListCtrl::Fill() {
  DeleteAllItems();
  // With the default row, 0 means the system default and "no action" needs its own id; without it,
  // 0 itself means no action.
  if (m_withDefault) {
    AddRow(*this, CleanItemName(kSystemDefault, L"<system default>"), 0);
    AddRow(*this, CleanItemName(kNoActionCommand, L"<no action>"), kNoActionCommand);
  } else {
    AddRow(*this, CleanItemName(kNoActionCommand, L"<no action>"), 0);
  }
  if (m_table == kCommands) {
    // The command table ends at the row with id -1.
    for (const CommandRow* row = MapCommandTable(); row->id != -1; ++row) {
      AddRow(*this, CleanItemName(row->id, row->name), static_cast<uintptr_t>(row->id));
    }
    return;
  }
  for (const MenuItemRow& row : MenuItemTable()) AddRow(*this, CleanItemName(row.key, row.name), static_cast<uintptr_t>(row.key));
}
