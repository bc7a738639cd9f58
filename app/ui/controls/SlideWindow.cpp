/*
 * Implements a window class whose procedure turns a captured drag into scroll messages for the
 * parent. Each window allocates its state on creation, keeps it in its extra bytes and frees it on
 * destruction, so several can exist side by side. Button down starts a drag, a move is measured
 * from the position before it, and button up ends the drag.
 */
#include "app/ui/controls/SlideWindow.h"

#include "config/settings/Settings.h"
#include "core/screen/ScreenMetrics.h"
#include "platform/ui/gfx/gdi.h"
#include "platform/ui/message/message_queue.h"
#include "platform/ui/window/paint.h"
#include "platform/ui/window/window.h"

using namespace plat;

namespace {

struct SlideState {
  HWND window = nullptr;
  bool captured = false;
  POINT last{};
};

SlideState* StateOf(HWND hwnd) { return reinterpret_cast<SlideState*>(GetWindowLong(hwnd, 0)); }

// The effective double-click width of the settings: a page step is three of them.
int DoubleClickWidth() { return g_settings && g_settings->system.dblClickX > 0 ? g_settings->system.dblClickX : ScaleX(4); }

// The caller leaves out a dx of 0, which would count as a line up. With a double-click width of 4
// the page step is 12: 13 is a page down, 12 a line down, -12 a line up and -13 a page up.
int ScrollCode(int dx) {
  const int page = 3 * DoubleClickWidth();
  if (dx > page) return SB_PAGEDOWN;
  if (dx > 0) return SB_LINEDOWN;
  if (dx < -page) return SB_PAGEUP;
  return SB_LINEUP;
}

void Release(SlideState* state) {
  // Another window may have taken the capture meanwhile, and ReleaseCapture would take it away
  // from that one.
  if (state->captured && GetCapture() == state->window) ReleaseCapture();
  state->captured = false;
}

LRESULT SlideProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  SlideState* state = StateOf(hwnd);
  switch (msg) {
    case WM_CREATE: {
      auto* fresh = new SlideState;
      fresh->window = hwnd;
      SetWindowLong(hwnd, 0, reinterpret_cast<intptr_t>(fresh));
      return 0;
    }
    case WM_DESTROY:
      if (state) {
        Release(state);
        // The slot is emptied before the delete, so a message that still arrives finds a null
        // state and not a freed one.
        SetWindowLong(hwnd, 0, 0);
        delete state;
      }
      return 0;
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(hwnd, &ps);
      RECT client;
      GetClientRect(hwnd, &client);
      RoundRect(dc, client.left, client.top, client.right, client.bottom, 10, 10);
      EndPaint(hwnd, &ps);
      return 0;
    }
    case WM_LBUTTONDOWN:
      if (!state) break;
      // Ends a drag whose button-up never reached this window.
      Release(state);
      SetCapture(hwnd);
      state->captured = true;
      state->last = POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
      return 0;
    case WM_MOUSEMOVE:
      if (!state || !state->captured) break;
      {
        const POINT at{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        const int dx = at.x - state->last.x;
        HWND parent = GetParent(hwnd);
        // Posted, not sent, so the drag does not wait for the parent to scroll.
        if (dx != 0 && parent) PostMessage(parent, WM_VSCROLL, static_cast<WPARAM>(ScrollCode(dx)), 0);
        state->last = at;
      }
      return 0;
    case WM_LBUTTONUP:
      if (state) Release(state);
      return 0;
    default: break;
  }
  return DefWindowProc(hwnd, msg, wParam, lParam);
}

}  // namespace

bool RegisterSlideWindowClass() {
  WNDCLASS wc;
  wc.style = CS_HREDRAW | CS_VREDRAW;
  wc.lpfnWndProc = &SlideProc;
  // Room for the one pointer that WM_CREATE stores at offset 0 and StateOf reads back.
  wc.cbWndExtra = sizeof(void*);
  wc.background = GetSysColor(COLOR_BTNFACE);
  wc.lpszClassName = kSlideWindowClass;
  return RegisterClass(wc);
}

void UnregisterSlideWindowClass() { UnregisterClass(kSlideWindowClass); }
