/*
 * Turns stylus presses, moves and releases into page strokes, scrolling, item moves or range
 * selection. OnLButtonDown notes the press and picks the mode, OnMouseMove acts on it, and
 * OnLButtonUp or OnDropClick ends it. Scrolling in a single-selection list runs as a loop of
 * posted messages: OnMouseMove scrolls and posts a step, and OnScrollStep posts the move back
 * until a release is waiting. Multi-selection presses outside the check boxes bypass the control's
 * own handling, so focus, selection and the click notification are produced here.
 */
#include "app/ui/lists/VtxListCtrl.h"

#include <algorithm>
#include <cstdlib>

#include "app/ui/shell/Gesture.h"
#include "app/ui/shell/UiMessages.h"
#include "core/screen/ScreenMetrics.h"
#include "platform/ui/window/input.h"
#include "platform/ui/dialog/property_sheet.h"
#include "platform/ui/menu/resources.h"
#include "platform/ui/window/screen.h"

using namespace plat;

BEGIN_MESSAGE_MAP(CVtxListCtrl, CListCtrl)
  ON_WM_LBUTTONDOWN()
  ON_WM_LBUTTONUP()
  ON_WM_MOUSEMOVE()
  ON_NOTIFY_REFLECT_EX(NM_CLICK, OnDropClick)
  ON_MESSAGE(WM_MV_SCROLL_STEP, OnScrollStep)
END_MESSAGE_MAP()

namespace {

// A press carrying this flag does not begin a page stroke.
constexpr WPARAM kVtxListCtrlReplayedPress = 0x8000;
// Compared with the horizontal and vertical distances added together: 5 across and 4 down make 9
// and start scrolling.
constexpr int kDragStart = 8;
constexpr int kScrollStepX = 5;

void ShowCursor(int id) { SetCursor(LoadCursor(nullptr, id)); }

}  // namespace

void CVtxListCtrl::PreSubclassWindow() {
  CListCtrl::PreSubclassWindow();
  // The style is cached here, so later changes must go through SetMultiSelect or ReadCheckBoxStyle
  // to be noticed.
  m_multiSelect = !(GetStyle() & LVS_SINGLESEL);
  ReadCheckBoxStyle();
}

void CVtxListCtrl::SetMultiSelect(bool on) {
  ModifyStyle(on ? LVS_SINGLESEL : 0, on ? 0 : LVS_SINGLESEL);
  m_multiSelect = on;
}

void CVtxListCtrl::ReadCheckBoxStyle() { m_checkBoxes = (GetExtendedStyle() & LVS_EX_CHECKBOXES) != 0; }

int CVtxListCtrl::SelectAll(bool select) {
  SetSelectionMark(0);
  const int count = GetItemCount();
  for (int i = 0; i < count; ++i) SetItemState(i, select ? LVIS_SELECTED : 0, LVIS_SELECTED);
  return count;
}

// Sends the list a position change with its present place and size. SWP_NOSIZE is left out, so the
// control treats it as a resize and asks for the item height again.
void CVtxListCtrl::RemeasureItems() {
  RECT r;
  GetWindowRect(&r);
  HWND parent = plat::GetParent(m_hWnd);
  POINT at{r.left, r.top};
  if (parent) plat::ScreenToClient(parent, &at);
  WINDOWPOS pos;
  pos.hwnd = m_hWnd;
  pos.x = at.x;
  pos.y = at.y;
  pos.cx = r.Width();
  pos.cy = r.Height();
  pos.flags = SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOOWNERZORDER;
  SendMessage(WM_WINDOWPOSCHANGED, 0, reinterpret_cast<LPARAM>(&pos));
}

void CVtxListCtrl::BeginDrag(int item) {
  if (m_scrolling) return;
  m_draggedItem = item;
  if (item < 0) m_dropTarget = -1;
}

int CVtxListCtrl::ItemFromPoint(POINT point, int& topIndex, int& item) {
  const int count = GetItemCount();
  topIndex = GetTopIndex();
  // Height and top are measured once, from the first visible row, and then reused, which relies on
  // rows of equal height. With top index 10, first top 0 and height 20, y 50 gives 10 + 2 = item
  // 12.
  if (m_itemHeight <= 0 && count > 0) {
    RECT r{};
    GetItemRect(topIndex, &r, LVIR_BOUNDS);
    m_itemHeight = std::max(1, static_cast<int>(r.Height()));
    m_firstItemTop = r.top;
  }
  item = std::max(0, topIndex + (point.y - m_firstItemTop) / std::max(1, m_itemHeight));
  if (item >= count) item = -1;
  return count;
}

int CVtxListCtrl::LabelLeft() {
  if (m_labelLeft < 0 && GetItemCount() > 0) {
    RECT label{};
    GetItemRect(GetTopIndex(), &label, LVIR_LABEL);
    m_labelLeft = label.left;
  }
  return m_labelLeft;
}

void CVtxListCtrl::OnLButtonDown(UINT flags, CPoint point) {
  RECT client;
  GetClientRect(&client);
  // Only a press in an outer third can begin a stroke: in a list 240 wide, x up to 80 or from 160.
  // The check state is saved before Default() can toggle it, for FinishStroke to put back.
  if (!m_strokeStarted && !(flags & kVtxListCtrlReplayedPress) &&
      (point.x <= client.right / 3 || point.x >= 2 * client.right / 3)) {
    m_strokeStarted = true;
    m_strokeStart = point;
    if (m_checkBoxes) {
      int top = 0;
      ItemFromPoint(point, top, m_pressedItem);
      m_savedCheck = m_pressedItem >= 0 && GetCheck(m_pressedItem);
    }
  }
  // Must come before Default(), or it would discard an item picked for moving while the control
  // handles the press.
  BeginDrag(-1);
  m_checkBoxPress = false;
  m_clientRect = client;
  if (!m_multiSelect) {
    Default();
    m_dragPending = true;
    m_pressPoint = point;
  } else if (m_checkBoxes && point.x < LabelLeft()) {
    m_checkBoxPress = true;
    Default();
  } else {
    MultiSelectPress(point);
  }
  m_buttonDown = true;
}

void CVtxListCtrl::MultiSelectPress(CPoint point) {
  if (plat::GetFocus() != m_hWnd) SetFocus();
  // With the press point equal to the current point, TrackSelection sees no sideways movement and
  // cannot scroll on the press itself.
  m_pressPoint = point;
  bool selected = true;
  const int item = TrackSelection(point, true, &selected);
  NotifyClick(item, selected, point);
  if (!m_toggleOnTap) {
    // Capture keeps the moves coming when the stylus leaves the list. It is taken after
    // NotifyClick, because a click reflected to OnDropClick would end the scrolling again. With
    // toggle on tap, moves select nothing.
    SetCapture();
    m_scrolling = true;
  }
}

void CVtxListCtrl::NotifyClick(int item, bool selected, POINT point) {
  NMLISTVIEW nm;
  nm.hdr.hwndFrom = m_hWnd;
  nm.hdr.idFrom = static_cast<UINT_PTR>(GetDlgCtrlID());
  nm.hdr.code = static_cast<UINT>(NM_CLICK);
  nm.iItem = item;
  nm.uNewState = selected ? LVIS_SELECTED : 0;
  nm.uOldState = selected ? 0 : LVIS_SELECTED;
  nm.uChanged = LVIF_STATE;
  nm.ptAction = point;
  if (HWND parent = plat::GetParent(m_hWnd)) plat::SendMessage(parent, WM_NOTIFY, nm.hdr.idFrom, reinterpret_cast<LPARAM>(&nm));
}

int CVtxListCtrl::TrackSelection(POINT point, bool select, bool* selected) {
  int top = 0;
  int item = -1;
  const int count = ItemFromPoint(point, top, item);
  const auto recompute = [&] {
    top = GetTopIndex();
    item = std::clamp(top + (point.y - m_firstItemTop) / std::max(1, m_itemHeight), 0, std::max(0, count - 1));
    m_pressPoint = point;
  };
  // Outside the list, a row is scrolled only after more than 5 pixels of sideways movement. As
  // recompute resets the press point, each further row needs that movement again.
  const bool stepAside = std::abs(point.x - m_pressPoint.x) > kScrollStepX;
  if (point.y < 0 && top > 0 && stepAside) {
    EnsureVisible(top - 1);
    recompute();
  } else if (point.y >= m_clientRect.bottom && m_clientRect.bottom > 0 && stepAside && count > 0) {
    EnsureVisible(std::clamp(item < 0 ? count - 1 : item + 1, 0, count - 1));
    recompute();
  }
  if (item < 0) return item;
  if (select) {
    SetSelectionMark(item);
    SetItemState(item, LVIS_FOCUSED, LVIS_FOCUSED);
    if (m_toggleOnTap) {
      const bool now = !(GetItemState(item, LVIS_SELECTED) & LVIS_SELECTED);
      SetItemState(item, now ? LVIS_SELECTED : 0, LVIS_SELECTED);
      if (selected) *selected = now;
    } else {
      // The mark has just moved to this item, so the range is this one row and all others are
      // deselected.
      SelectRange(item);
    }
    return item;
  }
  SelectRange(item);
  return item;
}

// With the mark at 5 and item 2, rows 2 to 5 end up selected and the rest not. Only rows whose
// state differs are written, sparing needless change notifications. Without a mark the selection
// stays untouched.
void CVtxListCtrl::SelectRange(int item) {
  const int anchor = GetSelectionMark();
  if (anchor < 0) {
    m_rangeLow = m_rangeHigh = -1;
    return;
  }
  m_rangeLow = std::min(anchor, item);
  m_rangeHigh = std::max(anchor, item);
  const int count = GetItemCount();
  for (int i = 0; i < count; ++i) {
    const bool in = i >= m_rangeLow && i <= m_rangeHigh;
    if (((GetItemState(i, LVIS_SELECTED) & LVIS_SELECTED) != 0) != in) SetItemState(i, in ? LVIS_SELECTED : 0, LVIS_SELECTED);
  }
}

void CVtxListCtrl::OnMouseMove(UINT flags, CPoint point) {
  // The high bit of the key state means "down", so a value of zero or more says the button is up.
  if (m_buttonDown && GetAsyncKeyState(0x01) >= 0) {
    // The release went astray (another window had the stylus): end here.
    OnLButtonUp(flags, point);
    return;
  }
  Default();
  if (m_multiSelect) {
    if (m_scrolling) TrackSelection(point, false);
    return;
  }
  if (m_draggedItem >= 0) {
    if (m_scrolling) StopScrolling();
    const int target = HitTest(point);
    if (target >= 0) MarkDropTarget(target);
    return;
  }
  if (m_dragPending) {
    if (m_noStylusScrolling) {
      m_dragPending = false;
    } else if (std::abs(point.x - m_pressPoint.x) + std::abs(point.y - m_pressPoint.y) > kDragStart) {
      m_dragPending = false;
      SetCapture();
      m_scrolling = true;
    }
  }
  if (!m_scrolling) return;
  ShowCursor(IDC_HAND);
  // The press point stays fixed while scrolling, so the distance acts as speed: held 30 pixels
  // below the press, each step asks for another 30.
  Scroll(plat::SIZE{0, point.y - m_pressPoint.y});
  UpdateWindow();
  PostMessage(WM_MV_SCROLL_STEP, flags | kSelfPostedMove, MAKELPARAM(point.x, point.y));
}

void CVtxListCtrl::MarkDropTarget(int item) {
  if (item == m_dropTarget) return;
  if (m_dropTarget >= 0) {
    SetItemState(m_dropTarget, 0, LVIS_DROPHILITED);
    RedrawItems(m_dropTarget, m_dropTarget);
  }
  m_dropTarget = item;
  SetItemState(item, LVIS_DROPHILITED, LVIS_DROPHILITED);
  RedrawItems(item, item);
}

// A waiting release ends the loop, a real move replaces the repeated one, and otherwise the old
// point is posted again. Queued steps and moves are dropped first, so stale points cannot scroll
// on.
LRESULT CVtxListCtrl::OnScrollStep(WPARAM flags, LPARAM point) {
  MSG msg;
  auto dropWaiting = [this, &msg] {
    while (PeekMessage(&msg, m_hWnd, WM_MV_SCROLL_STEP, WM_MV_SCROLL_STEP, PM_REMOVE)) {
    }
    while (PeekMessage(&msg, m_hWnd, WM_MOUSEMOVE, WM_MOUSEMOVE, PM_REMOVE)) {
    }
  };
  if (PeekMessage(&msg, m_hWnd, WM_LBUTTONUP, WM_LBUTTONUP, PM_NOREMOVE)) {
    dropWaiting();
    return 0;
  }
  if (PeekMessage(&msg, m_hWnd, WM_MOUSEMOVE, WM_MOUSEMOVE, PM_NOREMOVE) && !(msg.wParam & kSelfPostedMove)) {
    // Copied because dropWaiting overwrites msg.
    const MSG real = msg;
    dropWaiting();
    PostMessage(WM_MOUSEMOVE, real.wParam, real.lParam);
    return 0;
  }
  // The stylus stands still away from the press: keep scrolling by the same step.
  if (m_scrolling) PostMessage(WM_MOUSEMOVE, flags, point);
  return 0;
}

bool CVtxListCtrl::FinishStroke(CPoint point) {
  m_strokeStarted = false;
  RECT client;
  GetClientRect(&client);
  const int third = client.right / 3;
  if (std::abs(point.y - m_strokeStart.y) > ScaleY(50)) return false;
  UINT command = 0;
  // In a list 240 wide, a stroke from x 200 to 60 asks for the next page, and from 60 to 200 for
  // the previous one.
  if (m_strokeStart.x >= 2 * third && point.x <= third) command = ID_NEXT_PAGE;
  if (m_strokeStart.x <= third && point.x >= 2 * third) command = ID_PREVIOUS_PAGE;
  if (command == 0) return false;
  HWND page = plat::GetParent(m_hWnd);
  auto* sheet = dynamic_cast<CPropertySheet*>(CWnd::FromHandlePermanent(page ? plat::GetParent(page) : nullptr));
  if (sheet == nullptr) return false;
  // A stroke that began on a check box leaves it as it was.
  if (m_checkBoxes && m_pressedItem >= 0 && m_pressedItem < GetItemCount()) SetCheck(m_pressedItem, m_savedCheck);
  sheet->PostMessage(WM_COMMAND, MAKEWPARAM(static_cast<WORD>(command), 1), 0);
  return true;
}

void CVtxListCtrl::StopScrolling() {
  if (GetCapture() == m_hWnd) ReleaseCapture();
  m_scrolling = false;
}

// Clears both indices, so a second call for the same release, from OnDropClick during Default(),
// does nothing. OnItemMoved runs while the dragged index is still set.
void CVtxListCtrl::Drop() {
  const int target = m_dropTarget;
  m_dropTarget = -1;
  if (target >= 0) {
    SetItemState(target, 0, LVIS_DROPHILITED);
    RedrawItems(target, target);
    if (m_draggedItem >= 0 && m_draggedItem != target) OnItemMoved(m_draggedItem, target);
  }
  m_draggedItem = -1;
}

void CVtxListCtrl::OnLButtonUp(UINT, CPoint point) {
  if (m_strokeStarted) FinishStroke(point);
  if (m_multiSelect) {
    // The control gets the release only if it also got the press; MultiSelectPress kept the others
    // from it.
    if (m_checkBoxPress) Default();
    else StopScrolling();
  } else {
    Drop();
    StopScrolling();
    Default();
  }
  m_dragPending = false;
  m_checkBoxPress = false;
  m_buttonDown = false;
  ShowCursor(IDC_ARROW);
}

// Ends the press as OnLButtonUp does, except that a started stroke stays open for the release.
bool CVtxListCtrl::OnDropClick(NMHDR*, LRESULT*) {
  if (!m_multiSelect) Drop();
  StopScrolling();
  m_dragPending = false;
  m_checkBoxPress = false;
  m_buttonDown = false;
  ShowCursor(IDC_ARROW);
  return false;  // the parent hears of the click too
}

void CVtxListCtrl::TellHoldOnRow(LPARAM point) {
  // The point is not checked against the rows: any selected row is enough.
  if (IsWindow(m_hWnd) && GetNextItem(-1, LVNI_SELECTED) >= 0)
    RecognizeTapAndHold(m_hWnd, GET_X_LPARAM(point), GET_Y_LPARAM(point), true);
}
