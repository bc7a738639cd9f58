/*
 * Keeps the changing state of windows: visibility, enabling, invalid marks, and the process-wide
 * focus, capture and active window. Setters that send messages change the state under the table
 * lock, release it and only then send, so handlers see the new state and may call back in.
 * Focusing a window, showing a top-level one or bringing one to the foreground leads to Activate,
 * which tells the old and the new active window. Stored handles can outlive their windows, so the
 * getters look them up before returning them.
 */
#include "platform/ui/message/message_queue.h"
#include "platform/ui/window/window.h"
#include "platform/ui/window/window_table.h"

namespace plat {
namespace {

using detail::LockTable;
using detail::WindowRecord;
using detail::WindowTable;

WindowRecord* WindowStateFind(HWND hwnd) { return WindowTable::Get().Find(hwnd); }

// One process with one user: focus, capture and activation are process-wide.
struct InputState {
  HWND focus = nullptr;
  HWND capture = nullptr;
  HWND active = nullptr;
};
InputState g_input;
HWND g_mainWindow = nullptr;

// A repaint of a window repaints what its children show over it. Hidden children
// are left alone: showing them invalidates them.
void MarkInvalid(WindowRecord& rec) {
  // The walk stops here before reaching the children, so a window with redraw switched off shields
  // its whole subtree.
  if (rec.noRedraw) return;
  WindowTable::Get().MarkInvalid(rec);
  for (HWND c : rec.children) {
    if (WindowRecord* child = WindowStateFind(c); child && (child->style & WS_VISIBLE)) MarkInvalid(*child);
  }
}

// Follows parent links only, not owners, so an owned dialog is its own top-level window.
HWND WindowStateTopLevelOf(HWND hwnd) {
  auto lock = LockTable();
  WindowRecord* rec = WindowStateFind(hwnd);
  while (rec && rec->parent) rec = WindowStateFind(rec->parent);
  return rec ? rec->handle : nullptr;
}

// Returns the window that was active before. Nothing is sent when top is active already or no
// longer exists; a null top only deactivates the old window. The new value is stored before either
// message, so a handler that calls GetActiveWindow already gets top.
HWND Activate(HWND top) {
  HWND old;
  {
    auto lock = LockTable();
    old = g_input.active;
    if (old == top || (top && !WindowStateFind(top))) return old;
    g_input.active = top;
  }
  if (IsWindow(old)) SendMessage(old, WM_ACTIVATE, MAKEWPARAM(WA_INACTIVE, 0), reinterpret_cast<LPARAM>(top));
  if (top) SendMessage(top, WM_ACTIVATE, MAKEWPARAM(WA_ACTIVE, 0), reinterpret_cast<LPARAM>(old));
  return old;
}

}  // namespace

// Returns whether the window was visible before, not whether the call succeeded. If the visibility
// is already as asked, it returns before any message, repaint or activation.
BOOL ShowWindow(HWND hwnd, int cmd) {
  bool wasVisible;
  const bool show = cmd != SW_HIDE;
  {
    auto lock = LockTable();
    WindowRecord* rec = WindowStateFind(hwnd);
    if (rec == nullptr) return FALSE;
    wasVisible = (rec->style & WS_VISIBLE) != 0;
    if (wasVisible == show) return wasVisible;
    if (show) rec->style |= WS_VISIBLE;
    else rec->style &= ~WS_VISIBLE;
  }
  SendMessage(hwnd, WM_SHOWWINDOW, show, 0);
  const bool child = (GetWindowLong(hwnd, GWL_STYLE) & WS_CHILD) != 0;
  // What must repaint depends on the change: a shown window paints itself, a hidden child leaves a
  // gap in its parent, and a hidden top-level window uncovers other top-level windows.
  if (show) InvalidateRect(hwnd, nullptr, TRUE);
  else if (child) InvalidateRect(GetParent(hwnd), nullptr, TRUE);
  else detail::InvalidateCoveredBy(hwnd);
  if (!show) {
    // Focus must not stay inside a hidden tree, so it goes to the parent of a hidden child, or to
    // no window when a top-level one is hidden.
    HWND focus = GetFocus();
    if (focus && (focus == hwnd || IsChild(hwnd, focus))) SetFocus(child ? GetParent(hwnd) : nullptr);
  } else if (!child && cmd != SW_SHOWNA) {
    // SW_SHOWNA shows a window without activating it, and children do not become active
    // themselves.
    Activate(hwnd);
  }
  return wasVisible;
}

BOOL EnableWindow(HWND hwnd, BOOL enable) {
  bool wasDisabled;
  {
    auto lock = LockTable();
    WindowRecord* rec = WindowStateFind(hwnd);
    if (rec == nullptr) return FALSE;
    wasDisabled = (rec->style & WS_DISABLED) != 0;
    // Equal values mean the window is already in the wanted state: enabling an enabled one
    // compares false with false and returns without messages.
    if (wasDisabled == !enable) return wasDisabled;
    if (enable) rec->style &= ~WS_DISABLED;
    else rec->style |= WS_DISABLED;
  }
  if (!enable && GetFocus() == hwnd) SetFocus(nullptr);
  SendMessage(hwnd, WM_ENABLE, enable ? 1 : 0, 0);
  InvalidateRect(hwnd, nullptr, TRUE);
  return wasDisabled;
}

BOOL IsWindowEnabled(HWND hwnd) {
  auto lock = LockTable();
  WindowRecord* rec = WindowStateFind(hwnd);
  return rec && !(rec->style & WS_DISABLED);
}

// Returns the previous focus window, or null if that window is gone by the end or hwnd is not a
// window. A null hwnd takes the focus away without changing the active window.
HWND SetFocus(HWND hwnd) {
  HWND old;
  {
    auto lock = LockTable();
    if (hwnd && !WindowStateFind(hwnd)) return nullptr;
    old = g_input.focus;
    if (old == hwnd) return old;
    g_input.focus = hwnd;
  }
  // Activation comes first, so WM_ACTIVATE arrives before the focus messages.
  if (hwnd) Activate(WindowStateTopLevelOf(hwnd));
  if (IsWindow(old)) SendMessage(old, WM_KILLFOCUS, reinterpret_cast<WPARAM>(hwnd), 0);
  // A handler of the messages above may have moved the focus on; hwnd is then not told that it has
  // it.
  if (hwnd && GetFocus() == hwnd) SendMessage(hwnd, WM_SETFOCUS, reinterpret_cast<WPARAM>(old), 0);
  return IsWindow(old) ? old : nullptr;
}

HWND GetFocus() {
  auto lock = LockTable();
  if (g_input.focus && !WindowStateFind(g_input.focus)) g_input.focus = nullptr;
  return g_input.focus;
}

HWND SetCapture(HWND hwnd) {
  auto lock = LockTable();
  HWND old = g_input.capture;
  // An unknown or null handle clears the capture instead of leaving the old one in place.
  g_input.capture = WindowStateFind(hwnd) ? hwnd : nullptr;
  return WindowStateFind(old) ? old : nullptr;
}

BOOL ReleaseCapture() {
  auto lock = LockTable();
  g_input.capture = nullptr;
  return TRUE;
}

HWND GetCapture() {
  auto lock = LockTable();
  return WindowStateFind(g_input.capture) ? g_input.capture : nullptr;
}

HWND GetActiveWindow() {
  auto lock = LockTable();
  return WindowStateFind(g_input.active) ? g_input.active : nullptr;
}

HWND GetForegroundWindow() { return GetActiveWindow(); }

void SetMainWindow(HWND hwnd) {
  auto lock = LockTable();
  g_mainWindow = hwnd;
}

HWND GetMainWindow() {
  auto lock = LockTable();
  return WindowStateFind(g_mainWindow) ? g_mainWindow : nullptr;
}

// Table handles are multiples of 4, so clearing bit 0 cannot turn one window into another: 0x10005
// becomes 0x10004.
BOOL SetForegroundWindow(HWND hwnd) {
  // Bit 0 asks to raise the owned pop-ups too; they are raised with their owner here.
  HWND target = reinterpret_cast<HWND>(reinterpret_cast<uintptr_t>(hwnd) & ~uintptr_t{1});
  if (!IsWindow(target)) return FALSE;
  // The zeros are ignored because of the flags; only the stacking order changes.
  SetWindowPos(target, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  Activate(WindowStateTopLevelOf(target));
  return TRUE;
}

void detail::InvalidateCoveredBy(HWND hwnd) {
  RECT gone;
  if (!GetWindowRect(hwnd, &gone)) return;
  for (HWND top : GetTopLevelWindows()) {
    RECT r;
    if (top == hwnd || !IsWindowVisible(top) || !GetWindowRect(top, &r)) continue;
    // The comparisons are strict, so windows that merely share an edge do not overlap. Stacking
    // order is not looked at, so an overlapping window above the hidden one repaints too.
    if (r.left < gone.right && gone.left < r.right && r.top < gone.bottom && gone.top < r.bottom) {
      InvalidateRect(top, nullptr, TRUE);
    }
  }
}

// The rectangle and the erase flag are ignored: the whole window and its visible children become
// invalid.
BOOL InvalidateRect(HWND hwnd, const RECT*, BOOL) {
  {
    auto lock = LockTable();
    WindowRecord* rec = WindowStateFind(hwnd);
    if (rec == nullptr) return FALSE;
    MarkInvalid(*rec);
  }
  NotifyPaintPending(hwnd);
  return TRUE;
}

BOOL ValidateRect(HWND hwnd, const RECT*) {
  auto lock = LockTable();
  WindowRecord* rec = WindowStateFind(hwnd);
  if (rec == nullptr) return FALSE;
  WindowTable::Get().MarkValid(*rec);
  return TRUE;
}

bool IsWindowInvalid(HWND hwnd) {
  auto lock = LockTable();
  WindowRecord* rec = WindowStateFind(hwnd);
  return rec && rec->invalid;
}

BOOL UpdateWindow(HWND hwnd) {
  if (!IsWindow(hwnd)) return FALSE;
  if (IsWindowInvalid(hwnd) && IsWindowVisible(hwnd)) SendMessage(hwnd, WM_PAINT, 0, 0);
  // GetChildren returns a copy, so a paint handler may change the child list during the loop; a
  // child destroyed meanwhile is caught by the IsWindow check.
  for (HWND c : GetChildren(hwnd)) UpdateWindow(c);
  return TRUE;
}

}  // namespace plat
