/*
 * Shows the points of a task as rows of two text lines with an empty row at the end, and lets them
 * be dragged into another order or changed from the keyboard. PreSubclassWindow prepares the fonts
 * and column edges, then Fill builds the rows. What is seen comes from DrawItem, which asks the
 * task for its texts at each paint; the item texts set by Fill are not drawn by it. After a drag
 * or a keyboard change the rows are filled again and the parent is told with message 0x46F.
 */
#include "dialogs/app/task/TaskPointListCtrl.h"

#include <algorithm>
#include <cwchar>

#include "config/settings/Settings.h"
#include "core/locale/Localization.h"
#include "core/text/DateText.h"
#include "airspace/dialogs/RowPaint.h"
#include "dialogs/app/task/TaskPointRows.h"
#include "dialogs/app/task/TypedName.h"
#include "flight/trace/FlightTrace.h"
#include "platform/ui/gfx/gdi.h"
#include "platform/ui/window/paint.h"
#include "platform/ui/window/screen.h"
#include "polar/PolarFigures.h"
#include "app/ui/shell/UiMessages.h"
#include "dialogs/app/task/ListLayout.h"
#include "dialogs/app/task/TaskEdits.h"
#include "dialogs/app/task/TaskRowsQuery.h"
#include "platform/ui/controls/common_controls.h"
#include "platform/ui/window/window.h"
#include "waypoints/taskpoint/TaskRunPoint.h"
#include "waypoints/tasks/ActiveTask.h"
#include "waypoints/tasks/TaskUnits.h"

using namespace plat;

BEGIN_MESSAGE_MAP(CTaskPointListCtrl, CVtxListCtrl)
  ON_NOTIFY_REFLECT_EX(LVN_BEGINDRAG, OnBeginDrag)
END_MESSAGE_MAP()

std::wstring TaskRowLabel(int row, int count) {
  // With four points the labels are start, "1. ", "2. " and finish. The start is tested first, so
  // a single point counts as the start.
  if (row == 0) return TranslatedText(45116, L"Start: ");
  if (row == count - 1) return TranslatedText(45117, L"Finish: ");
  return std::to_wstring(row) + L". ";
}

CTaskPointListCtrl::~CTaskPointListCtrl() {
  if (m_font) DeleteObject(m_font);
  if (m_bold) DeleteObject(m_bold);
}

namespace {
// Measures in the font selected into the dc, so the caller selects it first; TextHeight selects
// its own and puts the old one back.
int TextWidth(HDC dc, const std::wstring& text) {
  SIZE size{};
  GetTextExtentPoint32(dc, text.c_str(), static_cast<int>(text.size()), &size);
  return size.cx;
}
int TextHeight(HDC dc, HFONT font, const wchar_t* text) {
  HGDIOBJ old = SelectObject(dc, font);
  SIZE size{};
  GetTextExtentPoint32(dc, text, static_cast<int>(std::wcslen(text)), &size);
  SelectObject(dc, old);
  return size.cy;
}

// The widest text of each value column: the bearing or the start's altitude,
// the leg or the start's speed, the distance from the start; the time is
// measured in the form the locale gives it.
const wchar_t* const kWidestValues[3][2] = {{L"9999m", L"360\u00B0"}, {L"9999km", L"999km/h"}, {L"9999km", L"9999km"}};

int TimeWidth(HDC dc) {
  std::wstring noon;
  FormatTime(noon, 0.5, true);
  return TextWidth(dc, L" " + noon);
}
}  // namespace

// The row is the height of an "H" in both fonts; each value column is as wide
// as its widest text, the gaps between them shrinking on a narrow list, so
// the first value keeps its left margin.
void CTaskPointListCtrl::MakeFontsAndColumns() {
  // The old fonts are deleted first, so this can run again without leaking them.
  if (m_font) DeleteObject(m_font);
  if (m_bold) DeleteObject(m_bold);
  m_font = CreateListFont(false);
  m_bold = CreateListFont(true);
  RECT client{};
  GetClientRect(&client);
  // Room for the scroll bar is kept free whether or not it shows.
  const int width = client.right - client.left - GetSystemMetrics(SM_CXVSCROLL);
  HDC dc = ::plat::GetDC(m_hWnd);
  m_rowHeight = TextHeight(dc, m_font, L"H") + TextHeight(dc, m_bold, L"H");
  HGDIOBJ old = SelectObject(dc, m_font);
  int widths[4] = {};
  for (int i = 0; i < 3; ++i)
    widths[i] = std::max(TextWidth(dc, kWidestValues[i][0]), TextWidth(dc, kWidestValues[i][1]));
  widths[3] = TimeWidth(dc);
  constexpr int kMargin = 4, kMaxGap = 10;
  // With a width of 200 and texts of 170 in total the gap is (200 - 4 - 170) / 3 = 8; at 240 it
  // would be 22 and is held to 10, and on a list too narrow it is 0.
  const int gap = std::clamp((width - kMargin - widths[0] - widths[1] - widths[2] - widths[3]) / 3, 0, kMaxGap);
  m_columns[3] = std::max(0, width);
  // The columns are right edges, worked out from the right: with the last at 200, a time 50 wide
  // and a gap of 8, the one before it ends at 142.
  for (int i = 2; i >= 0; --i) m_columns[i] = std::max(0, m_columns[i + 1] - widths[i + 1] - gap);
  SelectObject(dc, old);
  ReleaseDC(m_hWnd, dc);
  SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(m_font), 0);
}

void CTaskPointListCtrl::MeasureItem(MEASUREITEMSTRUCT* item) {
  // Before the fonts are made the row height is 0, and the height already in the item is left
  // alone.
  if (m_rowHeight > 0) item->itemHeight = static_cast<UINT>(m_rowHeight);
}


void CTaskPointListCtrl::DrawItem(DRAWITEMSTRUCT* item) {
  const int row = static_cast<int>(item->itemID);
  const RECT& rect = item->rcItem;
  HDC dc = item->hDC;
  // During a drag both the dragged row and the one under it are marked.
  const bool selected = (item->itemState & ODS_SELECTED) || GetDropTarget() == row || GetDraggedItem() == row;
  COLORREF background = row % 2 == 0 ? RGB(192, 192, 192) : RGB(255, 255, 255);
  COLORREF color = RGB(0, 0, 0);
  if (selected) {
    background = GetSysColor(COLOR_HIGHLIGHT);
    color = GetSysColor(COLOR_HIGHLIGHTTEXT);
  }
  FillSolid(dc, rect, background);
  const CPolarFigures polar = g_settings ? g_settings->polar.Figures() : CPolarFigures();
  // The empty last row is painted here too, so row can equal the number of points.
  const STaskPointRow texts = TaskPointRowTexts(m_task, row, polar, TaskUnits(), GetFlightTrace());
  SetBkMode(dc, 1 /*TRANSPARENT*/);
  SetTextColor(dc, color);
  const int boldHeight = TextHeight(dc, m_bold, L"H"), normalHeight = TextHeight(dc, m_font, L"H");
  // Centres the bold line at three quarters of the row and, below, the normal one at a quarter. In
  // a row from 0 to 40 a bold height of 16 gives 22, so the line covers 22 to 38 around 30.
  const int lower = (rect.top + 3 * rect.bottom - 2 * boldHeight) / 4;
  const int upper = (3 * rect.top + rect.bottom - 2 * normalHeight) / 4;
  const auto text = [dc](const std::wstring& shown, int left, int top, int right, UINT align) {
    // The height of 1000 has no effect on the result: a single line is drawn from the top and is
    // not clipped.
    RECT line{left, top, right, top + 1000};
    DrawText(dc, shown.c_str(), static_cast<int>(shown.size()), &line, align | DT_SINGLELINE | DT_NOPREFIX | DT_NOCLIP);
  };
  HGDIOBJ old = SelectObject(dc, m_bold);
  // Typed text is shown in the row it was typed for, and there just while that row has the focus.
  const bool focused = (item->itemState & ODS_FOCUS) && row == m_typedRow;
  DrawTypedName(dc, rect.left + 2, lower, texts.label, SplitTypedName(texts.pointName, m_typed, focused));
  SelectObject(dc, m_font);
  text(texts.radius, rect.left, lower, rect.left + m_columns[3], DT_RIGHT);
  for (int i = 0; i < 4; ++i) text(texts.values[i], rect.left, upper, rect.left + m_columns[i], DT_RIGHT);
  SelectObject(dc, old);
  if (item->itemState & ODS_FOCUS) DrawFocusRect(dc, &rect);
}

void CTaskPointListCtrl::SetTypedText(const std::wstring& text, int row) {
  // Unchanged text ends here and spares a repaint.
  if (text == m_typed && row == m_typedRow) return;
  m_typed = text;
  m_typedRow = row;
  Invalidate();
}

void CTaskPointListCtrl::PreSubclassWindow() {
  CVtxListCtrl::PreSubclassWindow();
  ModifyStyle(0, LVS_OWNERDRAWFIXED);
  SetExtendedStyle(GetExtendedStyle() | LVS_EX_FULLROWSELECT);
  // Must come before RemeasureItems, so that MeasureItem has a row height to give.
  MakeFontsAndColumns();
  RECT r{};
  GetClientRect(&r);
  const int width = r.right - r.left - 4;
  InsertColumn(0, TranslatedText(45115, L"Point"), LVCFMT_LEFT, width * 50 / 100);
  InsertColumn(1, TranslatedText(45118, L"Zone"), LVCFMT_RIGHT, width * 22 / 100);
  InsertColumn(2, TranslatedText(45124, L"Leg"), LVCFMT_RIGHT, width * 28 / 100);
  RemeasureItems();
  Fill(0);
}

void CTaskPointListCtrl::Fill(int selected) {
  DeleteAllItems();
  const int32_t count = m_task.GetCount();
  CUnitConverter& units = TaskUnits();
  for (int32_t i = 0; i < count; ++i) {
    // The point comes referenced and share-locked; both are given back below once its texts are
    // made.
    CTaskRunPoint* point = m_task.GetPoint(i, ITF_LOCK_SHARED, 0);
    std::wstring name = TaskRowLabel(i, count), radius, leg;
    if (point) {
      if (point->zone.assignedArea) name += L"AAT-";
      name += point->GetDisplayName();
      if (point->zone.lineOnly) radius = TranslatedText(45128, L"line") + L" ";
      std::wstring text;
      radius += units.FormatDistanceAuto(text, point->zone.r1, true);
      // The start has no leg, and a leg not yet worked out stays blank.
      if (i > 0 && point->zone.legDistance != CTaskBase::kUnset) units.FormatDistanceAuto(leg, point->zone.legDistance, true);
      point->Unlock(ITF_LOCK_SHARED);
      point->Release();
    }
    InsertItem(i, name);
    SetItemText(i, 1, radius);
    SetItemText(i, 2, leg);
  }
  // The empty row has the index count, one past the last point; dragging from it or dropping on it
  // is refused.
  InsertItem(count, L"");
  SelectRow(selected);
}

int CTaskPointListCtrl::SelectedRow() const { return GetSelectionMark(); }

void CTaskPointListCtrl::SelectRow(int row) { SelectListRow(*this, row); }

bool CTaskPointListCtrl::OnBeginDrag(NMHDR* header, LRESULT* result) {
  const auto* view = reinterpret_cast<NMLISTVIEW*>(header);
  if (view->iItem >= 0 && view->iItem < m_task.GetCount()) BeginDrag(view->iItem);
  *result = 0;
  return true;
}

void CTaskPointListCtrl::OnItemMoved(int from, int to) {
  const int32_t count = m_task.GetCount();
  // A drop on the empty row does nothing.
  if (from < 0 || from >= count || to < 0 || to >= count || from == to) return;
  const int step = to > from ? 1 : -1;
  // The point travels by single exchanges with its neighbour: from 1 to 3 it moves at 1 and then
  // at 2, and the points it passes shift by one and keep their order.
  for (int row = from; row != to; row += step) task_edit::MovePoint(m_task, row, step);
  Fill(to);
  // Posted, so the parent acts on it after the drop has been dealt with.
  if (CWnd* parent = GetParent()) parent->PostMessage(0x46F, 0, 0);
}

LRESULT CTaskPointListCtrl::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_LBUTTONDOWN) {
    // A held press on a row opens its point (the editor hears the gesture).
    const LRESULT result = CVtxListCtrl::WindowProc(msg, wParam, lParam);
    TellHoldOnRow(lParam);
    return result;
  }
  if (msg != WM_MV_KEYBOARD_TARGET) return CVtxListCtrl::WindowProc(msg, wParam, lParam);
  const int row = SelectedRow();
  const TaskRowsAnswer answer = AnswerKeyboardQuery(m_task, task_edit::kMaxPoints, row, wParam, lParam);
  // A query that changed nothing is just answered, with no refill and no word to the parent.
  if (!answer.changed) return answer.result;
  // Finished before Fill, so the rows show the task's new figures.
  task_edit::Finish(m_task);
  // The selection goes one row on: after a change in row 2 it is row 3. A point appended at index
  // 4 as the last one selects row 5, the empty row, ready for the next.
  Fill((answer.appended >= 0 ? answer.appended : row) + 1);
  if (CWnd* parent = GetParent()) {
    // Sent, not posted, so the parent has dealt with the change before the message that opens the
    // new point arrives.
    parent->SendMessage(0x46F, 0, 0);
    if (answer.appended >= 0) parent->PostMessage(WM_MV_EDIT_TASK_POINT, static_cast<WPARAM>(answer.appended), 0);
  }
  return answer.result;
}
