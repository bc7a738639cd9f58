#include "platform/ui/window/input.h"

#include "platform/ui/window/hot_keys.h"
#include "platform/ui/message/message_queue.h"
#include "platform/ui/window/screen.h"
#include "platform/ui/window/window.h"

namespace plat {
namespace {

HWND TopLevelOf(HWND hwnd) {
  while (hwnd && (GetWindowLong(hwnd, GWL_STYLE) & WS_CHILD)) hwnd = GetParent(hwnd);
  return hwnd;
}

HWND KeyTarget() {
  HWND focus = GetFocus();
  return focus ? focus : GetActiveWindow();
}

}  // namespace

void InjectStylus(StylusAction action, POINT screenPt) {
  HWND target = GetCapture();
  if (!target) target = WindowFromPoint(screenPt);
  if (action == StylusAction::kDown) SetStylusDown(true);
  if (action == StylusAction::kUp) SetStylusDown(false);
  if (!target || !IsWindowEnabled(target)) return;
  if (action == StylusAction::kDown) {
    // A window made not to activate (a dropped list) leaves the focus where it is.
    HWND top = TopLevelOf(target);
    const bool activates = top && !(GetWindowLong(top, GWL_EXSTYLE) & WS_EX_NOACTIVATE);
    if (activates && top != GetActiveWindow()) SetForegroundWindow(top);
  }
  POINT pt = screenPt;
  ScreenToClient(target, &pt);
  const UINT msg = action == StylusAction::kDown ? WM_LBUTTONDOWN : action == StylusAction::kMove ? WM_MOUSEMOVE : WM_LBUTTONUP;
  const WPARAM keys = action == StylusAction::kUp ? 0 : MK_LBUTTON;
  PostMessage(target, msg, keys, MAKELPARAM(pt.x, pt.y));
}

void InjectKey(UINT vk, bool down, bool repeat) {
  int id = 0;
  UINT modifiers = 0;
  if (HWND holder = FindHotKey(vk, &id, &modifiers)) {
    // A held key goes to its holder only, on the press (and the release when asked).
    if (down || (modifiers & MOD_KEYUP)) {
      PostMessage(holder, WM_HOTKEY, static_cast<WPARAM>(id),
                  MAKELPARAM(static_cast<int>(modifiers | (down ? 0 : MOD_KEYUP)), static_cast<int>(vk)));
    }
    return;
  }
  HWND target = KeyTarget();
  if (!target) return;
  const LPARAM flags = static_cast<LPARAM>(1 | (repeat ? 0x40000000 : 0) | (down ? 0 : 0xC0000000u));
  PostMessage(target, down ? WM_KEYDOWN : WM_KEYUP, vk, flags);
  // Printable characters arrive on their own (InjectChar); control characters come with their key.
  const bool control = vk == VK_BACK || vk == VK_RETURN || vk == VK_ESCAPE;
  if (down && control) PostMessage(target, WM_CHAR, vk, 1);
}

void InjectChar(wchar_t c) {
  if (HWND target = KeyTarget()) PostMessage(target, WM_CHAR, static_cast<WPARAM>(c), 1);
}

}  // namespace plat
