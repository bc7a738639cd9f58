/*
 * Arranges a list with one row of equal buttons below it, first as a dialog template and then
 * again for the real screen. LayOutListWithButtons keeps the list's top edge from the template and
 * recomputes its width and bottom and the whole button row. SelectListRow works on the filled list
 * alone.
 */
#include "dialogs/app/task/ListLayout.h"

#include "app/ui/layout/StretchingControl.h"
#include "core/screen/ShellCompat.h"
#include "dialogs/app/common/SoftKeyArea.h"
#include "platform/ui/dialog/dialog.h"
#include "platform/ui/controls/common_control_wrappers.h"
#include "platform/ui/controls/common_controls.h"
#include "platform/ui/controls/control_messages.h"
#include "platform/ui/window/cwnd.h"
#include "platform/ui/window/styles.h"
#include "platform/ui/window/window.h"

void LayOutListWithButtons(CWnd& dialog, int listId, std::initializer_list<int> buttonIds) {
  // Still at the template's size while it fills: the list is laid out to the
  // screen it will cover, before its columns are sized from its width.
  if (auto* full = dynamic_cast<CDialog*>(&dialog); full && full->m_bFullScreen) EmulateFullScreenDialog(dialog.m_hWnd);
  const plat::RECT area = ClientAboveSoftKeys(dialog);
  CWnd* list = dialog.GetDlgItem(listId);
  if (!list) return;
  plat::RECT listRect;
  plat::GetWindowRect(list->m_hWnd, &listRect);
  dialog.ScreenToClient(&listRect);
  int buttonHeight = 0;
  // The first button sets the height for the whole row. Without it the height stays 0, the list
  // takes the full space and no button is moved.
  if (buttonIds.size() > 0) {
    plat::RECT r;
    if (CWnd* first = dialog.GetDlgItem(*buttonIds.begin())) {
      plat::GetWindowRect(first->m_hWnd, &r);
      buttonHeight = r.bottom - r.top;
    }
  }
  const int margin = 2;
  const int width = area.right - area.left - 2 * margin;
  // With the area ending at 300 and buttons 24 high, the list ends at 272 and the buttons run from
  // 274 to 298.
  const int bottom = area.bottom - margin - (buttonHeight > 0 ? buttonHeight + margin : 0);
  plat::MoveWindow(list->m_hWnd, area.left + margin, listRect.top, width, bottom - listRect.top);
  MarkStretchingControl(list->m_hWnd);
  if (buttonHeight <= 0) return;
  const int count = static_cast<int>(buttonIds.size());
  // A width of 236 with three buttons gives 77 each; the pixel left over stays free at the right.
  // The count cannot be 0 here, as a button height needs a first button.
  const int each = (width - (count - 1) * margin) / count;
  int x = area.left + margin;
  for (int id : buttonIds) {
    if (CWnd* button = dialog.GetDlgItem(id)) plat::MoveWindow(button->m_hWnd, x, bottom + margin, each, buttonHeight);
    // Advances for a missing button too, so its place stays empty and the others keep theirs.
    x += each + margin;
  }
}

void SelectListRow(CListCtrl& list, int row) {
  const int rows = list.GetItemCount();
  if (rows == 0) return;
  // After the last of five rows is deleted, asking for row 4 selects row 3; a negative row selects
  // the first.
  row = row < 0 ? 0 : row >= rows ? rows - 1 : row;
  list.SetSelectionMark(row);
  list.SetItemState(row, plat::LVIS_SELECTED | plat::LVIS_FOCUSED, plat::LVIS_SELECTED | plat::LVIS_FOCUSED);
  list.EnsureVisible(row);
}

plat::DialogTemplate ListWithButtonsTemplate(int id, const wchar_t* caption, int cx, int cy, const wchar_t* note,
                                             std::initializer_list<std::pair<int, const wchar_t*>> buttons) {
  using namespace plat;
  constexpr DWORD kTab = WS_CHILD | WS_VISIBLE | WS_TABSTOP;
  const DWORD list = kTab | WS_BORDER | LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS;
  // A note fills 2 to 20, so the list starts below it at 22.
  const int top = note ? 22 : 2;
  std::vector<DialogItemTemplate> items;
  if (note) items.push_back({-1, L"STATIC", note, 2, 2, cx - 4, 18, WS_CHILD | WS_VISIBLE | SS_LEFT, 0});
  items.push_back({1061, L"SysListView32", L"", 2, top, cx - 4, cy - top - 20, list, 0});
  const int count = static_cast<int>(buttons.size());
  // For cx 200 and three buttons the width is 64, with buttons at 2, 68 and 134, the last ending
  // at 198.
  const int width = count > 0 ? (cx - 2 - 2 * count) / count : 0;
  int x = 2;
  for (const auto& [buttonId, text] : buttons) {
    items.push_back({buttonId, L"BUTTON", text, x, cy - 17, width, 15, kTab | BS_PUSHBUTTON, 0});
    x += width + 2;
  }
  return FontDialogTemplate(id, WS_POPUP | WS_CAPTION, caption, cx, cy, std::move(items));
}
