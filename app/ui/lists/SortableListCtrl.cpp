/*
 * Turns the list's notifications and messages into questions for the derived class. A header tap
 * becomes a signed sort number for SortByTap, while the control's own find request and the
 * on-screen keyboard both end in FindTyped, which reads the names through ItemText. No rows or
 * sort state are kept here.
 */
#include "app/ui/lists/SortableListCtrl.h"

#include <algorithm>
#include <cstdlib>
#include <cwctype>

#include "app/ui/lists/OwnerData.h"
#include "app/ui/shell/UiMessages.h"
#include "platform/ui/controls/common_controls.h"
#include "platform/ui/controls/control_messages.h"

using namespace plat;

// The modulo visits each row once: from start 3 of 5 rows the order is 3, 4, 0, 1, 2. A negative
// start counts as 0, and an empty list never reaches the modulo.
int CSortableListCtrl::FindTyped(const std::wstring& typed, int start) {
  const int count = GetItemCount();
  for (int n = 0; n < count; ++n) {
    const int row = (std::max(start, 0) + n) % count;
    const std::wstring name = ItemText(row, 0);
    if (name.size() >= typed.size() &&
        std::equal(typed.begin(), typed.end(), name.begin(),
                   [](wchar_t a, wchar_t b) { return std::towupper(a) == std::towupper(b); }))
      return row;
  }
  return -1;
}

LRESULT CSortableListCtrl::AnswerKeyboard(WPARAM what, LPARAM data) {
  if (what == 0) {
    // A target whose text starts empty: each keyboard text is a new search.
    if (auto* buffer = reinterpret_cast<wchar_t*>(data)) buffer[0] = L'\0';
    return 1;
  }
  if (what != 1 || data == 0) return 0;
  const int row = FindTyped(reinterpret_cast<const wchar_t*>(data), 0);
  if (row >= 0) {
    // Index -1 clears every row first, so only the found row ends up selected; without a match the
    // old selection stays.
    SetItemState(-1, 0, LVIS_SELECTED | LVIS_FOCUSED);
    SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    SetSelectionMark(row);
    EnsureVisible(row, false);
  }
  return 1;
}

LRESULT CSortableListCtrl::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_MV_KEYBOARD_TARGET) return AnswerKeyboard(wParam, lParam);
  if (msg == LVM_GETITEMTEXT)
    return AnswerItemText(lParam, [this, wParam](int sub) { return ItemText(static_cast<int>(wParam), sub); });
  return CVtxListCtrl::WindowProc(msg, wParam, lParam);
}

bool CSortableListCtrl::OnChildNotify(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  if (msg != WM_NOTIFY) return CVtxListCtrl::OnChildNotify(msg, wParam, lParam, result);
  const auto* header = reinterpret_cast<const NMHDR*>(lParam);
  if (header->code == static_cast<UINT>(LVN_COLUMNCLICK)) {
    const int column = reinterpret_cast<const NMLISTVIEW*>(lParam)->iSubItem;
    const int32_t sort = CurrentSort();
    // Columns count from 0 but sorts from 1, so that column 0 can carry a sign too. With sort 3, a
    // tap on column 2 gives -3 and a tap on column 0 gives 1.
    SortByTap(std::abs(sort) == column + 1 ? -sort : column + 1);
    if (result) *result = 0;
    return true;
  }
  if (header->code == static_cast<UINT>(LVN_ODFINDITEM)) {
    const auto* find = reinterpret_cast<const NMLVFINDITEM*>(lParam);
    if (result) *result = find->lvfi.psz ? FindTyped(find->lvfi.psz, find->iStart) : -1;
    return true;
  }
  return CVtxListCtrl::OnChildNotify(msg, wParam, lParam, result);
}
