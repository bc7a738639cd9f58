#include "app/ui/buttons/PickerButton.h"

#include <algorithm>
#include <utility>

#include "platform/gfx/gdi.h"
#include "platform/win/screen.h"

using namespace plat;

CPickerButton::~CPickerButton() {
  if (m_popup && IsWindow(m_popup)) plat::DestroyWindow(m_popup);
}

void CPickerButton::PreSubclassWindow() { SendMessage(BM_SETSTYLE, (GetStyle() & ~BS_TYPEMASK) | BS_OWNERDRAW, FALSE); }

RECT CPickerButton::ArrowRect() const {
  RECT client;
  GetClientRect(&client);
  const int ex = GetSystemMetrics(SM_CXEDGE);
  const int ey = GetSystemMetrics(SM_CYEDGE);
  const int side = client.bottom - 2 * ey;
  return RECT{client.right - ex - side, ey, client.right - ex, client.bottom - ey};
}

RECT CPickerButton::DrawFrame(DRAWITEMSTRUCT* di) const {
  RECT arrow = ArrowRect();
  const bool disabled = (di->itemState & ODS_DISABLED) != 0;
  DrawFrameControl(di->hDC, &arrow, DFC_SCROLL,
                   DFCS_SCROLLDOWN | ((IsOpen() || (di->itemState & ODS_SELECTED)) ? DFCS_PUSHED : 0) |
                       (disabled ? DFCS_INACTIVE : 0));
  RECT r = di->rcItem;
  DrawEdge(di->hDC, &r, EDGE_SUNKEN, BF_RECT);
  return RECT{r.left + GetSystemMetrics(SM_CXEDGE), r.top + GetSystemMetrics(SM_CYEDGE), arrow.left,
              r.bottom - GetSystemMetrics(SM_CYEDGE)};
}

void CPickerButton::OpenPopup(const wchar_t* popupClass, WNDPROC proc, int width, int height) {
  if (!GetClassInfo(popupClass, nullptr)) {
    WNDCLASS wc;
    wc.lpfnWndProc = proc;
    wc.lpszClassName = popupClass;
    RegisterClass(wc);
  }
  RECT own;
  GetWindowRect(&own);
  const int screenW = GetSystemMetrics(SM_CXSCREEN);
  const int screenH = GetSystemMetrics(SM_CYSCREEN);
  int left = std::max(0, std::min<int>(own.left, screenW - width));
  int top = own.bottom;
  if (top + height > screenH) top = std::max(0, static_cast<int>(own.top) - height);
  m_popup = CreateWindowEx(0, popupClass, L"", WS_POPUP, left, top, width, height, m_hWnd, 0);
  if (!m_popup) return;
  SetWindowLong(m_popup, GWL_USERDATA, reinterpret_cast<intptr_t>(this));
  plat::ShowWindow(m_popup, SW_SHOWNA);
  m_focusBefore = plat::GetFocus();
  plat::SetFocus(m_popup);
  plat::SetCapture(m_popup);
  Invalidate();
}

void CPickerButton::ClosePopup() {
  HWND popup = std::exchange(m_popup, nullptr);
  if (GetCapture() == popup) ReleaseCapture();
  if (popup && IsWindow(popup)) plat::DestroyWindow(popup);
  if (m_focusBefore && IsWindow(m_focusBefore)) plat::SetFocus(m_focusBefore);
  Invalidate();
}

void CPickerButton::Tell(UINT message, WPARAM value) const {
  if (CWnd* parent = GetParent()) parent->SendMessage(message, value, GetDlgCtrlID());
}

void CPickerButton::Toggle() {
  if (IsOpen()) {
    SendMessage(m_messages.cancelled, m_atOpening, 0);
    return;
  }
  m_atOpening = PickerValue();
  OpenPicker();
  Tell(m_messages.opened, PickerValue());
}

LRESULT CPickerButton::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == m_messages.changed) {
    if (TracksSelection()) SetPickerValue(wParam);
    Tell(m_messages.changed, wParam);
    return 0;
  }
  if (msg == m_messages.accepted || msg == m_messages.cancelled) {
    ClosePopup();
    SetPickerValue(wParam);
    Tell(m_messages.closed, PickerValue());
    Tell(msg, PickerValue());
    if (msg == m_messages.accepted && TellsChangeOnAccept() && PickerValue() != m_atOpening) {
      Tell(m_messages.changed, PickerValue());
    }
    return 0;
  }
  return CButton::WindowProc(msg, wParam, lParam);
}
