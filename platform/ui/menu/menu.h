#pragma once
// Menus: menu resources as data looked up by id, menu handles with items
// (text, command id, checked/grayed state, sub-menus) and pop-up menus tracked
// in a modal loop of their own.
#include <string>
#include <vector>

#include "platform/os/types.h"

namespace plat {

inline constexpr UINT MF_STRING = 0x0000;
inline constexpr UINT MF_BYCOMMAND = 0x0000;
inline constexpr UINT MF_ENABLED = 0x0000;
inline constexpr UINT MF_UNCHECKED = 0x0000;
inline constexpr UINT MF_GRAYED = 0x0001;
inline constexpr UINT MF_DISABLED = 0x0002;
inline constexpr UINT MF_CHECKED = 0x0008;
inline constexpr UINT MF_POPUP = 0x0010;
inline constexpr UINT MF_BYPOSITION = 0x0400;
inline constexpr UINT MF_SEPARATOR = 0x0800;

inline constexpr UINT TPM_LEFTALIGN = 0x0000;
inline constexpr UINT TPM_CENTERALIGN = 0x0004;
inline constexpr UINT TPM_RIGHTALIGN = 0x0008;
inline constexpr UINT TPM_TOPALIGN = 0x0000;
inline constexpr UINT TPM_VCENTERALIGN = 0x0010;
inline constexpr UINT TPM_BOTTOMALIGN = 0x0020;
inline constexpr UINT TPM_NONOTIFY = 0x0080;
inline constexpr UINT TPM_RETURNCMD = 0x0100;

// Class of the window showing a tracked pop-up menu.
inline constexpr const wchar_t* kPopupMenuClass = L"MenuPopup";

struct MenuItemTemplate {
  std::wstring text;
  UINT id = 0;
  UINT flags = 0;  // MF_GRAYED, MF_CHECKED, MF_SEPARATOR; MF_POPUP when it has items
  std::vector<MenuItemTemplate> items;
};

void RegisterMenuResource(int id, std::vector<MenuItemTemplate> items);
void RemoveMenuResource(int id);
// A new menu built from the resource; null when there is none of that id.
HMENU LoadMenu(int id);
HMENU CreateMenu();
HMENU CreatePopupMenu();
// Destroys the menu and its sub-menus.
BOOL DestroyMenu(HMENU menu);
BOOL IsMenu(HMENU menu);
BOOL AppendMenu(HMENU menu, UINT flags, uintptr_t idOrPopup, const wchar_t* text);
BOOL InsertMenu(HMENU menu, UINT position, UINT flags, uintptr_t idOrPopup, const wchar_t* text);
BOOL DeleteMenu(HMENU menu, UINT position, UINT flags);
BOOL ModifyMenu(HMENU menu, UINT position, UINT flags, uintptr_t idOrPopup, const wchar_t* text);
int GetMenuItemCount(HMENU menu);
// 0xFFFFFFFF for a pop-up item or a bad position.
UINT GetMenuItemID(HMENU menu, int position);
HMENU GetSubMenu(HMENU menu, int position);
std::wstring GetMenuString(HMENU menu, UINT item, UINT flags);
// Previous state (MF_CHECKED / MF_GRAYED), or 0xFFFFFFFF when the item does not exist.
UINT CheckMenuItem(HMENU menu, UINT item, UINT flags);
UINT EnableMenuItem(HMENU menu, UINT item, UINT flags);
UINT GetMenuState(HMENU menu, UINT item, UINT flags);

// Shows the pop-up at a screen point and waits for a choice. With TPM_RETURNCMD the
// chosen id (0 when dismissed); otherwise WM_COMMAND is posted to the owner and the
// result is whether something was chosen.
BOOL TrackPopupMenu(HMENU menu, UINT flags, int x, int y, int reserved, HWND owner, const RECT* ignored);
// While a pop-up is shown: picks the item with that command as a tap would; false when absent or grayed.
bool ChooseTrackedMenuItem(UINT id);
// Dismisses the shown pop-up without a choice.
void CancelTrackedMenu();

}  // namespace plat
