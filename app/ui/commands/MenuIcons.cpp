#include "app/ui/commands/MenuIcons.h"

#include <algorithm>

#include "app/ui/commands/MenuItemTable.h"
#include "app/ui/shell/UiHost.h"
#include "platform/ui/gfx/icon.h"
#include "platform/ui/gfx/image_list.h"
#include "platform/ui/menu/resources.h"

namespace {

constexpr int kSide = 32;

// Used on the UI thread only. The pictures are drawn when the menu's list first
// asks for them: most runs never open it, and drawing them all cost a good part
// of the start-up.
struct MenuIcons {
  bool loaded = false;  // LoadMenuIcons called, the index not freed since
  plat::HIMAGELIST list = nullptr;
  std::vector<int32_t> keys;  // the key of each image
};

MenuIcons& Icons() {
  static MenuIcons icons;
  return icons;
}

void DrawIcons(MenuIcons& icons) {
  icons.list = plat::ImageList_Create(kSide, kSide, plat::ILC_MASK, 0, 10);
  for (const MenuItemRow& row : MenuItemTable()) {
    auto icon = static_cast<plat::HICON>(plat::LoadImage(ProgramResources(), row.key, plat::IMAGE_ICON, kSide, kSide, 0));
    if (icon == nullptr) continue;  // an item without a picture
    if (plat::ImageList_AddIcon(icons.list, icon) >= 0) icons.keys.push_back(row.key);
    plat::DestroyIcon(icon);
  }
}

MenuIcons& DrawnIcons() {
  MenuIcons& icons = Icons();
  if (icons.loaded && !icons.list) DrawIcons(icons);
  return icons;
}

}  // namespace

void FreeMenuIconIndex() {
  if (Icons().list) plat::ImageList_Destroy(Icons().list);
  Icons() = MenuIcons{};
}

void LoadMenuIcons() {
  FreeMenuIconIndex();
  Icons().loaded = true;
}

plat::HIMAGELIST GetMenuIconList() { return DrawnIcons().list; }

int32_t MenuIconOf(int32_t key) {
  const std::vector<int32_t>& keys = DrawnIcons().keys;
  const auto at = std::find(keys.begin(), keys.end(), key);
  return at == keys.end() ? -1 : static_cast<int32_t>(at - keys.begin());
}
