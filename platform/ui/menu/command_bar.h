#pragma once
// The command bar: a tool bar that can also hold a menu bar. Each item of the
// menu's top level becomes a button; a button of a sub-menu opens it as a
// pop-up, the others post their command to the bar's parent. Buttons follow
// the checked and greyed states of their menu items.
#include <string>
#include <vector>

#include "platform/os/types.h"

namespace plat {

// Tool bar messages for the menu bar inside a command bar.
inline constexpr UINT TB_MV_INSERTMENU = 0x0400 + 0x3A0;  // wParam: button index, lParam: HMENU (the bar owns it)
inline constexpr UINT TB_MV_GETMENU = 0x0400 + 0x3A1;
// Commands of the buttons that open sub-menus: this base plus the item's position.
inline constexpr UINT kCommandBarPopupCommand = 0xF000;

struct TBADDBITMAP {
  void* hInst = nullptr;  // null: nID is a bitmap handle; else a bitmap resource id
  uintptr_t nID = 0;
};

// A command bar along the top of the parent's client area, as wide as it.
HWND CommandBar_Create(void* instance, HWND parent, int id);
// Loads the menu resource and puts its items in as buttons from index button on.
BOOL CommandBar_InsertMenubar(HWND bar, void* instance, int menuId, int button);
BOOL CommandBar_InsertMenubarEx(HWND bar, void* instance, HMENU menu, int button);
// The menu of the menu bar; null when there is none.
HMENU CommandBar_GetMenu(HWND bar, int button);
// Shows the menu items' current states.
BOOL CommandBar_DrawMenuBar(HWND bar, int button);
int CommandBar_Height(HWND bar);
BOOL CommandBar_Show(HWND bar, BOOL show);
BOOL CommandBar_IsVisible(HWND bar);
// The close and help adornments of the handheld: the program never shows them.
BOOL CommandBar_AddAdornments(HWND bar, DWORD flags, DWORD reserved);
// Images of cx x cy from a bitmap resource (or a bitmap handle when instance is null).
int CommandBar_AddBitmap(HWND bar, void* instance, uintptr_t idBitmap, int count, int cx, int cy);
// One tip per button, kept for the buttons in their order.
BOOL CommandBar_AddToolTips(HWND bar, UINT count, const wchar_t* const* tips);
std::vector<std::wstring> CommandBar_GetToolTips(HWND bar);
void CommandBar_Destroy(HWND bar);

}  // namespace plat
