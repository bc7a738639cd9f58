/*
 * Shows a copy of the current key table, lets callers edit that copy and writes it to the settings
 * in SaveAssignments. Each list row's item data is an index into m_rows, and RowOf turns an item
 * into its row for the getters and setters. Fill leaves out rows without a name, and
 * SaveAssignments repeats the same test on the key table to match list items to it, so the list
 * has to keep the table's order with user keys last. Subclassing only sets the style; the rows
 * appear once Fill is called.
 */
#include "app/ui/lists/KeyAssignListCtrl.h"

#include "app/ui/commands/CommandTable.h"
#include "app/ui/shell/HardwareKeys.h"
#include "config/settings/Settings.h"
#include "core/locale/Localization.h"
#include "platform/ui/window/screen.h"

#include <utility>

using namespace plat;

namespace {

std::wstring Text(int32_t id, const wchar_t* english) {
  std::wstring out;
  Translate(out, id, english);
  return out;
}

// Owned text is shown as it is; other text is the English fallback for the translated id. An empty
// result marks a row that gets no list item.
std::wstring RowName(const KeyRow& row) {
  if (row.flags & kOwnedText) return row.text;
  return row.text.empty() ? std::wstring() : Text(row.id, row.text.c_str());
}

}  // namespace

void CKeyAssignListCtrl::PreSubclassWindow() {
  CVtxListCtrl::PreSubclassWindow();
  SetExtendedStyle(GetExtendedStyle() | LVS_EX_FULLROWSELECT);
}

// A command missing from the table is treated like no command. The row then shows the system
// default if it is a hardware key, unless its action is the explicit "no action" id.
std::wstring CKeyAssignListCtrl::ActionText(const KeyRow& row) {
  if (row.action > 0) {
    if (const CommandRow* command = FindCommand(row.action, MapCommandTable())) return Text(command->id, command->name);
  }
  if (row.action != kNoActionCommand && row.keyCode >= kFirstHardwareKey && row.keyCode <= kLastHardwareKey) {
    return Text(30339, L"<system default>");
  }
  return Text(kNoActionCommand, L"<no action>");
}

void CKeyAssignListCtrl::Fill() {
  DeleteAllItems();
  // Removing column 0 until that fails clears the columns of an earlier Fill, so a second call
  // does not double them.
  while (DeleteColumn(0)) {
  }
  RECT client;
  GetClientRect(&client);
  const int width = client.right - GetSystemMetrics(SM_CXVSCROLL);
  InsertColumn(0, Text(45143, L"Button"), LVCFMT_LEFT, width * 45 / 100);
  InsertColumn(1, Text(45144, L"Action"), LVCFMT_LEFT, width * 55 / 100);
  m_rows.clear();
  for (const KeyRow& row : CurrentKeyTable()) {
    if (RowName(row).empty()) continue;
    m_rows.push_back(row);
  }
  SetImageList(CImageList::FromHandle(GetKeyImageList()), LVSIL_SMALL);
  for (size_t i = 0; i < m_rows.size(); ++i) {
    const std::wstring name = RowName(m_rows[i]);
    LVITEM lv;
    lv.mask = LVIF_TEXT | LVIF_IMAGE | LVIF_PARAM;
    lv.iItem = static_cast<int>(i);
    lv.pszText = const_cast<wchar_t*>(name.c_str());  // only read by the list
    lv.iImage = m_rows[i].image;
    // An index stays valid when AppendUserKey makes the vector reallocate; a pointer to the row
    // would not.
    lv.lParam = static_cast<LPARAM>(i);
    const int item = InsertItem(&lv);
    SetItemText(item, 1, ActionText(m_rows[i]));
  }
}

// An item outside the list or an index outside m_rows gives null, so getters answer 0 and setters
// do nothing.
const KeyRow* CKeyAssignListCtrl::RowOf(int item) const {
  if (item < 0 || item >= GetItemCount()) return nullptr;
  const uintptr_t index = GetItemData(item);
  return index < m_rows.size() ? &m_rows[index] : nullptr;
}

KeyRow* CKeyAssignListCtrl::RowOf(int item) { return const_cast<KeyRow*>(std::as_const(*this).RowOf(item)); }

int32_t CKeyAssignListCtrl::GetAction(int item) const {
  const KeyRow* row = RowOf(item);
  return row ? row->action : 0;
}

void CKeyAssignListCtrl::SetAction(int item, int32_t command) {
  if (KeyRow* row = RowOf(item)) {
    row->action = command;
    SetItemText(item, 1, ActionText(*row));
  }
}

int32_t CKeyAssignListCtrl::GetKeyCode(int item, bool any) const {
  const KeyRow* row = RowOf(item);
  return row && (any || (row->flags & kUserKey)) ? row->keyCode : 0;
}

void CKeyAssignListCtrl::SetKeyCode(int item, int32_t code) {
  KeyRow* row = RowOf(item);
  if (!row || !(row->flags & kUserKey)) return;
  row->keyCode = code;
  row->text = UserKeyText(code);
  SetItemText(item, 0, row->text);
}

bool CKeyAssignListCtrl::IsUserKey(int item) const {
  const KeyRow* row = RowOf(item);
  return row && (row->flags & kUserKey);
}

int CKeyAssignListCtrl::AppendUserKey() {
  // The row joins m_rows first, so that its index, size - 1, can become the item data. Its name
  // stays blank until SetKeyCode gives it one.
  m_rows.push_back(KeyRow{kUserKeyId, GetUserKeyImage(), std::wstring(), 1, 0, kOwnedText | kUserKey});
  LVITEM lv;
  lv.mask = LVIF_TEXT | LVIF_IMAGE | LVIF_PARAM;
  lv.iItem = GetItemCount();
  lv.pszText = const_cast<wchar_t*>(L"");  // only read by the list
  lv.iImage = m_rows.back().image;
  lv.lParam = static_cast<LPARAM>(m_rows.size() - 1);
  const int item = InsertItem(&lv);
  SetItemText(item, 1, ActionText(m_rows.back()));
  return item;
}

void CKeyAssignListCtrl::SaveAssignments() const {
  std::vector<KeyRow> rows;
  int item = 0;
  // Built-in rows in table order: the next list item's action when the row is listed, else none.
  for (const KeyRow& row : CurrentKeyTable()) {
    if (row.flags & kUserKey) break;
    rows.push_back(row);
    // The item counter advances only for named rows. With a table of A, a nameless row and B, A
    // takes the action of item 0, the nameless row gets -1 and B takes item 1.
    rows.back().action = RowName(row).empty() ? -1 : GetAction(item++);
  }
  // The counter now stands at the first item after the built-in rows, so the rest are the user's
  // keys.
  for (; item < GetItemCount(); ++item) {
    if (const KeyRow* row = RowOf(item)) rows.push_back(*row);
  }
  SaveKeyAssignments(rows);
}
