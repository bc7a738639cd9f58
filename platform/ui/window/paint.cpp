/*
 * Lets windows draw directly on one shared screen surface, the display's or one in memory.
 * BeginPaint validates the window, draws its frame, makes a clipped context and asks for the
 * background; EndPaint frees the context, invalidates higher top-level windows that overlap and
 * presents the area. Contexts from GetDC and GetWindowDC go back through ReleaseDC, those from
 * BeginPaint through EndPaint. The mutex covers the choice of surface and callback, not the
 * drawing itself.
 */
#include "platform/ui/window/paint.h"

#include <algorithm>
#include <memory>
#include <mutex>

#include "platform/ui/gfx/gdi.h"
#include "platform/ui/gfx/surface.h"
#include "platform/ui/message/message_queue.h"
#include "platform/ui/window/screen.h"
#include "platform/ui/window/window.h"
#include "platform/ui/window/window_table.h"

namespace plat {
namespace {

// The screen pointer is borrowed, so the display keeps its surface alive until SetPaintTarget
// replaces it; own belongs to this struct.
struct Target {
  std::mutex mutex;
  CSurface* screen = nullptr;
  std::function<void(const RECT&)> present;
  std::unique_ptr<CSurface> own;  // the in-memory screen when no display gave one
};

Target& GetTarget() {
  static auto* target = new Target;
  return *target;
}

RECT Intersect(const RECT& a, const RECT& b) {
  RECT r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right), std::min(a.bottom, b.bottom)};
  // Rectangles that do not meet give an empty result, not a negative one: x ranges 0 to 10 and 20
  // to 30 yield left 20 and right 10, which is raised to 20.
  if (r.right < r.left) r.right = r.left;
  if (r.bottom < r.top) r.bottom = r.top;
  return r;
}

// What of a screen rectangle the window's ancestors leave visible.
RECT ClipToAncestors(HWND hwnd, RECT r) {
  // The style is tested on the window whose parent is next, so the climb stops at the first window
  // that is not a child and a popup is not cut to its owner.
  for (HWND p = GetParent(hwnd); p && (GetWindowLong(hwnd, GWL_STYLE) & WS_CHILD); hwnd = p, p = GetParent(p)) {
    RECT client;
    GetClientRect(p, &client);
    POINT o{0, 0};
    ClientToScreen(p, &o);
    r = Intersect(r, RECT{o.x, o.y, o.x + client.right, o.y + client.bottom});
  }
  const ScreenConfig c = GetScreenConfig();
  return Intersect(r, RECT{0, 0, c.width, c.height});
}

// A context on the screen for a window: drawing stays inside clip, and off the
// children (WS_CLIPCHILDREN) and the siblings stacked above (WS_CLIPSIBLINGS).
HDC WindowContext(HWND hwnd, CSurface* screen, POINT origin, const RECT& clip) {
  HDC dc = CreateSurfaceDC(screen, origin, clip);
  if (!dc) return nullptr;
  const auto style = static_cast<DWORD>(GetWindowLong(hwnd, GWL_STYLE));
  auto keep = [&](HWND other) {
    RECT r;
    if (IsWindowVisible(other) && GetWindowRect(other, &r)) KeepPixels(dc, Intersect(r, clip));
  };
  if (style & WS_CLIPCHILDREN) {
    for (HWND child : GetChildren(hwnd)) keep(child);
  }
  // Top-level windows are left out here; EndPaint deals with their overlap by repainting those
  // above.
  if ((style & WS_CLIPSIBLINGS) && (style & WS_CHILD)) {
    const std::vector<HWND> siblings = GetChildren(GetParent(hwnd));
    auto self = std::find(siblings.begin(), siblings.end(), hwnd);
    // Siblings later in the list lie above this one, so only they are kept free of its drawing.
    if (self != siblings.end()) std::for_each(self + 1, siblings.end(), keep);
  }
  return dc;
}

void Present(const RECT& area) {
  std::function<void(const RECT&)> present;
  {
    // The callback is copied and run after the lock is released, so it can itself call
    // SetPaintTarget or GetScreenSurface without blocking on this mutex.
    std::lock_guard lock(GetTarget().mutex);
    present = GetTarget().present;
  }
  if (present) present(area);
}

HWND PaintTopLevelOf(HWND hwnd) {
  while (hwnd && (GetWindowLong(hwnd, GWL_STYLE) & WS_CHILD)) hwnd = GetParent(hwnd);
  return hwnd;
}

// Windows stacked above the painted one that overlap it paint again over it.
void InvalidateOverlapping(HWND hwnd, const RECT& area) {
  const std::vector<HWND> tops = GetTopLevelWindows();
  auto it = std::find(tops.begin(), tops.end(), PaintTopLevelOf(hwnd));
  if (it == tops.end()) return;
  // Only windows further up are invalidated. Each of them does the same in its own EndPaint, so
  // repainting climbs the stack and ends at the top.
  for (++it; it != tops.end(); ++it) {
    RECT r;
    if (!IsWindowVisible(*it) || !GetWindowRect(*it, &r)) continue;
    const RECT overlap = Intersect(r, area);
    if (overlap.right > overlap.left && overlap.bottom > overlap.top) InvalidateRect(*it, nullptr, TRUE);
  }
}

}  // namespace

void SetPaintTarget(CSurface* screen, std::function<void(const RECT&)> present) {
  std::lock_guard lock(GetTarget().mutex);
  GetTarget().screen = screen;
  GetTarget().present = std::move(present);
}

CSurface* GetScreenSurface() {
  Target& t = GetTarget();
  std::lock_guard lock(t.mutex);
  if (t.screen) return t.screen;
  const ScreenConfig c = GetScreenConfig();
  // A changed screen size replaces the in-memory surface and frees the old one; pointers to it
  // must not be kept across such a change.
  if (!t.own || t.own->Width() != c.width || t.own->Height() != c.height) {
    t.own = CSurface::Create(c.width, c.height);
    if (t.own) t.own->Fill(RECT{0, 0, c.width, c.height}, RGB(0, 0, 0));
  }
  return t.own.get();
}

HDC GetDC(HWND hwnd) {
  CSurface* screen = GetScreenSurface();
  if (!screen) return nullptr;
  if (hwnd == nullptr) return CreateSurfaceDC(screen, POINT{0, 0}, RECT{0, 0, screen->Width(), screen->Height()});
  if (!IsWindow(hwnd)) return nullptr;
  RECT client;
  GetClientRect(hwnd, &client);
  POINT origin{0, 0};
  ClientToScreen(hwnd, &origin);
  // A 100 by 50 client area at screen point (20, 40) starts as {20, 40, 120, 90} before its
  // ancestors cut it.
  const RECT clip = ClipToAncestors(hwnd, RECT{origin.x, origin.y, origin.x + client.right, origin.y + client.bottom});
  return WindowContext(hwnd, screen, origin, clip);
}

HDC GetWindowDC(HWND hwnd) {
  CSurface* screen = GetScreenSurface();
  RECT r;
  if (!screen || !GetWindowRect(hwnd, &r)) return nullptr;
  return WindowContext(hwnd, screen, POINT{r.left, r.top}, ClipToAncestors(hwnd, r));
}

int ReleaseDC(HWND, HDC dc) { return dc && DeleteDC(dc) ? 1 : 0; }

HDC BeginPaint(HWND hwnd, PAINTSTRUCT* ps) {
  if (!ps || !IsWindow(hwnd)) return nullptr;
  // Validated before anything is drawn, so an invalidation made during painting stays pending and
  // brings another paint.
  ValidateRect(hwnd, nullptr);
  PaintNonClient(hwnd);
  ps->hdc = GetDC(hwnd);
  GetClientRect(hwnd, &ps->rcPaint);
  // A zero answer means nobody erased the background, which fErase then leaves to the painter;
  // without a context the message is not sent.
  ps->fErase = ps->hdc && !SendMessage(hwnd, WM_ERASEBKGND, reinterpret_cast<WPARAM>(ps->hdc), 0);
  return ps->hdc;
}

BOOL EndPaint(HWND hwnd, const PAINTSTRUCT* ps) {
  if (!ps) return FALSE;
  if (ps->hdc) DeleteDC(ps->hdc);
  RECT r;
  if (GetWindowRect(hwnd, &r)) {
    // The whole window is shown, not just its client area, because BeginPaint drew the frame too.
    const RECT shown = ClipToAncestors(hwnd, r);
    InvalidateOverlapping(hwnd, shown);
    Present(shown);
  }
  return TRUE;
}

void PaintNonClient(HWND hwnd) {
  const auto style = static_cast<DWORD>(GetWindowLong(hwnd, GWL_STYLE));
  if (!(style & (WS_BORDER | WS_CAPTION))) return;
  HDC dc = GetWindowDC(hwnd);
  if (!dc) return;
  RECT r;
  GetWindowRect(hwnd, &r);
  RECT frame{0, 0, r.Width(), r.Height()};
  FrameRect(dc, &frame, static_cast<HBRUSH>(GetStockObject(4 /* BLACK_BRUSH */)));
  // WS_CAPTION is made of several bits, WS_BORDER among them, so all must match; a window with
  // only a border gets no title bar.
  if ((style & WS_CAPTION) == WS_CAPTION) {
    // Starts one pixel in, to leave the frame line visible. With a caption height of 24 it runs
    // from y 1 to 25.
    RECT caption{1, 1, r.Width() - 1, 1 + GetSystemMetrics(SM_CYCAPTION)};
    FillRect(dc, &caption, GetSysColorBrush(COLOR_HIGHLIGHT));
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, GetSysColor(COLOR_HIGHLIGHTTEXT));
    // The window's own font (a dialog's follows the screen's resolution).
    HGDIOBJ font = reinterpret_cast<HGDIOBJ>(SendMessage(hwnd, WM_GETFONT, 0, 0));
    HGDIOBJ old = SelectObject(dc, font ? font : GetStockObject(DEFAULT_GUI_FONT));
    caption.left += 4;
    const std::wstring title = GetWindowText(hwnd);
    DrawText(dc, title.c_str(), -1, &caption, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
    // The earlier font goes back in before the context is released, as the selected one belongs to
    // the window or the system.
    SelectObject(dc, old);
  }
  ReleaseDC(hwnd, dc);
}

// The filter takes WM_PAINT alone and leaves other messages queued. The loop ends when no window
// is invalid, so paint handlers must validate, as BeginPaint does.
void PaintAllNow() {
  MSG msg;
  while (PeekMessage(&msg, nullptr, WM_PAINT, WM_PAINT, PM_REMOVE)) DispatchMessage(&msg);
}

}  // namespace plat
