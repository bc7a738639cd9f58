#include "app/ui/lists/VtxListCtrl.h"

#include <cstdlib>

#include "app/ui/shell/UiMessages.h"
#include "core/screen/ScreenMetrics.h"
#include "platform/win/property_sheet.h"
#include "platform/win/screen.h"

using namespace plat;

BEGIN_MESSAGE_MAP(CVtxListCtrl, CListCtrl)
  ON_WM_LBUTTONDOWN()
  ON_WM_LBUTTONUP()
  ON_WM_MOUSEMOVE()
  ON_MESSAGE(WM_MV_SCROLL_STEP, OnScrollStep)
END_MESSAGE_MAP()

namespace {

constexpr WPARAM kReplayedPress = 0x8000;
constexpr int kDragStart = 8;

}  // namespace

void CVtxListCtrl::PreSubclassWindow() {
  CListCtrl::PreSubclassWindow();
  m_multiSelect = !(GetStyle() & LVS_SINGLESEL);
}

int CVtxListCtrl::ItemFromPoint(POINT point, int& topIndex, int& item) {
  const int count = GetItemCount();
  topIndex = GetTopIndex();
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

void CVtxListCtrl::OnLButtonDown(UINT flags, CPoint point) {
  RECT client;
  GetClientRect(&client);
  if (!m_strokeStarted && !(flags & kReplayedPress) &&
      (point.x <= client.right / 3 || point.x >= 2 * client.right / 3)) {
    m_strokeStarted = true;
    m_strokeStart = point;
  }
  Default();
  if (!m_multiSelect) {
    m_dragPending = true;
    m_pressPoint = point;
  }
  m_buttonDown = true;
}

void CVtxListCtrl::OnMouseMove(UINT flags, CPoint point) {
  if (m_buttonDown && GetAsyncKeyState(0x01) >= 0) {
    // The release went astray (another window had the stylus): end here.
    OnLButtonUp(flags, point);
    return;
  }
  Default();
  if (m_multiSelect) return;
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
  Scroll(plat::SIZE{0, point.y - m_pressPoint.y});
  UpdateWindow();
  PostMessage(WM_MV_SCROLL_STEP, flags | kSelfPostedMove, MAKELPARAM(point.x, point.y));
}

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
  if (m_strokeStart.x >= 2 * third && point.x <= third) command = ID_NEXT_PAGE;
  if (m_strokeStart.x <= third && point.x >= 2 * third) command = ID_PREVIOUS_PAGE;
  if (command == 0) return false;
  HWND page = plat::GetParent(m_hWnd);
  auto* sheet = dynamic_cast<CPropertySheet*>(CWnd::FromHandlePermanent(page ? plat::GetParent(page) : nullptr));
  if (sheet == nullptr) return false;
  sheet->PostMessage(WM_COMMAND, MAKEWPARAM(static_cast<WORD>(command), 1), 0);
  return true;
}

void CVtxListCtrl::StopScrolling() {
  if (GetCapture() == m_hWnd) ReleaseCapture();
  m_scrolling = false;
}

void CVtxListCtrl::OnLButtonUp(UINT, CPoint point) {
  if (m_strokeStarted) FinishStroke(point);
  StopScrolling();
  Default();
  m_dragPending = false;
  m_buttonDown = false;
}
