// The default pages at the handheld's three screen sizes: after the view is
// laid out, the navboxes flow from the bottom left and no item shown covers
// another or leaves the screen.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "config/items/MapSym.h"
#include "config/mappage/MapPage.h"
#include "tests/mapscreen/support/view_fixture.h"

namespace {

using mvtest::MapViewTest;

bool Overlap(const plat::RECT& a, const plat::RECT& b) {
  return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

std::string Describe(const CMapSym& item) {
  const plat::RECT& r = item.rect;
  return std::string(item.name.begin(), item.name.end()) + " #" + std::to_string(item.id) + " (" +
         std::to_string(r.left) + "," + std::to_string(r.top) + ")-(" + std::to_string(r.right) + "," +
         std::to_string(r.bottom) + ")";
}

TEST_F(MapViewTest, TheDefaultPagesItemsNeitherOverlapNorLeaveTheScreen) {
  const struct {
    int width, height;
  } sizes[] = {{240, 320}, {480, 272}, {800, 480}};
  for (const auto& size : sizes) {
    view.reset();
    if (host) plat::DestroyWindow(host);
    settings = std::make_unique<CSettings>(false);
    Open(size.width, size.height);
    view->OnFix(mvtest::FlyingFix(146.3, -36.0, 46000.1));
    mvtest::Pump();
    for (int index = 0; index < CSettings::kPageCount; ++index) {
      CMapPage& page = settings->GetPage(index);
      std::vector<const CMapSym*> shown;
      int navboxes = 0;
      for (const CMapSym* item : page.items) {
        // The notification box lies over the map while a notice lasts, whatever is under it.
        if (item->id == 18 || !item->IsVisible(&page) || item->rect.right <= item->rect.left) continue;
        shown.push_back(item);
        navboxes += item->GetKind() == CMapSym::kNavBox;
      }
      EXPECT_GT(navboxes, 0) << size.width << "x" << size.height << " page " << index;
      for (size_t i = 0; i < shown.size(); ++i) {
        const plat::RECT& r = shown[i]->rect;
        EXPECT_TRUE(r.left >= 0 && r.top >= 0 && r.right <= size.width && r.bottom <= size.height)
            << size.width << "x" << size.height << " page " << index << ": " << Describe(*shown[i]);
        for (size_t j = i + 1; j < shown.size(); ++j)
          EXPECT_FALSE(Overlap(r, shown[j]->rect)) << size.width << "x" << size.height << " page " << index << ": "
                                                   << Describe(*shown[i]) << " and " << Describe(*shown[j]);
      }
    }
  }
}

}  // namespace
