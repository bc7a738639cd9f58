// The program's own pictures of the menu items: every item of the menu item
// table has one, no two alike, each a pictogram rather than a blot or a speck,
// and start-up's image list of the menu holds them all.
#include <gtest/gtest.h>

#include <algorithm>
#include <utility>
#include <vector>

#include "app/ui/commands/MenuIcons.h"
#include "app/ui/commands/MenuItemTable.h"
#include "app/ui/commands/MenuPictures.h"
#include "app/ui/shell/UiHost.h"
#include "platform/ui/gfx/icon.h"
#include "platform/ui/gfx/image_list.h"
#include "platform/ui/menu/resources.h"

using namespace plat;

namespace {

constexpr int kSide = 32;

int Drawn(const MaskedImage& image) { return static_cast<int>(std::count(image.opaque.begin(), image.opaque.end(), 1)); }

// Pixels that differ in being drawn or in colour.
int Differences(const MaskedImage& a, const MaskedImage& b) {
  int n = 0;
  for (size_t i = 0; i < a.colors.size(); ++i)
    n += a.opaque[i] != b.opaque[i] || (a.opaque[i] && a.colors[i] != b.colors[i]) ? 1 : 0;
  return n;
}

}  // namespace

TEST(MenuPictures, EveryItemOfTheMenuTableHasAPictureOfItsOwn) {
  std::vector<std::pair<int32_t, MaskedImage>> seen;
  for (const MenuItemRow& row : MenuItemTable()) {
    const MaskedImage picture = DrawMenuPicture(row.key, kSide);
    ASSERT_EQ(picture.width, kSide) << row.key;
    ASSERT_EQ(picture.height, kSide) << row.key;
    EXPECT_GT(Drawn(picture), kSide * kSide / 10) << row.key << ": too little drawn to be seen";
    EXPECT_LT(Drawn(picture), kSide * kSide * 9 / 10) << row.key << ": a blot, not a pictogram";
    for (const auto& [key, other] : seen)
      EXPECT_GT(Differences(picture, other), kSide * kSide / 20) << row.key << " looks like " << key;
    seen.emplace_back(row.key, picture);
  }
  EXPECT_TRUE(DrawMenuPicture(45000, kSide).Empty()) << "a key of no menu item has no picture";
}

TEST(MenuPictures, StartUpsImageListHoldsThePictureOfEveryItem) {
  RegisterMenuPictures();
  LoadMenuIcons();
  const auto items = MenuItemTable();
  EXPECT_EQ(ImageList_GetImageCount(GetMenuIconList()), static_cast<int>(items.size()));
  for (size_t i = 0; i < items.size(); ++i) EXPECT_EQ(MenuIconOf(items[i].key), static_cast<int32_t>(i));
  // Served under the key, drawn anew at a larger size rather than enlarged.
  HICON large = static_cast<HICON>(LoadImage(ProgramResources(), 29023, IMAGE_ICON, 64, 64, 0));
  MaskedImage read;
  ASSERT_TRUE(GetIconImage(large, &read));
  DestroyIcon(large);
  EXPECT_EQ(Differences(read, DrawMenuPicture(29023, 64)), 0);
  FreeMenuIconIndex();
  UnregisterMenuPictures();
  EXPECT_FALSE(HasImageResource(29001));
}
