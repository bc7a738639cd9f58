/*
 * Checks the bitmaps CreateIconBitmap makes from an icon by reading single pixels of the picture
 * and its mask. A generated icon with two flat colours and one transparent row makes the expected
 * value of a pixel easy to derive. One icon serves the three calls: same size, enlarged without a
 * key colour, and enlarged with one.
 */
#include "core/screen/IconBitmap.h"

#include <gtest/gtest.h>

#include "platform/ui/gfx/gdi.h"
#include "platform/ui/gfx/icon.h"
#include "platform/ui/gfx/masked_image.h"

using namespace plat;

namespace {

// 16 x 16: the left half red (the colour key), the right half green; the top
// row transparent.
HICON TestIcon() {
  MaskedImage image;
  image.width = image.height = 16;
  for (int y = 0; y < 16; ++y) {
    for (int x = 0; x < 16; ++x) {
      image.colors.push_back(x < 8 ? RGB(255, 0, 0) : RGB(0, 200, 0));
      image.opaque.push_back(y == 0 ? 0 : 1);
    }
  }
  return CreateIconFromImage(image);
}

// The old object is selected back before the DC goes, because a bitmap still selected into a DC
// cannot be deleted by the caller afterwards.
COLORREF PixelOf(HBITMAP bitmap, int x, int y) {
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(dc, reinterpret_cast<HGDIOBJ>(bitmap));
  const COLORREF c = GetPixel(dc, x, y);
  SelectObject(dc, old);
  DeleteDC(dc);
  return c;
}

void Delete(HBITMAP b) {
  if (b) DeleteObject(reinterpret_cast<HGDIOBJ>(b));
}

}  // namespace

TEST(IconBitmap, IconsAreDrawnOnTheColourAndStretchedWithTheirMask) {
  HICON icon = TestIcon();
  // A non-null marker that is no real handle: the call must overwrite it with null even when it
  // makes no bitmap.
  HBITMAP mask = reinterpret_cast<HBITMAP>(1);
  EXPECT_EQ(CreateIconBitmap(nullptr, icon, 16, 16, 16, 16, RGB(255, 255, 255), &mask, false), nullptr)
      << "the same size: the caller draws the icon itself";
  EXPECT_EQ(mask, nullptr);

  HBITMAP big = CreateIconBitmap(nullptr, icon, 16, 16, 32, 32, RGB(0, 0, 255), &mask, false);
  ASSERT_NE(big, nullptr);
  ASSERT_NE(mask, nullptr);
  BITMAP info{};
  GetObject(reinterpret_cast<HGDIOBJ>(big), sizeof info, &info);
  EXPECT_EQ(info.bmWidth, 32);
  // Both sides double, so target (1, 0) falls on source (0, 0) in the transparent row, and (30,
  // 20) on source (15, 10) in the green half.
  EXPECT_EQ(PixelOf(big, 1, 0), RGB(0, 0, 255)) << "the transparent row shows the background";
  EXPECT_EQ(PixelOf(big, 30, 20), RGB(0, 200, 0));
  EXPECT_EQ(PixelOf(mask, 1, 0), RGB(0, 0, 0)) << "a black mask: all opaque";
  Delete(big);
  Delete(mask);

  // The key colour (pure red) becomes the transparent part of the mask.
  big = CreateIconBitmap(nullptr, icon, 16, 16, 32, 32, RGB(255, 0, 0), &mask, true);
  ASSERT_NE(mask, nullptr);
  // Target (4, 20) falls on source (2, 10), which is red and equals the key; the green half stays
  // black.
  EXPECT_EQ(PixelOf(mask, 4, 20), RGB(255, 255, 255));
  EXPECT_EQ(PixelOf(mask, 30, 20), RGB(0, 0, 0));
  Delete(big);
  Delete(mask);
  DestroyIcon(icon);
}
