/*
 * Edits the main menu as list rows: Fill loads the keys from the settings, the row operations
 * change only the list, and SaveMenu packs the keys back into the settings. A row is its label,
 * image and key, so moving one means copying these three. The operations on a marked row find it
 * through the selection mark, and do nothing when the mark is outside the list, except that
 * InsertEmpty then picks the nearest valid place.
 */
#include "app/ui/lists/MenuItemListCtrl.h"

#include <algorithm>
#include <string>

#include "app/ui/commands/CommandTable.h"
#include "app/ui/commands/MenuIcons.h"
#include "app/ui/commands/MenuItemTable.h"
#include "app/ui/lists/ActionListCtrl.h"
#include "config/settings/Settings.h"

using namespace plat;

BEGIN_MESSAGE_MAP(CMenuItemListCtrl, CVtxListCtrl)
  ON_NOTIFY_REFLECT_EX(LVN_BEGINDRAG, OnBeginDrag)
END_MESSAGE_MAP()

namespace {

struct Row {
  std::wstring label;
  int image = -1;
  uintptr_t data = 0;
};

Row ReadRow(const CListCtrl& list, int item) {
  LVITEM lv;
  lv.mask = LVIF_IMAGE;
  lv.iItem = item;
  list.GetItem(&lv);
  return Row{list.GetItemText(item, 0), lv.iImage, list.GetItemData(item)};
}

// The result points into the row's label, so the row has to outlive it and keep its label
// unchanged meanwhile.
LVITEM ItemOf(int item, const Row& row) {
  LVITEM lv;
  lv.mask = LVIF_TEXT | LVIF_IMAGE | LVIF_PARAM;
  lv.iItem = item;
  lv.pszText = const_cast<wchar_t*>(row.label.c_str());  // only read by the list
  lv.iImage = row.image;
  lv.lParam = static_cast<LPARAM>(row.data);
  return lv;
}

void WriteRow(CListCtrl& list, int item, const Row& row) {
  const LVITEM lv = ItemOf(item, row);
  list.SetItem(&lv);
}

void InsertRowAt(CListCtrl& list, int item, const Row& row) {
  const LVITEM lv = ItemOf(item, row);
  list.InsertItem(&lv);
}

// The selection mark and the selected state are separate in a list view: the edit methods read the
// mark, the user sees the state.
void Mark(CListCtrl& list, int item) {
  list.SetSelectionMark(item);
  list.SetItemState(item, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
}

}  // namespace

void CMenuItemListCtrl::PreSubclassWindow() {
  CVtxListCtrl::PreSubclassWindow();
  SetNoStylusScrolling(true);
  InsertActionColumn(*this);
  SetImageList(CImageList::FromHandle(GetMenuIconList()), LVSIL_SMALL);
  Fill();
}

void CMenuItemListCtrl::InsertRow(int at, uint32_t key) {
  // A key the table lacks shows as no action.
  const MenuItemRow* row = FindMenuItem(static_cast<int32_t>(key));
  if (row) InsertRowAt(*this, at, Row{CleanItemName(row->key, row->name), MenuIconOf(static_cast<int32_t>(key)), key});
  else InsertRowAt(*this, at, Row{CleanItemName(kNoActionCommand, L"<no action>"), -1, 0});
}

void CMenuItemListCtrl::Fill() {
  DeleteAllItems();
  if (g_settings == nullptr) return;
  for (uint32_t key : g_settings->GetMenuIds()) InsertRow(GetItemCount(), key);
}

void CMenuItemListCtrl::InsertEmpty() {
  const int at = std::max(0, GetSelectionMark());
  InsertRow(std::min(at, GetItemCount()), 0);
  // The count has grown by one here. With 3 rows and a mark of 7, the row goes in at 3 and min(7,
  // 4 - 1) marks it there; with no mark, it goes in at 0.
  Mark(*this, std::min(at, GetItemCount() - 1));
}

void CMenuItemListCtrl::DeleteMarked() {
  const int at = GetSelectionMark();
  if (at >= 0 && at < GetItemCount()) DeleteItem(at);
}

void CMenuItemListCtrl::ReplaceMarked(uint32_t key) {
  const int at = GetSelectionMark();
  if (at < 0 || at >= GetItemCount()) return;
  DeleteItem(at);
  InsertRow(at, key);
  // The inserted row starts unselected, so the mark and selection are set again.
  Mark(*this, at);
}

void CMenuItemListCtrl::SwapMarked(int step) {
  const int at = GetSelectionMark();
  const int other = at + step;
  if (at < 0 || at >= GetItemCount() || other < 0 || other >= GetItemCount()) return;
  // The first row is copied before it is overwritten, or its content would be lost to the swap.
  const Row a = ReadRow(*this, at);
  WriteRow(*this, at, ReadRow(*this, other));
  WriteRow(*this, other, a);
  SetItemState(at, 0, LVIS_SELECTED | LVIS_FOCUSED);
  Mark(*this, other);
}

void CMenuItemListCtrl::OnItemMoved(int from, int to) {
  const int count = GetItemCount();
  if (from < 0 || from >= count || to < 0 || to >= count) return;
  Row row = ReadRow(*this, from);
  if (row.label.size() > 290) row.label.resize(290);
  // The target index counts after the removal: moving 0 to 2 in A B C D leaves B C D, then gives B
  // C A D, with A at index 2.
  DeleteItem(from);
  InsertRowAt(*this, to, row);
}

bool CMenuItemListCtrl::OnBeginDrag(NMHDR* header, LRESULT*) {
  BeginDrag(reinterpret_cast<NMLISTVIEW*>(header)->iItem);
  // False lets the reflected notification go on to the parent window as well.
  return false;
}

std::vector<uint32_t> CMenuItemListCtrl::Keys() const {
  std::vector<uint32_t> keys;
  for (int i = 0; i < GetItemCount(); ++i) keys.push_back(static_cast<uint32_t>(GetItemData(i)));
  return keys;
}

bool CMenuItemListCtrl::SaveMenu() const {
  const std::vector<uint32_t> keys = Keys();
  const auto has = [&](int32_t command) {
    return std::any_of(keys.begin(), keys.end(), [&](uint32_t key) {
      const MenuItemRow* row = FindMenuItem(static_cast<int32_t>(key));
      // An item with a positive parameter does not count, even when its command matches.
      return row && row->command == command && row->parameter <= 0;
    });
  };
  if (!has(kSettingsCommand) || !has(kExitCommand) || g_settings == nullptr) return false;
  std::vector<uint8_t> bytes;
  for (uint32_t key : keys) {
    // Each key takes four bytes, lowest first: 0x00010203 is stored as 03 02 01 00.
    for (int shift = 0; shift < 32; shift += 8) bytes.push_back(static_cast<uint8_t>(key >> shift));
  }
  // The bytes are complete by now, so the write lock covers only the replacement.
  auto lock = g_settings->WriteLock();
  g_settings->system.menu = std::move(bytes);
  return true;
}
