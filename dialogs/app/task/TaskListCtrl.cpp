/*
 * Shows the alternative starts as owner-drawn rows and takes waypoint choices from the keyboard.
 * Fill rebuilds the rows from the task, and row i has to stay start i because the selected row is
 * used as the index into the starts. A choice arrives in WindowProc, changes the starts, and then
 * the task is finished and the rows are filled again.
 */
#include "dialogs/app/task/TaskListCtrl.h"

#include "airspace/dialogs/RowPaint.h"
#include "app/ui/shell/UiMessages.h"
#include "core/locale/Localization.h"
#include "dialogs/app/task/ListLayout.h"
#include "dialogs/app/task/TaskEdits.h"
#include "dialogs/app/task/TaskRowsQuery.h"
#include "dialogs/app/task/TypedName.h"
#include "platform/ui/gfx/gdi.h"
#include "platform/ui/window/paint.h"
#include "platform/ui/controls/common_controls.h"
#include "platform/ui/window/window.h"
#include "waypoints/taskpoint/TaskRunPoint.h"
#include "waypoints/tasks/ActiveTask.h"

using namespace plat;

CTaskListCtrl::~CTaskListCtrl() {
  if (m_bold) DeleteObject(m_bold);
}

void CTaskListCtrl::PreSubclassWindow() {
  CVtxListCtrl::PreSubclassWindow();
  ModifyStyle(0, LVS_OWNERDRAWFIXED);
  SetExtendedStyle(GetExtendedStyle() | LVS_EX_FULLROWSELECT);
  // The font is made anew each time a window is attached, so an earlier one is deleted first.
  if (m_bold) DeleteObject(m_bold);
  m_bold = CreateListFont(true);
  HDC dc = ::plat::GetDC(m_hWnd);
  HGDIOBJ old = SelectObject(dc, m_bold);
  // "Hg" has both an ascender and a descender, so its height fits a full text line.
  SIZE size{};
  GetTextExtentPoint32(dc, L"Hg", 2, &size);
  SelectObject(dc, old);
  ReleaseDC(m_hWnd, dc);
  m_rowHeight = size.cy;
  SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(m_bold), 0);
  RECT r{};
  GetClientRect(&r);
  InsertColumn(0, TranslatedText(0, L"Name"), LVCFMT_LEFT, r.right - r.left - 4);
  // Has to follow the measuring above, since MeasureItem leaves the height alone while m_rowHeight
  // is 0.
  RemeasureItems();
  Fill(0);
}

void CTaskListCtrl::MeasureItem(MEASUREITEMSTRUCT* item) {
  if (m_rowHeight > 0) item->itemHeight = static_cast<UINT>(m_rowHeight);
}

void CTaskListCtrl::DrawItem(DRAWITEMSTRUCT* item) {
  const int row = static_cast<int>(item->itemID);
  const RECT& rect = item->rcItem;
  HDC dc = item->hDC;
  // The drop target and the dragged row are highlighted like the selected one.
  const bool selected = (item->itemState & ODS_SELECTED) || GetDropTarget() == row || GetDraggedItem() == row;
  FillSolid(dc, rect, selected ? GetSysColor(COLOR_HIGHLIGHT) : row % 2 == 0 ? RGB(192, 192, 192) : RGB(255, 255, 255));
  SetBkMode(dc, 1 /*TRANSPARENT*/);
  const COLORREF before = SetTextColor(dc, selected ? GetSysColor(COLOR_HIGHLIGHTTEXT) : RGB(0, 0, 0));
  HGDIOBJ old = SelectObject(dc, m_bold);
  const bool focused = (item->itemState & ODS_FOCUS) && row == m_typedRow;
  DrawTypedName(dc, rect.left + 2, rect.top, L"", SplitTypedName(std::wstring(GetItemText(row, 0)), m_typed, focused));
  SelectObject(dc, old);
  SetTextColor(dc, before);
  if (item->itemState & ODS_FOCUS) DrawFocusRect(dc, &rect);
}

void CTaskListCtrl::SetTypedText(const std::wstring& text, int row) {
  // Unchanged text causes no repaint.
  if (text == m_typed && row == m_typedRow) return;
  m_typed = text;
  m_typedRow = row;
  Invalidate();
}

void CTaskListCtrl::Fill(int selected) {
  DeleteAllItems();
  const int32_t count = m_task.starts.GetCount();
  for (int32_t i = 0; i < count; ++i) {
    CTaskRunPoint* start = m_task.starts.GetStart(i, ITF_LOCK_SHARED, 0);
    // A start that cannot be had still gets a blank row, or the rows after it would no longer
    // match their starts.
    InsertItem(i, start ? std::wstring(start->GetDisplayName()) : std::wstring());
    if (!start) continue;
    start->Unlock(ITF_LOCK_SHARED);
    start->Release();
  }
  InsertItem(count, L"");
  SelectRow(selected);
}

void CTaskListCtrl::SelectRow(int row) { SelectListRow(*this, row); }

LRESULT CTaskListCtrl::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg != WM_MV_KEYBOARD_TARGET) return CVtxListCtrl::WindowProc(msg, wParam, lParam);
  const int row = SelectedRow();
  const TaskRowsAnswer answer =
      AnswerKeyboardQuery(m_task.starts, CTaskStartsBase::kMaxStoredStarts, row, wParam, lParam);
  if (!answer.changed) return answer.result;
  task_edit::Finish(m_task);
  // Selects the row below the one filled, so choices can follow each other: appending start 2
  // selects row 3, the new empty row.
  Fill((answer.appended >= 0 ? answer.appended : row) + 1);
  if (CWnd* parent = GetParent()) parent->SendMessage(0x46F, 0, 0);
  return answer.result;
}
