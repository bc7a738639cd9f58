/*
 * Runs the popup of a picker through messages to the button's own window. Toggle keeps the value
 * at opening and lets the derived class open the popup; PopupProc then turns stylus and key input
 * into calls on the picker. An end comes back as the accepted or cancelled message, and WindowProc
 * closes the popup, stores the value and tells the parent, in that order. A non-null m_popup is
 * what marks the picker as open.
 */
#include "app/ui/buttons/PickerButton.h"

#include <algorithm>
#include <utility>

#include "platform/ui/gfx/gdi.h"
#include "platform/ui/window/screen.h"

using namespace plat;

CPickerButton::~CPickerButton() {
  // The popup may already be gone with its owner window, so the handle is tested first.
  if (m_popup && IsWindow(m_popup)) plat::DestroyWindow(m_popup);
}

// The button type is a number, not a set of flags, so the old type is cleared before BS_OWNERDRAW
// goes in.
void CPickerButton::PreSubclassWindow() { SendMessage(BM_SETSTYLE, (GetStyle() & ~BS_TYPEMASK) | BS_OWNERDRAW, FALSE); }

RECT CPickerButton::ArrowRect() const {
  RECT client;
  GetClientRect(&client);
  const int ex = GetSystemMetrics(SM_CXEDGE);
  const int ey = GetSystemMetrics(SM_CYEDGE);
  // The height sets the side: a client 24 high with edges of 2 gives 20, from right - 22 to right
  // - 2.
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

void CPickerButton::OpenPopup(const wchar_t* popupClass, int width, int height) {
  if (!GetClassInfo(popupClass, nullptr)) {
    WNDCLASS wc;
    wc.lpfnWndProc = &CPickerButton::PopupProc;
    wc.lpszClassName = popupClass;
    RegisterClass(wc);
  }
  RECT own;
  GetWindowRect(&own);
  const int screenW = GetSystemMetrics(SM_CXSCREEN);
  const int screenH = GetSystemMetrics(SM_CYSCREEN);
  // Moves left to stay on the screen: left 700, width 200 on 800 pixels gives 600. A popup wider
  // than the screen starts at 0.
  int left = std::max(0, std::min<int>(own.left, screenW - width));
  int top = own.bottom;
  if (top + height > screenH) top = std::max(0, static_cast<int>(own.top) - height);
  m_popup = CreateWindowEx(0, popupClass, L"", WS_POPUP, left, top, width, height, m_hWnd, 0);
  if (!m_popup) return;
  // Messages sent during creation find no user data yet and go to DefWindowProc; from here on they
  // reach the picker.
  SetWindowLong(m_popup, GWL_USERDATA, reinterpret_cast<intptr_t>(this));
  plat::ShowWindow(m_popup, SW_SHOWNA);
  // Has to be read before the focus moves, or ClosePopup could not give it back.
  m_focusBefore = plat::GetFocus();
  plat::SetFocus(m_popup);
  // With the capture, a release outside the popup also arrives in PopupProc, which takes it as a
  // cancel.
  plat::SetCapture(m_popup);
  Invalidate();
}

void CPickerButton::ClosePopup() {
  // Cleared first, so IsOpen is already false for whatever runs during the release and the
  // destruction.
  HWND popup = std::exchange(m_popup, nullptr);
  if (GetCapture() == popup) ReleaseCapture();
  if (popup && IsWindow(popup)) plat::DestroyWindow(popup);
  if (m_focusBefore && IsWindow(m_focusBefore)) plat::SetFocus(m_focusBefore);
  Invalidate();
}

LRESULT CPickerButton::PopupProc(HWND popup, UINT msg, WPARAM wParam, LPARAM lParam) {
  auto* p = reinterpret_cast<CPickerButton*>(plat::GetWindowLong(popup, GWL_USERDATA));
  if (p == nullptr) return plat::DefWindowProc(popup, msg, wParam, lParam);
  RECT client;
  plat::GetClientRect(popup, &client);
  const POINT at{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
  switch (msg) {
    case WM_PAINT: p->PaintPopup(popup); return 0;
    case WM_ERASEBKGND: return 1;
    case WM_LBUTTONDOWN:
    case WM_MOUSEMOVE:
      if (client.Contains(at)) p->PopupPointAt(popup, at);
      return 0;
    case WM_LBUTTONUP: p->EndPopup(client.Contains(at)); return 0;
    // Keeps a dialog from using Enter, Escape and the arrows for its own navigation before
    // WM_KEYDOWN.
    case WM_GETDLGCODE: return DLGC_WANTALLKEYS;
    case WM_KEYDOWN:
      if (wParam == VK_RETURN || wParam == VK_SPACE) p->EndPopup(true);
      else if (wParam == VK_ESCAPE) p->EndPopup(false);
      else p->PopupKey(popup, static_cast<UINT>(wParam));
      return 0;
    default: return plat::DefWindowProc(popup, msg, wParam, lParam);
  }
}

void CPickerButton::EndPopup(bool accept) {
  // A cancel carries the value at opening, which undoes the changes tracked while the popup was
  // open.
  SendMessage(accept ? m_messages.accepted : m_messages.cancelled, accept ? PopupValue() : m_atOpening, 0);
}

void CPickerButton::Tell(UINT message, WPARAM value) const {
  if (CWnd* parent = GetParent()) parent->SendMessage(message, value, GetDlgCtrlID());
}

void CPickerButton::Toggle() {
  if (IsOpen()) {
    EndPopup(false);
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
    // The parent hears of the end only after the popup is closed and the value stored, so
    // PickerValue gives what the setter made of it.
    ClosePopup();
    SetPickerValue(wParam);
    Tell(m_messages.closed, PickerValue());
    Tell(msg, PickerValue());
    // Compared with the value at opening, since tracking has already moved the current one: opened
    // at 2 and accepted at 5 tells a change.
    if (msg == m_messages.accepted && TellsChangeOnAccept() && PickerValue() != m_atOpening) {
      Tell(m_messages.changed, PickerValue());
    }
    return 0;
  }
  return CButton::WindowProc(msg, wParam, lParam);
}
