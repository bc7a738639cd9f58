/*
 * Gives push buttons, check boxes, radio buttons and group boxes their behaviour from the messages
 * Handle receives. A mouse release inside the button, the space key and BM_CLICK lead to Click,
 * which changes the check state by type, redraws and notifies. BM_SETCHECK changes the state
 * without a BN_CLICKED, so a radio button can clear its siblings without each of them reporting a
 * click.
 */
#include "platform/ui/controls/button_control.h"

#include <vector>

namespace plat::ctl {
namespace {

bool IsRadio(UINT type) { return type == BS_RADIOBUTTON || type == BS_AUTORADIOBUTTON; }

// The siblings of a radio button's group: from the WS_GROUP control before it to the next one.
std::vector<HWND> GroupOf(HWND hwnd) {
  const std::vector<HWND> siblings = GetChildren(GetParent(hwnd));
  size_t self = 0;
  while (self < siblings.size() && siblings[self] != hwnd) ++self;
  // Starts at the button itself, which may be the one carrying WS_GROUP. With A and D marked among
  // A, B, C, D, asking for C goes back to A and stops before D, giving A, B, C.
  size_t first = self;
  while (first > 0 && !(GetWindowLong(siblings[first], GWL_STYLE) & WS_GROUP)) --first;
  std::vector<HWND> group;
  for (size_t i = first; i < siblings.size(); ++i) {
    // The first control normally carries WS_GROUP too, so only later ones end the group.
    if (i > first && (GetWindowLong(siblings[i], GWL_STYLE) & WS_GROUP)) break;
    group.push_back(siblings[i]);
  }
  return group;
}

}  // namespace

void ButtonControl::UncheckGroupSiblings() {
  for (HWND other : GroupOf(m_hwnd)) {
    if (other == m_hwnd) continue;
    const UINT type = static_cast<UINT>(GetWindowLong(other, GWL_STYLE)) & BS_TYPEMASK;
    // The type bits mean something else in other window classes, hence the class name test.
    if (type == BS_AUTORADIOBUTTON && GetClassName(other) == L"Button") SendMessage(other, BM_SETCHECK, BST_UNCHECKED, 0);
  }
}

void ButtonControl::Click() {
  switch (Type()) {
    case BS_AUTOCHECKBOX: m_check = m_check == BST_CHECKED ? BST_UNCHECKED : BST_CHECKED; break;
    // Cycles 0, 1, 2 and back to 0: unchecked, checked, indeterminate.
    case BS_AUTO3STATE: m_check = (m_check + 1) % 3; break;
    case BS_AUTORADIOBUTTON:
      m_check = BST_CHECKED;
      UncheckGroupSiblings();
      break;
    case BS_GROUPBOX: return;
    default: break;
  }
  Redraw();
  // Sent last, so a handler that asks for the check state sees the new one, with the siblings
  // already cleared.
  NotifyCommand(BN_CLICKED);
}

LRESULT ButtonControl::Handle(UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case BM_GETCHECK: return m_check;
    case BM_SETCHECK: {
      const UINT type = Type();
      if (type == BS_PUSHBUTTON || type == BS_DEFPUSHBUTTON || type == BS_GROUPBOX) return 0;
      // Values 0 to 2 are taken as they are; a larger one, such as 7, counts as checked.
      m_check = static_cast<UINT>(wParam) <= BST_INDETERMINATE ? static_cast<UINT>(wParam) : BST_CHECKED;
      if (IsRadio(type) && m_check == BST_CHECKED) SetWindowLong(m_hwnd, GWL_STYLE, Style() | WS_TABSTOP);
      Redraw();
      return 0;
    }
    case BM_GETSTATE: return m_check | (m_pushed ? BST_PUSHED : 0) | (m_focused ? BST_FOCUS : 0);
    case BM_SETSTATE:
      m_pushed = wParam != 0;
      Redraw();
      return 0;
    case BM_SETSTYLE:
      // The low 16 bits hold the button's own style and are replaced; the window style above them
      // is kept.
      SetWindowLong(m_hwnd, GWL_STYLE, (Style() & ~0xFFFFu) | (static_cast<DWORD>(wParam) & 0xFFFF));
      if (lParam) Redraw();
      return 0;
    case BM_CLICK:
      if (IsWindowEnabled(m_hwnd)) Click();
      return 0;
    case WM_GETDLGCODE: {
      const UINT type = Type();
      if (type == BS_DEFPUSHBUTTON) return DLGC_BUTTON | DLGC_DEFPUSHBUTTON;
      if (type == BS_PUSHBUTTON || type == BS_OWNERDRAW) return DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON;
      if (IsRadio(type)) return DLGC_BUTTON | DLGC_RADIOBUTTON;
      if (type == BS_GROUPBOX) return DLGC_STATIC;
      return DLGC_BUTTON;
    }
    case WM_LBUTTONDOWN:
      if (Type() == BS_GROUPBOX) return 0;
      m_pushed = true;
      // With the capture held, the release arrives here even when the pointer has left the button.
      SetCapture(m_hwnd);
      if (GetFocus() != m_hwnd) SetFocus(m_hwnd);
      Redraw();
      return 0;
    case WM_LBUTTONUP: {
      const bool wasPushed = m_pushed;
      m_pushed = false;
      if (GetCapture() == m_hwnd) ReleaseCapture();
      RECT client;
      GetClientRect(m_hwnd, &client);
      Redraw();
      // A release outside cancels the click. Coordinates are signed: 0xFFFB reads as x = -5, which
      // lies left of the client area and fails Contains.
      if (wasPushed && client.Contains(POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)})) Click();
      return 0;
    }
    case WM_KEYUP:
      if (wParam == VK_SPACE) Click();
      return 0;
    case WM_SETFOCUS:
      m_focused = true;
      if (Style() & BS_NOTIFY) NotifyCommand(BN_SETFOCUS);
      Redraw();
      return 0;
    case WM_KILLFOCUS:
      m_focused = false;
      // Losing the focus abandons a press, so the later mouse release does not click.
      m_pushed = false;
      if (Style() & BS_NOTIFY) NotifyCommand(BN_KILLFOCUS);
      Redraw();
      return 0;
    case WM_SETTEXT: {
      // The default handling runs first so that the redraw comes after the text change.
      const LRESULT r = Default(msg, wParam, lParam);
      Redraw();
      return r;
    }
    default: return Default(msg, wParam, lParam);
  }
}

}  // namespace plat::ctl
