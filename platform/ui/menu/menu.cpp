/*
 * Keeps menus in a process-wide table keyed by handle, builds them from registered templates, and
 * shows them as pop-up windows. Every public function that touches the table takes one recursive
 * lock and finds its menu by handle, so a stale handle fails instead of reaching freed memory.
 * TrackPopupMenu runs a nested message loop; the pop-up's window procedure, or a caller on the
 * same thread, ends it through ChooseTrackedMenuItem or CancelTrackedMenu. The two sides share a
 * per-thread record of the menu being tracked.
 */
#include "platform/ui/menu/menu.h"

#include <algorithm>
#include <map>
#include <memory>
#include <mutex>
#include <utility>

#include "platform/ui/gfx/gdi.h"
#include "platform/ui/dialog/dialog_box.h"
#include "platform/ui/window/paint.h"
#include "platform/ui/window/screen.h"
#include "platform/ui/window/text_measure.h"
#include "platform/ui/window/window.h"

namespace plat {
namespace {

struct MenuItem {
  std::wstring text;
  UINT id = 0;
  UINT flags = 0;
  // Set only for items made with MF_POPUP, whose id then stays 0. Destroying the menu destroys
  // this one too.
  HMENU popup = nullptr;
};

struct Menu {
  std::vector<MenuItem> items;
};

// Recursive because locked functions call each other: LoadMenu builds through AppendMenu, and
// DestroyMenu calls itself for sub-menus.
std::recursive_mutex g_menuMutex;
std::map<uintptr_t, std::unique_ptr<Menu>>& Menus() {
  static auto* menus = new std::map<uintptr_t, std::unique_ptr<Menu>>;
  return *menus;
}
std::map<int, std::vector<MenuItemTemplate>>& Resources() {
  static auto* resources = new std::map<int, std::vector<MenuItemTemplate>>;
  return *resources;
}
// Counts up by 4 and values are not handed out again, so the handle of a destroyed menu does not
// come to mean a newer one.
uintptr_t g_nextMenu = 0x20000;

using Guard = std::lock_guard<std::recursive_mutex>;

// The caller must hold the lock for as long as it uses the result.
Menu* MenuFind(HMENU menu) {
  auto it = Menus().find(reinterpret_cast<uintptr_t>(menu));
  return it == Menus().end() ? nullptr : it->second.get();
}

HMENU NewMenu() {
  Guard guard(g_menuMutex);
  g_nextMenu += 4;
  Menus()[g_nextMenu] = std::make_unique<Menu>();
  return reinterpret_cast<HMENU>(g_nextMenu);
}

// The item addressed by command id (searched in sub-menus too) or by position.
MenuItem* Locate(HMENU menu, UINT item, UINT flags) {
  Menu* m = MenuFind(menu);
  if (!m) return nullptr;
  // A position counts within this menu only; sub-menus are not entered.
  if (flags & MF_BYPOSITION) return item < m->items.size() ? &m->items[item] : nullptr;
  for (MenuItem& it : m->items) {
    // Items that open a sub-menu never match by id. The search is depth first, so with duplicate
    // ids the first one met wins.
    if (!(it.flags & MF_POPUP) && it.id == item) return &it;
    if (it.popup) {
      if (MenuItem* found = Locate(it.popup, item, flags)) return found;
    }
  }
  return nullptr;
}

// Sub-menus are built first, by recursion, and their handles passed in as the item's value.
HMENU Build(const std::vector<MenuItemTemplate>& items) {
  HMENU menu = NewMenu();
  for (const MenuItemTemplate& t : items) {
    if (!t.items.empty() || (t.flags & MF_POPUP)) {
      // The separator flag is dropped because painting would otherwise draw a line in place of the
      // sub-menu's text.
      AppendMenu(menu, (t.flags & ~MF_SEPARATOR) | MF_POPUP, reinterpret_cast<uintptr_t>(Build(t.items)), t.text.c_str());
    } else {
      AppendMenu(menu, t.flags, t.id, t.text.c_str());
    }
  }
  return menu;
}

MenuItem MakeItem(UINT flags, uintptr_t idOrPopup, const wchar_t* text) {
  MenuItem item;
  // Only kind and state bits are kept; addressing flags such as MF_BYPOSITION say how to find an
  // item and are not part of it.
  item.flags = flags & (MF_GRAYED | MF_DISABLED | MF_CHECKED | MF_POPUP | MF_SEPARATOR);
  if (flags & MF_POPUP) item.popup = reinterpret_cast<HMENU>(idOrPopup);
  else item.id = static_cast<UINT>(idOrPopup);
  if (text) item.text = text;
  return item;
}

// The pop-up being tracked on this thread: its window, menu and outcome.
struct Tracking {
  HWND window = nullptr;
  HMENU menu = nullptr;
  // Stays 0 when the menu is cancelled, which is how the caller tells that nothing was picked.
  UINT chosen = 0;
  bool done = false;
};
// Points at a local of the running TrackPopupMenu, so it is set only while that call is active.
// Each thread can track its own menu.
thread_local Tracking* t_tracking = nullptr;

// 20 pixels at 96 dpi, 30 at 144. Painting, hit testing and the window height all rely on this one
// value.
int RowHeight() { return 20 * GetScreenConfig().dpi / 96; }
int MenuScaled(int px) { return px * GetScreenConfig().dpi / 96; }

// A tick in the left margin of a checked item.
void DrawCheck(HDC dc, const RECT& row, COLORREF color) {
  HPEN pen = CreatePen(PS_SOLID, std::max(1, MenuScaled(2)), color);
  HGDIOBJ old = SelectObject(dc, pen);
  const int x = row.left + MenuScaled(4), y = (row.top + row.bottom) / 2;
  MoveToEx(dc, x, y, nullptr);
  LineTo(dc, x + MenuScaled(3), y + MenuScaled(3));
  LineTo(dc, x + MenuScaled(9), y - MenuScaled(4));
  // The pen must be out of the context before it is deleted.
  SelectObject(dc, old);
  DeleteObject(pen);
}

// Items one per row: a separator line, or the text with its tick, greyed when
// disabled and with an arrow when it opens a sub-menu.
void PaintPopup(HWND hwnd, HMENU menu) {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(hwnd, &ps);
  if (!dc) return;
  RECT client;
  GetClientRect(hwnd, &client);
  FillRect(dc, &client, GetSysColorBrush(COLOR_WINDOW));
  FrameRect(dc, &client, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  HGDIOBJ oldFont = SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
  SetBkMode(dc, TRANSPARENT);
  const int count = GetMenuItemCount(menu);
  for (int i = 0; i < count; ++i) {
    // Rows start one pixel in to spare the frame: at 96 dpi the row with index 2 covers y from 41
    // up to 61.
    const RECT row{1, 1 + i * RowHeight(), client.right - 1, 1 + (i + 1) * RowHeight()};
    const UINT state = GetMenuState(menu, static_cast<UINT>(i), MF_BYPOSITION);
    if (state & MF_SEPARATOR) {
      const RECT line{row.left + MenuScaled(2), (row.top + row.bottom) / 2, row.right - MenuScaled(2), (row.top + row.bottom) / 2 + 1};
      FillRect(dc, &line, GetSysColorBrush(COLOR_BTNSHADOW));
      continue;
    }
    const COLORREF color = GetSysColor((state & (MF_GRAYED | MF_DISABLED)) ? COLOR_GRAYTEXT : COLOR_WINDOWTEXT);
    if (state & MF_CHECKED) DrawCheck(dc, row, color);
    SetTextColor(dc, color);
    // The left margin leaves room for the tick, the right one for the arrow.
    RECT text{row.left + MenuScaled(18), row.top, row.right - MenuScaled(12), row.bottom};
    const std::wstring label = GetMenuString(menu, static_cast<UINT>(i), MF_BYPOSITION);
    DrawText(dc, label.c_str(), static_cast<int>(label.size()), &text, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
    if (state & MF_POPUP) {
      const int cx = row.right - MenuScaled(7), cy = (row.top + row.bottom) / 2, h = MenuScaled(3);
      const POINT arrow[3] = {POINT{cx - h, cy - h}, POINT{cx, cy}, POINT{cx - h, cy + h}};
      Polyline(dc, arrow, 3);
    }
  }
  // The old font goes back before the context is released.
  SelectObject(dc, oldFont);
  EndPaint(hwnd, &ps);
}

LRESULT PopupProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  Tracking* t = t_tracking;
  // While CreateWindowEx is still running the record has no window yet, so the creation messages
  // take the default path.
  if (!t || t->window != hwnd) return DefWindowProc(hwnd, msg, wParam, lParam);
  switch (msg) {
    case WM_PAINT: PaintPopup(hwnd, t->menu); return 0;
    // Reports the background as erased, since painting fills the whole client area itself.
    case WM_ERASEBKGND: return 1;
    case WM_LBUTTONUP: {
      RECT client;
      GetClientRect(hwnd, &client);
      const POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
      // With the mouse captured, a release elsewhere on the screen also arrives here and closes
      // the menu.
      if (!client.Contains(p)) {
        CancelTrackedMenu();
        return 0;
      }
      // At 96 dpi a release at y = 45 gives 45 / 20 = 2, the third item.
      const UINT row = static_cast<UINT>(p.y / RowHeight());
      // A greyed item or a separator is refused there, and the pop-up stays open.
      if (MenuItem* item = Locate(t->menu, row, MF_BYPOSITION)) ChooseTrackedMenuItem(item->id);
      return 0;
    }
    case WM_KEYDOWN:
      if (wParam == VK_ESCAPE) CancelTrackedMenu();
      return 0;
    default: return DefWindowProc(hwnd, msg, wParam, lParam);
  }
}

}  // namespace

void RegisterMenuResource(int id, std::vector<MenuItemTemplate> items) {
  Guard guard(g_menuMutex);
  // Replaces the template if the id is already registered; menus loaded earlier are separate
  // copies and do not change.
  Resources()[id] = std::move(items);
}

void RemoveMenuResource(int id) {
  Guard guard(g_menuMutex);
  Resources().erase(id);
}

HMENU LoadMenu(int id) {
  Guard guard(g_menuMutex);
  auto it = Resources().find(id);
  // Each load builds a fresh menu that the caller must destroy or hand over.
  return it == Resources().end() ? nullptr : Build(it->second);
}

HMENU CreateMenu() { return NewMenu(); }
HMENU CreatePopupMenu() { return NewMenu(); }

BOOL DestroyMenu(HMENU menu) {
  Guard guard(g_menuMutex);
  Menu* m = MenuFind(menu);
  if (!m) return FALSE;
  for (MenuItem& it : m->items) {
    // Sub-menus have their own entries in the table, so they have to be removed before the items
    // that name them are lost.
    if (it.popup) DestroyMenu(it.popup);
  }
  Menus().erase(reinterpret_cast<uintptr_t>(menu));
  return TRUE;
}

BOOL IsMenu(HMENU menu) {
  Guard guard(g_menuMutex);
  return MenuFind(menu) != nullptr;
}

BOOL AppendMenu(HMENU menu, UINT flags, uintptr_t idOrPopup, const wchar_t* text) {
  Guard guard(g_menuMutex);
  Menu* m = MenuFind(menu);
  if (!m) return FALSE;
  m->items.push_back(MakeItem(flags, idOrPopup, text));
  return TRUE;
}

BOOL InsertMenu(HMENU menu, UINT position, UINT flags, uintptr_t idOrPopup, const wchar_t* text) {
  Guard guard(g_menuMutex);
  Menu* m = MenuFind(menu);
  if (!m) return FALSE;
  size_t at = m->items.size();
  if (flags & MF_BYPOSITION) {
    // A position past the end appends.
    at = std::min<size_t>(position, m->items.size());
  } else {
    // Looks at this menu's own items only, unlike Locate. When the id is not found the search
    // gives end(), and the new item is appended.
    auto it = std::find_if(m->items.begin(), m->items.end(), [&](const MenuItem& i) { return !i.popup && i.id == position; });
    at = static_cast<size_t>(it - m->items.begin());
  }
  m->items.insert(m->items.begin() + static_cast<ptrdiff_t>(at), MakeItem(flags & ~MF_BYPOSITION, idOrPopup, text));
  return TRUE;
}

BOOL DeleteMenu(HMENU menu, UINT position, UINT flags) {
  Guard guard(g_menuMutex);
  Menu* m = MenuFind(menu);
  if (!m) return FALSE;
  for (size_t i = 0; i < m->items.size(); ++i) {
    // Only this menu's own items are candidates, and one with a sub-menu can be deleted by
    // position only.
    const bool match = (flags & MF_BYPOSITION) ? i == position : m->items[i].id == position && !m->items[i].popup;
    if (match) {
      if (m->items[i].popup) DestroyMenu(m->items[i].popup);
      m->items.erase(m->items.begin() + static_cast<ptrdiff_t>(i));
      return TRUE;
    }
  }
  return FALSE;
}

BOOL ModifyMenu(HMENU menu, UINT position, UINT flags, uintptr_t idOrPopup, const wchar_t* text) {
  Guard guard(g_menuMutex);
  // The item is then replaced as a whole, so a tick or greyed state not repeated in the new flags
  // is lost.
  MenuItem* item = Locate(menu, position, flags & MF_BYPOSITION);
  if (!item) return FALSE;
  *item = MakeItem(flags & ~MF_BYPOSITION, idOrPopup, text);
  return TRUE;
}

int GetMenuItemCount(HMENU menu) {
  Guard guard(g_menuMutex);
  Menu* m = MenuFind(menu);
  // An unknown handle gives -1, an existing but empty menu 0.
  return m ? static_cast<int>(m->items.size()) : -1;
}

UINT GetMenuItemID(HMENU menu, int position) {
  Guard guard(g_menuMutex);
  // Negative positions are turned away before the cast would make them huge unsigned values.
  MenuItem* item = position >= 0 ? Locate(menu, static_cast<UINT>(position), MF_BYPOSITION) : nullptr;
  return item && !item->popup ? item->id : 0xFFFFFFFFu;
}

HMENU GetSubMenu(HMENU menu, int position) {
  Guard guard(g_menuMutex);
  MenuItem* item = position >= 0 ? Locate(menu, static_cast<UINT>(position), MF_BYPOSITION) : nullptr;
  return item ? item->popup : nullptr;
}

std::wstring GetMenuString(HMENU menu, UINT item, UINT flags) {
  Guard guard(g_menuMutex);
  MenuItem* it = Locate(menu, item, flags);
  return it ? it->text : std::wstring();
}

UINT CheckMenuItem(HMENU menu, UINT item, UINT flags) {
  Guard guard(g_menuMutex);
  MenuItem* it = Locate(menu, item, flags);
  if (!it) return 0xFFFFFFFFu;
  const UINT old = it->flags & MF_CHECKED;
  // Only the tick changes; passing flags without MF_CHECKED clears it.
  it->flags = (it->flags & ~MF_CHECKED) | (flags & MF_CHECKED);
  return old;
}

UINT EnableMenuItem(HMENU menu, UINT item, UINT flags) {
  Guard guard(g_menuMutex);
  MenuItem* it = Locate(menu, item, flags);
  if (!it) return 0xFFFFFFFFu;
  const UINT old = it->flags & (MF_GRAYED | MF_DISABLED);
  // Both bits are replaced together, so flags with neither of them enable the item.
  it->flags = (it->flags & ~(MF_GRAYED | MF_DISABLED)) | (flags & (MF_GRAYED | MF_DISABLED));
  return old;
}

UINT GetMenuState(HMENU menu, UINT item, UINT flags) {
  Guard guard(g_menuMutex);
  MenuItem* it = Locate(menu, item, flags);
  // The value for a missing item has every bit set, so compare with it before testing single
  // flags.
  return it ? it->flags : 0xFFFFFFFFu;
}

bool ChooseTrackedMenuItem(UINT id) {
  Tracking* t = t_tracking;
  if (!t) return false;
  Guard guard(g_menuMutex);
  // The search by command also accepts items inside sub-menus of the tracked menu.
  MenuItem* item = Locate(t->menu, id, MF_BYCOMMAND);
  if (!item || (item->flags & (MF_GRAYED | MF_DISABLED | MF_SEPARATOR))) return false;
  t->chosen = id;
  t->done = true;
  // The empty message wakes the loop, which can then see that it is done.
  PostMessage(t->window, WM_NULL, 0, 0);
  return true;
}

void CancelTrackedMenu() {
  if (Tracking* t = t_tracking) {
    t->done = true;
    PostMessage(t->window, WM_NULL, 0, 0);
  }
}

// Blocks until an item is chosen, the menu is cancelled or its window goes away. Fails at once for
// an unknown or empty menu, or when this thread is already tracking one. The lock is not held
// across the loop, so other threads can still use menus meanwhile.
BOOL TrackPopupMenu(HMENU menu, UINT flags, int x, int y, int, HWND owner, const RECT*) {
  const int count = GetMenuItemCount(menu);
  if (count <= 0 || t_tracking) return FALSE;
  static std::once_flag once;
  std::call_once(once, [] {
    WNDCLASS wc;
    wc.lpfnWndProc = &PopupProc;
    wc.lpszClassName = kPopupMenuClass;
    RegisterClass(wc);
  });
  int width = 0;
  for (int i = 0; i < count; ++i) width = std::max<int>(width, MeasureText(nullptr, GetMenuString(menu, static_cast<UINT>(i), MF_BYPOSITION)).cx);
  // Covers the margins for the tick (18) and the arrow (12) used in painting, plus a little slack.
  width += MenuScaled(36);
  // The extra 2 are the frame's top and bottom lines: three items at 96 dpi need 62 pixels.
  const int height = count * RowHeight() + 2;
  if (flags & TPM_RIGHTALIGN) x -= width;
  else if (flags & TPM_CENTERALIGN) x -= width / 2;
  if (flags & TPM_BOTTOMALIGN) y -= height;
  else if (flags & TPM_VCENTERALIGN) y -= height / 2;
  const ScreenConfig screen = GetScreenConfig();
  // Pulls the window back onto the screen: width 100 at x = 200 on a screen 240 wide moves to 140.
  // The inner max keeps the upper limit from going below 0, which clamp does not allow; an
  // oversized menu starts at 0.
  x = std::clamp(x, 0, std::max(0, screen.width - width));
  y = std::clamp(y, 0, std::max(0, screen.height - height));

  Tracking tracking;
  tracking.menu = menu;
  // The record is in place before the window exists, and its window field is filled once creation
  // returns.
  Tracking* outer = std::exchange(t_tracking, &tracking);
  tracking.window = CreateWindowEx(WS_EX_TOOLWINDOW | WS_EX_TOPMOST, kPopupMenuClass, L"", WS_POPUP | WS_BORDER | WS_VISIBLE,
                                   x, y, width, height, owner, 0);
  if (tracking.window) {
    SetCapture(tracking.window);
    // The window test ends the loop if something else destroys the pop-up, for example along with
    // its owner.
    RunMessageLoopWhile([&] { return !tracking.done && IsWindow(tracking.window); }, nullptr);
    // Released only if still held, so a capture taken by another window in the meantime is left
    // alone.
    if (GetCapture() == tracking.window) ReleaseCapture();
    DestroyWindow(tracking.window);
  }
  // Must be put back before returning, because the record lives on this stack frame.
  t_tracking = outer;
  // The command goes back as the result and nothing is posted to the owner; 0 means cancelled.
  if (flags & TPM_RETURNCMD) return static_cast<BOOL>(tracking.chosen);
  if (tracking.chosen && owner && !(flags & TPM_NONOTIFY)) PostMessage(owner, WM_COMMAND, tracking.chosen, 0);
  return tracking.chosen != 0;
}

}  // namespace plat
