/*
 * Gives menu code an object in place of a bare handle. Its methods pass the held handle on to the
 * plat functions of the same name and turn most results into bool. An object starts empty, takes a
 * menu through a load, a create or Attach, and destroys it at the end unless Detach has given it
 * away.
 */
#pragma once
// CMenu: the framework object over a menu handle.
#include <string>

#include "platform/ui/window/cwnd.h"
#include "platform/ui/menu/menu.h"

class CMenu {
 public:
  CMenu() = default;
  ~CMenu();
  CMenu(const CMenu&) = delete;
  CMenu& operator=(const CMenu&) = delete;

  // Owned by this object, except in the wrappers handed out by FromHandle.
  plat::HMENU m_hMenu = nullptr;
  operator plat::HMENU() const { return m_hMenu; }
  plat::HMENU GetSafeHmenu() const { return m_hMenu; }
  // A wrapper that lives as long as the menu; never owns it.
  static CMenu* FromHandle(plat::HMENU menu);

  bool LoadMenu(int id);
  bool CreatePopupMenu();
  bool CreateMenu();
  // Takes over the menu; refused when one is already held or the handle is null.
  bool Attach(plat::HMENU menu);
  // Leaves the object empty; destroying the menu is then up to the caller.
  plat::HMENU Detach();
  bool DestroyMenu();
  bool AppendMenu(plat::UINT flags, uintptr_t idOrPopup = 0, const wchar_t* text = nullptr) { return plat::AppendMenu(m_hMenu, flags, idOrPopup, text) != 0; }
  bool InsertMenu(plat::UINT position, plat::UINT flags, uintptr_t idOrPopup = 0, const wchar_t* text = nullptr) { return plat::InsertMenu(m_hMenu, position, flags, idOrPopup, text) != 0; }
  bool DeleteMenu(plat::UINT position, plat::UINT flags) { return plat::DeleteMenu(m_hMenu, position, flags) != 0; }
  bool ModifyMenu(plat::UINT position, plat::UINT flags, uintptr_t idOrPopup = 0, const wchar_t* text = nullptr) { return plat::ModifyMenu(m_hMenu, position, flags, idOrPopup, text) != 0; }
  int GetMenuItemCount() const { return plat::GetMenuItemCount(m_hMenu); }
  plat::UINT GetMenuItemID(int position) const { return plat::GetMenuItemID(m_hMenu, position); }
  // Null when the item opens no sub-menu or the position is out of range.
  CMenu* GetSubMenu(int position) const { return FromHandle(plat::GetSubMenu(m_hMenu, position)); }
  int GetMenuString(plat::UINT item, std::wstring& text, plat::UINT flags) const;
  // Gives the earlier check state, or 0xFFFFFFFF when the item is not found.
  plat::UINT CheckMenuItem(plat::UINT item, plat::UINT flags) { return plat::CheckMenuItem(m_hMenu, item, flags); }
  plat::UINT EnableMenuItem(plat::UINT item, plat::UINT flags) { return plat::EnableMenuItem(m_hMenu, item, flags); }
  plat::UINT GetMenuState(plat::UINT item, plat::UINT flags) const { return plat::GetMenuState(m_hMenu, item, flags); }
  // With TPM_RETURNCMD the chosen command, else whether something was chosen.
  plat::BOOL TrackPopupMenu(plat::UINT flags, int x, int y, CWnd* owner, const plat::RECT* rect = nullptr);
};
