/*
 * Turns item keys into menu rows in the same order, repeats included; names are translated here
 * once, so a later language change needs a new build.
 */
#include "app/frame/MenuList.h"

#include "app/ui/commands/MenuItemTable.h"
#include "core/locale/Localization.h"

std::vector<MenuListRow> BuildMenuList(const std::vector<uint32_t>& keys) {
  std::vector<MenuListRow> rows;
  for (uint32_t key : keys) {
    const MenuItemRow* item = FindMenuItem(static_cast<int32_t>(key));
    if (!item) continue;
    std::wstring name;
    Translate(name, item->key, item->name);
    rows.push_back(MenuListRow{item->command, item->key, name, item->parameter});
  }
  return rows;
}
