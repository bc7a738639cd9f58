/*
 * Builds the command bar on the ordinary tool bar window class, so its functions are mostly thin
 * senders of tool bar messages. The menu goes in and comes out through two private messages, while
 * tool tips go straight to the control object behind the window. Functions that need a real tool
 * bar check for one first and fail otherwise.
 */
#include "platform/ui/menu/command_bar.h"

#include <algorithm>

#include "platform/ui/controls/common_controls.h"
#include "platform/ui/controls/control_classes.h"
#include "platform/ui/controls/toolbar_control.h"
#include "platform/ui/menu/menu.h"
#include "platform/ui/window/screen.h"
#include "platform/ui/window/window.h"

namespace plat {
namespace {

// Null when the window has no control state or is another kind of control.
ctl::ToolbarControl* Toolbar(HWND bar) {
  auto state = GetControlState(bar);
  return dynamic_cast<ctl::ToolbarControl*>(state.get());
}

}  // namespace

HWND CommandBar_Create(void*, HWND parent, int id) {
  RegisterControlClasses();
  RECT client{};
  if (parent) GetClientRect(parent, &client);
  // 26 pixels at 96 dpi, so 52 at 192.
  const int height = std::max(26 * GetScreenConfig().dpi / 96, 0);
  return CreateWindowEx(0, L"ToolbarWindow32", L"", WS_CHILD | WS_VISIBLE | TBSTYLE_FLAT, 0, 0, client.right, height,
                        parent, id);
}

BOOL CommandBar_InsertMenubar(HWND bar, void* instance, int menuId, int button) {
  HMENU menu = LoadMenu(menuId);
  if (!menu) return FALSE;
  if (CommandBar_InsertMenubarEx(bar, instance, menu, button)) return TRUE;
  // The bar owns the menu only once the insert succeeds; until then the loaded menu must be
  // destroyed here.
  DestroyMenu(menu);
  return FALSE;
}

BOOL CommandBar_InsertMenubarEx(HWND bar, void*, HMENU menu, int button) {
  if (!Toolbar(bar) || !IsMenu(menu)) return FALSE;
  return SendMessage(bar, TB_MV_INSERTMENU, static_cast<WPARAM>(button), reinterpret_cast<LPARAM>(menu)) != 0;
}

HMENU CommandBar_GetMenu(HWND bar, int) { return reinterpret_cast<HMENU>(SendMessage(bar, TB_MV_GETMENU, 0, 0)); }

BOOL CommandBar_DrawMenuBar(HWND bar, int) { return InvalidateRect(bar, nullptr, TRUE); }

int CommandBar_Height(HWND bar) {
  RECT r{};
  return GetWindowRect(bar, &r) ? r.Height() : 0;
}

BOOL CommandBar_Show(HWND bar, BOOL show) {
  if (!IsWindow(bar)) return FALSE;
  // ShowWindow's own result is dropped: the return value tells whether the bar exists, not whether
  // it was visible.
  ShowWindow(bar, show ? SW_SHOW : SW_HIDE);
  return TRUE;
}

BOOL CommandBar_IsVisible(HWND bar) { return IsWindowVisible(bar); }

BOOL CommandBar_AddAdornments(HWND bar, DWORD, DWORD) { return IsWindow(bar); }

int CommandBar_AddBitmap(HWND bar, void* instance, uintptr_t idBitmap, int count, int cx, int cy) {
  if (!Toolbar(bar)) return -1;
  // The image size has to be set before the images are added.
  SendMessage(bar, TB_SETBITMAPSIZE, 0, MAKELPARAM(cx, cy));
  // May live on the stack because SendMessage returns only after the bar has handled it.
  TBADDBITMAP add{instance, idBitmap};
  return static_cast<int>(SendMessage(bar, TB_ADDBITMAP, static_cast<WPARAM>(count), reinterpret_cast<LPARAM>(&add)));
}

BOOL CommandBar_AddToolTips(HWND bar, UINT count, const wchar_t* const* tips) {
  ctl::ToolbarControl* toolbar = Toolbar(bar);
  if (!toolbar || (count > 0 && !tips)) return FALSE;
  std::vector<std::wstring> texts;
  // A null tip becomes an empty string, so later tips keep their button positions.
  for (UINT i = 0; i < count; ++i) texts.emplace_back(tips[i] ? tips[i] : L"");
  toolbar->SetToolTips(std::move(texts));
  return TRUE;
}

std::vector<std::wstring> CommandBar_GetToolTips(HWND bar) {
  ctl::ToolbarControl* toolbar = Toolbar(bar);
  return toolbar ? toolbar->ToolTips() : std::vector<std::wstring>{};
}

void CommandBar_Destroy(HWND bar) { DestroyWindow(bar); }

}  // namespace plat
