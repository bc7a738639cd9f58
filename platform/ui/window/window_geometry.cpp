/*
 * Converts between parent-relative, client and screen coordinates, moves, sizes and restacks
 * windows, and hit-tests screen points. A child's rectangle is stored relative to its parent's
 * client area, so screen positions are worked out on demand by walking up the parents. Readers
 * hold the table lock for their whole body, while SetWindowPos changes the record under the lock
 * and sends its messages after releasing it, so window procedures find the new geometry already
 * stored. Sibling lists run from bottom to top, which is why the hit tests read them backwards.
 */
#include <algorithm>

#include "platform/ui/message/message_queue.h"
#include "platform/ui/window/window.h"
#include "platform/ui/window/window_table.h"

namespace plat {
namespace {

using detail::LockTable;
using detail::WindowRecord;
using detail::WindowTable;

WindowRecord* WindowGeometryFind(HWND hwnd) { return WindowTable::Get().Find(hwnd); }

// Window rectangle on the screen. Caller holds the lock.
RECT ScreenRect(const WindowRecord& rec) {
  RECT r = rec.rect;
  if (rec.style & WS_CHILD) {
    if (WindowRecord* parent = WindowGeometryFind(rec.parent)) {
      const POINT o = detail::ClientOriginOnScreen(*parent);
      r = RECT{r.left + o.x, r.top + o.y, r.right + o.x, r.bottom + o.y};
    }
  }
  return r;
}

// True when the window and all its ancestors have WS_VISIBLE, so a visible child of a hidden
// parent is not shown. An unknown handle also gives true because the loop never runs; callers
// therefore look the window up first.
bool IsShown(HWND hwnd) {
  for (WindowRecord* rec = WindowGeometryFind(hwnd); rec; rec = WindowGeometryFind(rec->parent)) {
    if (!(rec->style & WS_VISIBLE)) return false;
  }
  return true;
}

// Descends into the topmost visible child under the point and repeats from there; without such a
// child the window itself is the answer. Needs the table lock and a handle that is in the table.
HWND ChildFromPoint(HWND hwnd, POINT screenPt) {
  WindowRecord* rec = WindowGeometryFind(hwnd);
  for (auto it = rec->children.rbegin(); it != rec->children.rend(); ++it) {
    WindowRecord* child = WindowGeometryFind(*it);
    if (child && (child->style & WS_VISIBLE) && ScreenRect(*child).Contains(screenPt)) {
      return ChildFromPoint(*it, screenPt);
    }
  }
  return hwnd;
}

}  // namespace

BOOL GetWindowRect(HWND hwnd, RECT* rect) {
  auto lock = LockTable();
  WindowRecord* rec = WindowGeometryFind(hwnd);
  if (rec == nullptr || rect == nullptr) return FALSE;
  *rect = ScreenRect(*rec);
  return TRUE;
}

BOOL GetClientRect(HWND hwnd, RECT* rect) {
  auto lock = LockTable();
  WindowRecord* rec = WindowGeometryFind(hwnd);
  if (rec == nullptr || rect == nullptr) return FALSE;
  // A window 100 wide and 50 high with a plain border of 1 reports 98 by 48. A window smaller than
  // its insets reports 0, not a negative size.
  const RECT in = detail::NonClientInsets(*rec);
  *rect = RECT{0, 0, std::max(0, rec->rect.Width() - in.left - in.right),
               std::max(0, rec->rect.Height() - in.top - in.bottom)};
  return TRUE;
}

BOOL ClientToScreen(HWND hwnd, POINT* pt) {
  auto lock = LockTable();
  WindowRecord* rec = WindowGeometryFind(hwnd);
  if (rec == nullptr || pt == nullptr) return FALSE;
  const POINT o = detail::ClientOriginOnScreen(*rec);
  pt->x += o.x;
  pt->y += o.y;
  return TRUE;
}

BOOL ScreenToClient(HWND hwnd, POINT* pt) {
  auto lock = LockTable();
  WindowRecord* rec = WindowGeometryFind(hwnd);
  if (rec == nullptr || pt == nullptr) return FALSE;
  const POINT o = detail::ClientOriginOnScreen(*rec);
  pt->x -= o.x;
  pt->y -= o.y;
  return TRUE;
}

int MapWindowPoints(HWND from, HWND to, POINT* pts, UINT count) {
  auto lock = LockTable();
  POINT a{0, 0};
  POINT b{0, 0};
  // A null or unknown handle leaves its origin at (0, 0) and so stands for the screen. With client
  // origins (100, 50) for from and (30, 20) for to, each point moves by (70, 30).
  if (from) {
    if (WindowRecord* rec = WindowGeometryFind(from)) a = detail::ClientOriginOnScreen(*rec);
  }
  if (to) {
    if (WindowRecord* rec = WindowGeometryFind(to)) b = detail::ClientOriginOnScreen(*rec);
  }
  const int dx = a.x - b.x;
  const int dy = a.y - b.y;
  for (UINT i = 0; i < count; ++i) {
    pts[i].x += dx;
    pts[i].y += dy;
  }
  // The shift is returned with dx in the low word and dy in the high word, each cut to 16 bits.
  return static_cast<int>(MAKELONG(static_cast<WORD>(dx), static_cast<WORD>(dy)));
}

BOOL MoveWindow(HWND hwnd, int x, int y, int cx, int cy, BOOL repaint) {
  return SetWindowPos(hwnd, nullptr, x, y, cx, cy,
                      SWP_NOZORDER | SWP_NOACTIVATE | (repaint ? 0u : SWP_NOREDRAW));
}

namespace {

// Owned windows stay above their owner (a full-screen dialog's soft-key bar
// above the dialog raised again after a message box): the windows owned by
// the raised one, and theirs, follow it in their order. Under the table's lock.
void RaiseOwned(std::vector<HWND>& tops, HWND owner) {
  // Collected before anything moves, because the second loop reorders tops and would upset an
  // iteration over it.
  std::vector<HWND> owned;
  for (HWND top : tops) {
    const WindowRecord* rec = WindowGeometryFind(top);
    if (top != owner && rec && rec->owner == owner) owned.push_back(top);
  }
  for (HWND top : owned) {
    std::erase(tops, top);
    tops.push_back(top);
    RaiseOwned(tops, top);
  }
}

}  // namespace

BOOL SetWindowPos(HWND hwnd, HWND after, int x, int y, int cx, int cy, UINT flags) {
  bool moved = false;
  bool sized = false;
  {
    auto lock = LockTable();
    WindowRecord* rec = WindowGeometryFind(hwnd);
    if (rec == nullptr) return FALSE;
    RECT r = rec->rect;
    // Each step starts from the current r, so a move keeps the size and a resize keeps the
    // position. Negative sizes become 0.
    if (!(flags & SWP_NOMOVE)) r = RECT{x, y, x + r.Width(), y + r.Height()};
    if (!(flags & SWP_NOSIZE)) r = RECT{r.left, r.top, r.left + std::max(cx, 0), r.top + std::max(cy, 0)};
    // Compared with the old rectangle rather than the flags, so a call that changes nothing sends
    // neither WM_WINDOWPOSCHANGED nor WM_SIZE.
    moved = r.left != rec->rect.left || r.top != rec->rect.top;
    sized = r.Width() != rec->rect.Width() || r.Height() != rec->rect.Height();
    rec->rect = r;
    if (!(flags & SWP_NOZORDER)) {
      WindowRecord* parent = WindowGeometryFind(rec->parent);
      std::vector<HWND>& siblings = parent ? parent->children : WindowTable::Get().TopLevel();
      std::erase(siblings, hwnd);
      // The front of the list is the bottom of the stack. Every value of after other than
      // HWND_BOTTOM puts the window on top.
      if (after == HWND_BOTTOM) siblings.insert(siblings.begin(), hwnd);
      else siblings.push_back(hwnd);
      // With tops A, B, C and B owned by A, raising A gives B, C, A, and this step then makes it
      // C, A, B.
      if (!parent && after != HWND_BOTTOM) RaiseOwned(siblings, hwnd);
    }
    if (flags & SWP_SHOWWINDOW) rec->style |= WS_VISIBLE;
    if (flags & SWP_HIDEWINDOW) rec->style &= ~WS_VISIBLE;
  }
  if (moved || sized) {
    // The message carries screen coordinates even for a child, unlike the stored rectangle.
    RECT w;
    GetWindowRect(hwnd, &w);
    WINDOWPOS pos{hwnd, after, w.left, w.top, w.Width(), w.Height(), flags};
    SendMessage(hwnd, WM_WINDOWPOSCHANGED, 0, reinterpret_cast<LPARAM>(&pos));
  }
  if (sized) {
    RECT client;
    GetClientRect(hwnd, &client);
    SendMessage(hwnd, WM_SIZE, SIZE_RESTORED, MAKELPARAM(client.right, client.bottom));
  }
  if (!(flags & SWP_NOREDRAW)) {
    HWND parent = GetParent(hwnd);
    // A child that moves or shrinks may uncover part of its parent, so the parent is invalidated
    // as well as the window itself.
    InvalidateRect(parent && (GetWindowLong(hwnd, GWL_STYLE) & WS_CHILD) ? parent : hwnd, nullptr, TRUE);
    InvalidateRect(hwnd, nullptr, TRUE);
  }
  return TRUE;
}

HWND WindowFromPoint(POINT screenPt) {
  auto lock = LockTable();
  const auto& tops = WindowTable::Get().TopLevel();
  for (auto it = tops.rbegin(); it != tops.rend(); ++it) {
    WindowRecord* rec = WindowGeometryFind(*it);
    if (rec && IsShown(*it) && ScreenRect(*rec).Contains(screenPt)) return ChildFromPoint(*it, screenPt);
  }
  return nullptr;
}

BOOL IsWindowVisible(HWND hwnd) {
  auto lock = LockTable();
  return WindowGeometryFind(hwnd) && IsShown(hwnd);
}

}  // namespace plat
