/*
 * Exercises image lists and icons by drawing them on a 16x16 canvas and reading single pixels
 * back. Two helpers paint 4x4 cells into a bitmap and a matching mask, and the tests add these to
 * a list, draw an image and compare colours inside, beside and under the mask. The pixel checks
 * count on the canvas being white before a draw. Return values are checked too, including those
 * for empty lists, null handles and handles already destroyed.
 */
#include <gtest/gtest.h>

#include <memory>

#include "platform/ui/gfx/afx_image_list.h"
#include "platform/ui/gfx/gdi.h"
#include "platform/ui/gfx/icon.h"
#include "platform/ui/gfx/image_list.h"
#include "platform/ui/gfx/surface.h"
#include "tests/platform/support/canvas_fixture.h"

using namespace plat;

namespace {

constexpr COLORREF kGfxImageListTestWhite = RGB(255, 255, 255);
constexpr COLORREF kGfxImageListTestBlack = RGB(0, 0, 0);
constexpr COLORREF kGfxImageListTestRed = RGB(255, 0, 0);
constexpr COLORREF kGfxImageListTestBlue = RGB(0, 0, 255);
// Differs from the fill colours above, so a pixel of this colour can only come from a marked cell
// corner.
constexpr COLORREF kKey = RGB(255, 0, 255);

// A bitmap of the given width by 4 whose 4x4 cells are filled with the colours;
// cell i's top-left pixel is the key colour.
HBITMAP Strip(std::initializer_list<COLORREF> colors) {
  // Three colours give a 12x4 bitmap. The caller owns it and must release it with DeleteObject.
  HBITMAP bitmap = CreateCompatibleBitmap(nullptr, static_cast<int>(colors.size()) * 4, 4);
  CSurface* s = GetBitmapSurface(bitmap);
  int x = 0;
  for (COLORREF c : colors) {
    s->Fill(RECT{x, 0, x + 4, 4}, c);
    // Has to follow the Fill, which would otherwise paint over the marked corner.
    s->SetPixel(x, 0, kKey);
    x += 4;
  }
  return bitmap;
}

// A mask strip: white (transparent) in each cell's left column.
HBITMAP MaskStrip(int cells) {
  HBITMAP bitmap = CreateCompatibleBitmap(nullptr, cells * 4, 4);
  CSurface* s = GetBitmapSurface(bitmap);
  s->Fill(RECT{0, 0, cells * 4, 4}, kGfxImageListTestBlack);
  // The right edge is exclusive, so cell 1 gets only column 4 in white and columns 5 to 7 stay
  // black.
  for (int i = 0; i < cells; ++i) s->Fill(RECT{i * 4, 0, i * 4 + 1, 4}, kGfxImageListTestWhite);
  return bitmap;
}

using ImageListTest = mvtest::CanvasFixture<16, 16>;

}  // namespace

TEST_F(ImageListTest, StripAddsOneImagePerCellAndMaskKeepsTheBackground) {
  HIMAGELIST list = ImageList_Create(4, 4, ILC_COLOR | ILC_MASK, 2, 2);
  HBITMAP strip = Strip({kGfxImageListTestRed, kGfxImageListTestBlue, kGfxImageListTestBlack});
  HBITMAP mask = MaskStrip(3);
  // Add returns the index of the first new image: a 12-pixel strip holds three, so the calls give
  // 0 and then 3. The second call goes past the initial size of 2 and reuses the same bitmaps.
  EXPECT_EQ(ImageList_Add(list, strip, mask), 0);
  EXPECT_EQ(ImageList_Add(list, strip, mask), 3);
  EXPECT_EQ(ImageList_GetImageCount(list), 6);
  // Image 1 is the blue cell and covers 2 to 5 both ways. Its masked column is x = 2, which also
  // hides the key-coloured corner.
  ASSERT_TRUE(ImageList_Draw(list, 1, dc, 2, 2, ILD_TRANSPARENT));
  EXPECT_EQ(At(2, 3), kGfxImageListTestWhite) << "masked column left alone";
  EXPECT_EQ(At(3, 3), kGfxImageListTestBlue);
  EXPECT_EQ(At(5, 5), kGfxImageListTestBlue);
  EXPECT_EQ(At(6, 5), kGfxImageListTestWhite) << "nothing right of the image";
  // ILD_NORMAL fills the masked pixels with the list's background once it has one.
  ImageList_SetBkColor(list, kGfxImageListTestRed);
  ImageList_Draw(list, 1, dc, 8, 8, ILD_NORMAL);
  EXPECT_EQ(At(8, 9), kGfxImageListTestRed);
  EXPECT_TRUE(ImageList_Remove(list, 0));
  EXPECT_EQ(ImageList_GetImageCount(list), 5);
  // Index -1 empties the list, whereas the call before took out a single image.
  EXPECT_TRUE(ImageList_Remove(list, -1));
  EXPECT_EQ(ImageList_GetImageCount(list), 0);
  EXPECT_FALSE(ImageList_Draw(list, 0, dc, 0, 0, ILD_NORMAL));
  EXPECT_TRUE(ImageList_Destroy(list));
  EXPECT_FALSE(ImageList_Destroy(list));
  DeleteObject(strip);
  DeleteObject(mask);
}

TEST_F(ImageListTest, KeyColourIsTransparentOnlyInAMaskedList) {
  HBITMAP strip = Strip({kGfxImageListTestRed});
  for (const bool masked : {true, false}) {
    SCOPED_TRACE(masked ? "ILC_MASK" : "no mask");
    // Both passes draw at the same place, so the first image must be wiped before the second is
    // judged.
    surface->Fill(RECT{0, 0, 16, 16}, kGfxImageListTestWhite);
    HIMAGELIST list = ImageList_Create(4, 4, masked ? ILC_MASK : ILC_COLOR, 1, 1);
    EXPECT_EQ(ImageList_AddMasked(list, strip, kKey), 0);
    ImageList_Draw(list, 0, dc, 0, 0, ILD_TRANSPARENT);
    EXPECT_EQ(At(0, 0), masked ? kGfxImageListTestWhite : kKey);
    EXPECT_EQ(At(1, 1), kGfxImageListTestRed);
    ImageList_Destroy(list);
  }
  DeleteObject(strip);
}

TEST_F(ImageListTest, BadInputsAreRefused) {
  HBITMAP narrow = Strip({kGfxImageListTestRed});
  HIMAGELIST list = ImageList_Create(8, 8, ILC_MASK, 1, 1);
  EXPECT_EQ(ImageList_Create(0, 8, ILC_MASK, 1, 1), nullptr);
  // The strip is 4 pixels wide and the list wants 8, so there is not one whole image to add. The
  // list stays empty, which the Remove and GetIcon checks below rely on.
  EXPECT_EQ(ImageList_Add(list, narrow, nullptr), -1) << "bitmap smaller than one image";
  EXPECT_EQ(ImageList_Add(nullptr, narrow, nullptr), -1);
  EXPECT_EQ(ImageList_AddIcon(list, nullptr), -1);
  EXPECT_EQ(ImageList_ReplaceIcon(list, 5, nullptr), -1);
  EXPECT_FALSE(ImageList_Remove(list, 0));
  EXPECT_EQ(ImageList_GetIcon(list, 0, ILD_NORMAL), nullptr);
  ImageList_Destroy(list);
  DeleteObject(narrow);
}

TEST_F(ImageListTest, IconsAreScaledToTheListAndDrawnWithTheirMask) {
  ICONINFO info;
  info.hbmColor = Strip({kGfxImageListTestBlue});
  info.hbmMask = MaskStrip(1);
  HICON icon = CreateIconIndirect(&info);
  ASSERT_NE(icon, nullptr);
  // Twice the size: the transparent left column becomes two columns.
  ASSERT_TRUE(DrawIconEx(dc, 0, 0, icon, 8, 8, 0, nullptr, DI_NORMAL));
  EXPECT_EQ(At(1, 4), kGfxImageListTestWhite);
  // Column 2 comes from source column 1, the first opaque one, and column 8 is already outside the
  // 8-pixel icon.
  EXPECT_EQ(At(2, 4), kGfxImageListTestBlue);
  EXPECT_EQ(At(7, 7), kGfxImageListTestBlue);
  EXPECT_EQ(At(8, 7), kGfxImageListTestWhite);

  CImageList images;
  ASSERT_TRUE(images.Create(8, 8, ILC_MASK, 1, 1));
  // The 4x4 icon goes into an 8x8 list, so it is enlarged on the way in and the icon extracted
  // below is 8 wide.
  EXPECT_EQ(images.Add(icon), 0);
  HICON back = images.ExtractIcon(0);
  ICONINFO round;
  ASSERT_TRUE(GetIconInfo(back, &round));
  BITMAP bm{};
  GetObject(round.hbmColor, sizeof bm, &bm);
  EXPECT_EQ(bm.bmWidth, 8);
  // The mask edge moves from between columns 0 and 1 to between columns 1 and 2.
  EXPECT_EQ(GetBitmapSurface(round.hbmMask)->GetPixel(1, 1), kGfxImageListTestWhite);
  EXPECT_EQ(GetBitmapSurface(round.hbmMask)->GetPixel(2, 1), kGfxImageListTestBlack);
  EXPECT_EQ(GetBitmapSurface(round.hbmColor)->GetPixel(5, 5), kGfxImageListTestBlue);

  EXPECT_EQ(CImageList::FromHandle(images.m_hImageList)->GetImageCount(), 1);
  EXPECT_TRUE(DestroyIcon(icon));
  EXPECT_FALSE(DestroyIcon(icon));
  EXPECT_FALSE(DrawIcon(dc, 0, 0, icon));
  DestroyIcon(back);
  // GetIconInfo hands out bitmaps that the caller must delete, and the two used to build the icon
  // still belong to the test, so there are four to release.
  for (HBITMAP b : {info.hbmColor, info.hbmMask, round.hbmColor, round.hbmMask}) DeleteObject(b);
}
