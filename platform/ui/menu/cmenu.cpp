/*
 * Implements the menu object over the handle functions in plat. An object filled by Attach
 * destroys its menu, while FromHandle keeps a shared table of non-owning wrappers, one per live
 * handle, guarded by a mutex.
 */
#include "platform/ui/menu/cmenu.h"

#include <map>
#include <memory>
#include <mutex>
#include <utility>

using namespace plat;

namespace {

std::mutex g_cmenuMutex;
std::map<HMENU, std::unique_ptr<CMenu>>& CmenuWrappers() {
  static auto* wrappers = new std::map<HMENU, std::unique_ptr<CMenu>>;
  return *wrappers;
}

}  // namespace

// Wrappers from FromHandle have their handle cleared before they go, so only owners destroy.
CMenu::~CMenu() {
  if (m_hMenu) plat::DestroyMenu(m_hMenu);
}

CMenu* CMenu::FromHandle(HMENU menu) {
  if (!plat::IsMenu(menu)) return nullptr;
  std::lock_guard lock(g_cmenuMutex);
  auto& wrappers = CmenuWrappers();
  // Wrappers of menus that have gone are dropped on each lookup, so a pointer from FromHandle must
  // not be kept past its menu's life. Clearing the handle first keeps the destructor from
  // destroying anything.
  for (auto it = wrappers.begin(); it != wrappers.end();) {
    if (!plat::IsMenu(it->first)) {
      it->second->m_hMenu = nullptr;
      it = wrappers.erase(it);
    } else {
      ++it;
    }
  }
  auto& slot = wrappers[menu];
  if (!slot) {
    slot = std::make_unique<CMenu>();
    slot->m_hMenu = menu;
  }
  return slot.get();
}

bool CMenu::LoadMenu(int id) { return Attach(plat::LoadMenu(id)); }
bool CMenu::CreatePopupMenu() { return Attach(plat::CreatePopupMenu()); }
bool CMenu::CreateMenu() { return Attach(plat::CreateMenu()); }

bool CMenu::Attach(HMENU menu) {
  if (m_hMenu || !menu) return false;
  m_hMenu = menu;
  return true;
}

HMENU CMenu::Detach() { return std::exchange(m_hMenu, nullptr); }

bool CMenu::DestroyMenu() {
  if (!m_hMenu) return false;
  // Detaching first leaves the object empty, so the destructor cannot destroy the menu a second
  // time.
  return plat::DestroyMenu(Detach()) != 0;
}

int CMenu::GetMenuString(UINT item, std::wstring& text, UINT flags) const {
  text = plat::GetMenuString(m_hMenu, item, flags);
  return static_cast<int>(text.size());
}

BOOL CMenu::TrackPopupMenu(UINT flags, int x, int y, CWnd* owner, const RECT* rect) {
  return plat::TrackPopupMenu(m_hMenu, flags, x, y, 0, owner ? owner->m_hWnd : nullptr, rect);
}
