/*
 * Builds a menu bar whose toolbar has one text button per top-level item of a menu resource,
 * either inside the shell's own bar or in a popup window at the bottom of the work area.
 * ComputeMenuBarHeight and SetMenuBarLabelHook prepare height, label translation and spreading in
 * the shared state, and CompatSHCreateMenuBar then uses them. In the emulated bar, MenuBarProc
 * opens the submenus and passes other commands to the owner. That window owns its toolbar object
 * and its menu and frees both when destroyed.
 */
#include <algorithm>
#include <cmath>
#include <cwctype>
#include <mutex>

#include "core/screen/ShellCompat.h"
#include "core/screen/ShellCompatState.h"
#include "platform/ui/controls/common_control_wrappers.h"
#include "platform/ui/menu/menu.h"
#include "platform/ui/window/screen.h"
#include "platform/ui/window/text_measure.h"

using namespace plat;

namespace {

constexpr int kMinHeight = 26;
// Both slots are offsets into the window's extra bytes, which RegisterBarClass reserves with
// cbWndExtra.
constexpr int kToolbarSlot = 0;
constexpr int kMenuSlot = 4;
constexpr DWORD kToolbarStyle = 0x56002000 | TBSTYLE_LIST;

CToolBarCtrl* BarToolbar(HWND bar) { return reinterpret_cast<CToolBarCtrl*>(GetWindowLong(bar, kToolbarSlot)); }
HMENU BarMenu(HWND bar) { return reinterpret_cast<HMENU>(GetWindowLong(bar, kMenuSlot)); }

RECT ToolbarRect(HWND bar) {
  RECT client;
  GetClientRect(bar, &client);
  // The toolbar keeps one pixel free at each side: a client width of 240 gives 1 to 239.
  return RECT{1, 0, std::max<LONG>(1, client.right - 1), client.bottom};
}

void OpenPopup(HWND bar, CToolBarCtrl* toolbar, UINT command) {
  // The command encodes the item's position, as AddButtons assigned it: 0xF002 opens the submenu
  // of the third item.
  HMENU popup = GetSubMenu(BarMenu(bar), static_cast<int>(command - kMenuBarPopupCommand));
  const int index = toolbar->CommandToIndex(static_cast<int>(command));
  RECT button;
  if (!popup || index < 0 || !toolbar->GetItemRect(index, &button)) return;
  POINT corner{button.left, button.top};
  ClientToScreen(toolbar->m_hWnd, &corner);
  // The popup's bottom left corner is put on the button's top left one, so it opens upwards from
  // the bar. The bar is its owner, so the chosen command arrives in MenuBarProc.
  TrackPopupMenu(popup, TPM_LEFTALIGN | TPM_BOTTOMALIGN, corner.x, corner.y, 0, bar, nullptr);
}

LRESULT MenuBarProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  // This is null until CompatSHCreateMenuBar has stored the toolbar, and again after WM_DESTROY,
  // so messages during creation and destruction have to cope without one.
  CToolBarCtrl* toolbar = BarToolbar(hwnd);
  // Toolbar messages sent to the bar reach the toolbar, so callers can use the bar's handle as if
  // it were the toolbar's.
  if (msg >= WM_USER) return toolbar ? toolbar->SendMessage(msg, wParam, lParam) : 0;
  switch (msg) {
    case WM_DESTROY:
      // The slot is cleared before the delete, so a message that arrives meanwhile does not find a
      // dying object.
      SetWindowLong(hwnd, kToolbarSlot, 0);
      delete toolbar;
      // The bar owns its copy of the menu resource.
      if (HMENU menu = BarMenu(hwnd)) DestroyMenu(menu);
      SetWindowLong(hwnd, kMenuSlot, 0);
      return 0;
    case WM_SIZE:
      if (toolbar) {
        const RECT r = ToolbarRect(hwnd);
        toolbar->MoveWindow(r);
      }
      return 0;
    case WM_COMMAND: {
      const UINT command = LOWORD(wParam);
      const bool fromToolbar = toolbar && reinterpret_cast<HWND>(lParam) == toolbar->m_hWnd;
      if (fromToolbar && command >= kMenuBarPopupCommand && command <= 0xFFFE) {
        OpenPopup(hwnd, toolbar, command);
        return 0;
      }
      // Plain buttons and choices from a popup both end here. The bar is a popup window, so
      // GetParent gives its owner.
      PostMessage(GetParent(hwnd), WM_COMMAND, wParam, lParam);
      return 0;
    }
    default: return DefWindowProc(hwnd, msg, wParam, lParam);
  }
}

void RegisterBarClass() {
  static std::once_flag once;
  std::call_once(once, [] {
    WNDCLASS wc;
    wc.lpfnWndProc = &MenuBarProc;
    wc.cbWndExtra = 8;
    wc.background = RGB(192, 192, 192);
    wc.lpszClassName = kMenuBarClass;
    RegisterClass(wc);
  });
}

HWND ExistingBar(HWND parent) {
  for (HWND top : GetTopLevelWindows()) {
    if (GetOwner(top) == parent && GetClassName(top) == kMenuBarClass) return top;
  }
  return nullptr;
}

std::wstring Trimmed(const std::wstring& s) {
  const auto first = s.find_first_not_of(L" \t");
  if (first == std::wstring::npos) return {};
  return s.substr(first, s.find_last_not_of(L" \t") - first + 1);
}

// Fills the toolbar with one text button per top-level item of the menu.
void AddButtons(CToolBarCtrl& toolbar, HMENU menu, bool spread, int spreadWidth) {
  const shellcompat::State& s = shellcompat::GetState();
  const int count = GetMenuItemCount(menu);
  for (int pos = 0; pos < count; ++pos) {
    std::wstring text = GetMenuString(menu, static_cast<UINT>(pos), MF_BYPOSITION);
    // The hook sees the label as it stands in the menu, with its ampersands; they are removed from
    // what it returns.
    if (s.labelHook) text = s.labelHook(text);
    std::erase(text, L'&');
    if (spread) text = Trimmed(text);
    TBBUTTON button;
    // An item with a submenu has no command of its own and gets 0xF000 plus its position; others
    // keep their menu id.
    button.idCommand = GetSubMenu(menu, pos) ? static_cast<int>(kMenuBarPopupCommand) + pos : static_cast<int>(GetMenuItemID(menu, pos));
    button.fsState = TBSTATE_ENABLED;
    button.fsStyle = spread ? TBSTYLE_BUTTON : BTNS_AUTOSIZE;
    button.iString = reinterpret_cast<intptr_t>(text.c_str());
    toolbar.InsertButton(toolbar.GetButtonCount(), &button);
  }
  if (count == 0) return;
  if (!spread) {
    // Keys sized to their texts that run past the bar share its width instead.
    RECT last{}, client{};
    toolbar.GetItemRect(toolbar.GetButtonCount() - 1, &last);
    GetClientRect(toolbar.m_hWnd, &client);
    if (client.right <= 0 || last.right <= client.right) return;
    spreadWidth = client.right;
  }
  // The pixels left over go one each to the first buttons: 240 over 7 buttons is 34 with 2 left,
  // so two get 35 and five get 34. The buttons are addressed from index 0, so the toolbar must
  // have been empty before.
  const int base = spreadWidth / count;
  const int extra = spreadWidth % count;
  for (int i = 0; i < count; ++i) {
    TBBUTTON button;
    toolbar.GetButton(i, &button);
    TBBUTTONINFO info;
    info.dwMask = TBIF_SIZE;
    info.cx = static_cast<WORD>(base + (i < extra ? 1 : 0));
    toolbar.SetButtonInfo(button.idCommand, &info);
  }
}

}  // namespace

int ComputeMenuBarHeight(HFONT font, double scale) {
  shellcompat::State& s = shellcompat::GetState();
  const SIZE extent = MeasureText(font, L"XXXXXXXX");
  // The width is kept for SetMenuBarLabelHook, which does not spread buttons while it is 0; this
  // method therefore has to run first.
  s.textWidth = extent.cx;
  // A negative scale stands for one and a half times the text height: 20 gives 30. Other scales
  // multiply and round.
  int height = scale < 0 ? extent.cy * 15 / 10 : static_cast<int>(std::floor(extent.cy * scale + 0.5));
  const int minimum = IsShellLoaded() ? static_cast<int>(std::floor(s.scaleY)) * kMinHeight : kMinHeight;
  s.menuBarHeight = std::max(height, minimum);
  return s.menuBarHeight;
}

// The height the next menu bar gets when no font set one.
int GetMenuBarHeight() {
  shellcompat::State& s = shellcompat::GetState();
  // The value is computed once and kept, so a later change of scale does not alter it.
  if (s.menuBarHeight < 0) s.menuBarHeight = std::max(kMinHeight, static_cast<int>(std::floor(s.scaleY)) * kMinHeight);
  return s.menuBarHeight;
}

void SetMenuBarLabelHook(HWND window, MenuBarLabelHook hook) {
  shellcompat::State& s = shellcompat::GetState();
  s.labelHook = std::move(hook);
  s.spreadWidth = -1;
  RECT client{0, 0, 0, 0};
  if (window) GetClientRect(window, &client);
  // With a text width of 40, 200 is less than a window width of 240 and the buttons are spread;
  // with 48 the products are equal and they are not.
  if (s.textWidth > 0 && s.textWidth * 5 < client.right) s.spreadWidth = client.right;
}

BOOL CompatSHCreateMenuBar(SHMENUBARINFO* info) {
  shellcompat::State& s = shellcompat::GetState();
  if (info == nullptr) return FALSE;
  const bool spread = s.spreadWidth > 0 && info->nToolBarId != kPlaceholderMenuBarId;
  const int spreadWidth = s.spreadWidth;
  CToolBarCtrl* toolbar = nullptr;
  HWND bar = nullptr;
  std::unique_ptr<CToolBarCtrl> shellToolbar;
  if (auto fn = reinterpret_cast<BOOL (*)(SHMENUBARINFO*)>(s.functions[shellcompat::kCreateMenuBar])) {
    const UINT wanted = info->nToolBarId;
    // The shell is given the placeholder menu, and the caller's id is put back straight after, on
    // success and failure alike.
    info->nToolBarId = kPlaceholderMenuBarId;
    const BOOL result = fn(info);
    info->nToolBarId = wanted;
    if (wanted == kPlaceholderMenuBarId || !result) return result;
    shellToolbar = std::make_unique<CToolBarCtrl>();
    if (!shellToolbar->Attach(info->hwndMB)) return FALSE;
    // The placeholder's button goes first, since AddButtons counts its own from index 0.
    shellToolbar->DeleteButton(0);
    toolbar = shellToolbar.get();
  } else {
    // A parent that already has a bar gets that one back as it is; the requested menu is not
    // loaded.
    if (HWND existing = ExistingBar(info->hwndParent)) {
      info->hwndMB = existing;
      return TRUE;
    }
    // This is called for its side effect: menuBarHeight may still be -1, and the window position
    // below reads it.
    GetMenuBarHeight();
    RegisterBarClass();
    RECT work;
    SystemParametersInfo(SPI_GETWORKAREA, 0, &work, 0);
    // One pixel more on each side pushes the side borders out of the work area: for a width of 240
    // the bar starts at -1 and is 242 wide.
    bar = CreateWindowEx(WS_EX_NOACTIVATE | WS_EX_TOOLWINDOW, kMenuBarClass, L"",
                         WS_POPUP | WS_VISIBLE | WS_BORDER | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, work.left - 1,
                         work.bottom - s.menuBarHeight, work.Width() + 2, s.menuBarHeight, info->hwndParent, 0);
    if (!bar) return FALSE;
    auto owned = std::make_unique<CToolBarCtrl>();
    if (!owned->Create(kToolbarStyle, ToolbarRect(bar), CWnd::FromHandle(bar), kMenuBarToolbarId)) {
      DestroyWindow(bar);
      return FALSE;
    }
    // From here the window owns the toolbar: destroying the bar deletes it through WM_DESTROY,
    // which is why the failure path below needs no delete.
    toolbar = owned.release();
    SetWindowLong(bar, kToolbarSlot, reinterpret_cast<intptr_t>(toolbar));
  }
  HMENU menu = LoadMenu(static_cast<int>(info->nToolBarId));
  if (!menu) {
    if (bar) DestroyWindow(bar);
    s.spreadWidth = -1;
    return FALSE;
  }
  AddButtons(*toolbar, menu, spread, spreadWidth);
  // Spreading holds for one bar only; the label hook stays set for later ones.
  s.spreadWidth = -1;
  if (shellToolbar) {
    // The wrapper lets go of the shell's window first, so that deleting the wrapper leaves the bar
    // alive.
    shellToolbar->Detach();
    DestroyMenu(menu);
    return TRUE;
  }
  SetWindowLong(bar, kMenuSlot, reinterpret_cast<intptr_t>(menu));
  info->hwndMB = bar;
  return TRUE;
}
