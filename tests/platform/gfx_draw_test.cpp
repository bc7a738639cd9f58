/*
 * Draws on small surfaces and checks the result pixel by pixel. Canvas gives its tests a white
 * surface with a context over it, and its count of one colour over the whole surface shows that
 * nothing was painted elsewhere. Other tests select bitmaps into memory contexts and compare
 * drawing with the raw bits. A selected object can't be deleted, so tests first put another in its
 * place, restore the context or delete it.
 */
#include <gtest/gtest.h>

#include <memory>

#include "platform/ui/gfx/gdi.h"
#include "platform/ui/gfx/surface.h"

using namespace plat;

namespace {

constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);
constexpr COLORREF kGreen = RGB(0, 255, 0);

// A small white surface with a context over all of it.
class Canvas : public ::testing::Test {
 protected:
  void SetUp() override {
    surface = CSurface::Create(20, 20);
    surface->Fill(RECT{0, 0, 20, 20}, kWhite);
    dc = CreateSurfaceDC(surface.get(), POINT{0, 0}, RECT{0, 0, 20, 20});
  }
  // The context draws on the surface, so it goes first; the surface is freed later with the
  // fixture.
  void TearDown() override { DeleteDC(dc); }
  // Counts over the whole surface, adding 1 for each pixel of exactly this colour.
  int Count(COLORREF color) const {
    int n = 0;
    for (int y = 0; y < surface->Height(); ++y)
      for (int x = 0; x < surface->Width(); ++x) n += surface->GetPixel(x, y) == color;
    return n;
  }
  std::unique_ptr<CSurface> surface;
  HDC dc = nullptr;
};

}  // namespace

TEST_F(Canvas, FillRectLeavesRightAndBottomEdgesOut) {
  HBRUSH red = CreateSolidBrush(kRed);
  const RECT r{2, 3, 6, 5};
  FillRect(dc, &r, red);
  EXPECT_EQ(surface->GetPixel(2, 3), kRed);
  EXPECT_EQ(surface->GetPixel(5, 4), kRed);
  EXPECT_EQ(surface->GetPixel(6, 4), kWhite);
  EXPECT_EQ(surface->GetPixel(5, 5), kWhite);
  // 4 columns (2 to 5) by 2 rows (3 and 4) make 8 pixels.
  EXPECT_EQ(Count(kRed), 8);
  EXPECT_TRUE(DeleteObject(red));
}

TEST_F(Canvas, SystemColourIndexPlusOneActsAsBrush) {
  const RECT r{0, 0, 2, 2};
  // A small number in place of a handle names a system colour. The added one keeps colour index 0
  // from looking like a null brush.
  FillRect(dc, &r, reinterpret_cast<HBRUSH>(static_cast<uintptr_t>(COLOR_HIGHLIGHT + 1)));
  EXPECT_EQ(surface->GetPixel(1, 1), GetSysColor(COLOR_HIGHLIGHT));
}

TEST_F(Canvas, OriginAndClipOfAWindowContext) {
  HDC window = CreateSurfaceDC(surface.get(), POINT{10, 10}, RECT{10, 10, 15, 15});
  HBRUSH blue = CreateSolidBrush(kBlue);
  // Given in the context's own coordinates: with the origin at 10,10 it covers 5 to 110 on the
  // surface, and the clip cuts it to 10 to 15, which is 25 pixels.
  const RECT r{-5, -5, 100, 100};
  FillRect(window, &r, blue);
  EXPECT_EQ(Count(kBlue), 25);
  EXPECT_EQ(surface->GetPixel(10, 10), kBlue);
  EXPECT_EQ(surface->GetPixel(15, 15), kWhite);
  RECT box{};
  EXPECT_EQ(GetClipBox(window, &box), SIMPLEREGION);
  // The clip box is told relative to the origin, so surface 10 to 15 comes back as 0 to 5.
  EXPECT_EQ(box, (RECT{0, 0, 5, 5}));
  DeleteDC(window);
  DeleteObject(blue);
}

TEST_F(Canvas, LineToStopsBeforeItsEndPointAndMovesThere) {
  HPEN red = CreatePen(PS_SOLID, 1, kRed);
  HGDIOBJ old = SelectObject(dc, red);
  MoveToEx(dc, 2, 5, nullptr);
  LineTo(dc, 8, 5);
  // x runs from 2 to 7, six pixels; the end point is left for the next line to draw.
  EXPECT_EQ(Count(kRed), 6);
  EXPECT_EQ(surface->GetPixel(7, 5), kRed);
  EXPECT_EQ(surface->GetPixel(8, 5), kWhite);
  LineTo(dc, 8, 9);  // continues from the end of the first line
  // The second line starts by painting the pixel the first one left out, so joined lines have no
  // gap and no pixel drawn twice.
  EXPECT_EQ(surface->GetPixel(8, 5), kRed);
  EXPECT_EQ(surface->GetPixel(8, 9), kWhite);
  SelectObject(dc, old);
  DeleteObject(red);
}

TEST_F(Canvas, RectangleFramesWithPenAndFillsWithBrush) {
  HPEN red = CreatePen(PS_SOLID, 1, kRed);
  HBRUSH blue = CreateSolidBrush(kBlue);
  SelectObject(dc, red);
  SelectObject(dc, blue);
  Rectangle(dc, 2, 2, 8, 6);
  EXPECT_EQ(surface->GetPixel(2, 2), kRed);
  EXPECT_EQ(surface->GetPixel(7, 5), kRed);
  EXPECT_EQ(surface->GetPixel(8, 5), kWhite);
  EXPECT_EQ(surface->GetPixel(4, 3), kBlue);
  // The box covers 6 by 4 pixels. Its frame takes two rows of 6 and two sides of 2, which is 16,
  // and 4 by 2 remain for the brush.
  EXPECT_EQ(Count(kRed), 16);
  EXPECT_EQ(Count(kBlue), 8);

  SelectObject(dc, GetStockObject(NULL_PEN));
  Rectangle(dc, 10, 10, 14, 14);  // without a pen the fill is one pixel smaller
  EXPECT_EQ(surface->GetPixel(12, 12), kBlue);
  EXPECT_EQ(surface->GetPixel(13, 12), kWhite);
  // Stock objects take the places of the pen and the brush, or the deletes below would be refused.
  SelectObject(dc, GetStockObject(BLACK_PEN));
  SelectObject(dc, GetStockObject(WHITE_BRUSH));
  DeleteObject(red);
  DeleteObject(blue);
}

TEST_F(Canvas, ShapesStayInsideTheirBoundingBox) {
  HPEN red = CreatePen(PS_SOLID, 1, kRed);
  HBRUSH blue = CreateSolidBrush(kBlue);
  SelectObject(dc, red);
  SelectObject(dc, blue);
  struct Shape {
    const char* name;
    void (*draw)(HDC);
  };
  // All three shapes share the box x 4 to 14, y 4 to 12. Ellipse and round rect get the edges 15
  // and 13, which are left out, while the polygon's corners at 14 and 12 are themselves drawn.
  const Shape shapes[] = {
      {"ellipse", [](HDC d) { Ellipse(d, 4, 4, 15, 13); }},
      {"round rect", [](HDC d) { RoundRect(d, 4, 4, 15, 13, 6, 6); }},
      {"polygon", [](HDC d) {
         const POINT p[] = {{4, 4}, {14, 4}, {9, 12}};
         Polygon(d, p, 3);
       }},
  };
  for (const Shape& s : shapes) {
    // Wiped before each shape, so the counts and the check outside the box belong to that shape
    // alone.
    surface->Fill(RECT{0, 0, 20, 20}, kWhite);
    s.draw(dc);
    // Only a lower bound, as the exact pixels of a curve are not fixed here.
    EXPECT_GT(Count(kBlue), 10) << s.name;
    EXPECT_GT(Count(kRed), 10) << s.name;
    for (int y = 0; y < 20; ++y)
      for (int x = 0; x < 20; ++x)
        if (x < 4 || x >= 15 || y < 4 || y >= 13) {
          EXPECT_EQ(surface->GetPixel(x, y), kWhite) << s.name << x << "," << y;
        }
  }
  SelectObject(dc, GetStockObject(BLACK_PEN));
  SelectObject(dc, GetStockObject(WHITE_BRUSH));
  DeleteObject(red);
  DeleteObject(blue);
}

TEST_F(Canvas, PatInvertTwiceRestoresThePicture) {
  // The left half is red and the right half stays white, 200 pixels each; the inverted square from
  // 5 to 14 covers part of both.
  surface->Fill(RECT{0, 0, 10, 20}, kRed);
  HBRUSH brush = CreateSolidBrush(RGB(0x0F, 0xF0, 0x55));
  SelectObject(dc, brush);
  PatBlt(dc, 5, 5, 10, 10, PATINVERT);
  // Each channel is combined by exclusive or with the brush: red FF,00,00 with 0F,F0,55 gives
  // F0,F0,55, and white gives F0,0F,AA. The same step again cancels itself.
  EXPECT_EQ(surface->GetPixel(6, 6), RGB(0xF0, 0xF0, 0x55));
  EXPECT_EQ(surface->GetPixel(12, 6), RGB(0xF0, 0x0F, 0xAA));
  PatBlt(dc, 5, 5, 10, 10, PATINVERT);
  EXPECT_EQ(Count(kRed), 200);
  EXPECT_EQ(Count(kWhite), 200);
  SelectObject(dc, GetStockObject(WHITE_BRUSH));
  DeleteObject(brush);
}

TEST_F(Canvas, SaveAndRestoreBringBackObjectsColoursAndClip) {
  HPEN red = CreatePen(PS_SOLID, 1, kRed);
  const int level = SaveDC(dc);
  SelectObject(dc, red);
  SetTextColor(dc, kBlue);
  IntersectClipRect(dc, 0, 0, 5, 5);
  EXPECT_FALSE(DeleteObject(red));  // selected: the caller must retry later
  EXPECT_TRUE(RestoreDC(dc, level));
  // The black pen and text colour 0 are what the context had when it was saved.
  EXPECT_EQ(GetCurrentObject(dc, OBJ_PEN), GetStockObject(BLACK_PEN));
  EXPECT_EQ(GetTextColor(dc), 0u);
  RECT box{};
  GetClipBox(dc, &box);
  EXPECT_EQ(box, (RECT{0, 0, 20, 20}));
  // The restore took the red pen out of the context, so the delete refused above now succeeds.
  EXPECT_TRUE(DeleteObject(red));
  // -1 asks for the latest saved state, and the restore above has used up the only one.
  EXPECT_FALSE(RestoreDC(dc, -1));
}

TEST(GdiObjects, DeleteRefusesSelectedAndUnknownHandlesAndKeepsStockObjects) {
  HDC dc = CreateCompatibleDC(nullptr);
  HFONT font = CreateFontIndirect(nullptr);
  EXPECT_EQ(font, nullptr);
  LOGFONTW log{};
  log.lfHeight = -14;
  font = CreateFontIndirect(&log);
  HGDIOBJ old = SelectObject(dc, font);
  EXPECT_FALSE(DeleteObject(font));
  SelectObject(dc, old);
  EXPECT_TRUE(DeleteObject(font));
  EXPECT_FALSE(DeleteObject(font));  // gone: a second delete is refused, not a crash
  // A deleted handle can't be selected either; null tells the caller that it was refused.
  EXPECT_EQ(SelectObject(dc, font), nullptr);
  // Deleting a stock object reports success but does nothing, as the next line shows by using it
  // again.
  EXPECT_TRUE(DeleteObject(GetStockObject(BLACK_BRUSH)));
  EXPECT_EQ(GetObjectType(GetStockObject(BLACK_BRUSH)), OBJ_BRUSH);
  EXPECT_TRUE(DeleteDC(dc));
  EXPECT_FALSE(DeleteDC(dc));
}

TEST(GdiObjects, ABitmapBelongsToOneMemoryContextAtATime) {
  HDC a = CreateCompatibleDC(nullptr);
  HDC b = CreateCompatibleDC(nullptr);
  HBITMAP bitmap = CreateCompatibleBitmap(a, 4, 4);
  // The bitmap that was in the context is kept, since putting it back is what frees this one for
  // the other context.
  HGDIOBJ oldA = SelectObject(a, bitmap);
  EXPECT_NE(oldA, nullptr);
  // Refused while the other context holds it; two contexts would otherwise draw into the same
  // bits.
  EXPECT_EQ(SelectObject(b, bitmap), nullptr);
  // A memory context takes its size from the selected bitmap, here 4 wide.
  EXPECT_EQ(GetDeviceCaps(a, HORZRES), 4);
  SelectObject(a, oldA);
  EXPECT_NE(SelectObject(b, bitmap), nullptr);
  DeleteDC(b);  // releases the bitmap with the context
  EXPECT_TRUE(DeleteObject(bitmap));
  DeleteDC(a);
}

// The colour read back differs from the one drawn only where the depth can't hold it. With 16
// bits, green 128 is stored as 32 of 63, which becomes 129 of 255.
struct DibCase {
  int bits;
  COLORREF drawn;
  COLORREF read;
};

TEST(DibSection, SharesItsBitsWithDrawingInEveryDepth) {
  const DibCase cases[] = {
      {32, RGB(10, 20, 30), RGB(10, 20, 30)},
      {24, RGB(10, 20, 30), RGB(10, 20, 30)},
      {16, RGB(255, 128, 0), RGB(255, 129, 0)},  // 565 keeps 6 bits of green
  };
  for (const DibCase& c : cases) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = 5;
    // A negative height puts the top row first in memory, so row y starts at y times the stride.
    info.bmiHeader.biHeight = -3;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = static_cast<WORD>(c.bits);
    void* bits = nullptr;
    HBITMAP dib = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    ASSERT_NE(dib, nullptr) << c.bits;
    HDC dc = CreateCompatibleDC(nullptr);
    SelectObject(dc, dib);
    SetPixel(dc, 1, 2, c.drawn);
    EXPECT_EQ(GetPixel(dc, 1, 2), c.read) << c.bits;
    // Rows are padded to 4 bytes: 5 pixels of 24 bits are 15 bytes and take 16, of 16 bits 10
    // bytes and take 12.
    const int stride = ((5 * c.bits + 31) / 32) * 4;
    // Two rows down and one pixel to the right, the place of pixel 1,2.
    const auto* p = static_cast<const uint8_t*>(bits) + 2 * stride + 1 * c.bits / 8;
    // Red 31, green 32 and blue 0 pack into F800 plus 0400. The deeper formats store blue, green,
    // red, so RGB(10, 20, 30) lies in memory as 30, 20, 10.
    if (c.bits == 16) EXPECT_EQ(*reinterpret_cast<const uint16_t*>(p), 0xFC00) << c.bits;
    else EXPECT_EQ((std::vector<int>{p[0], p[1], p[2]}), (std::vector<int>{30, 20, 10})) << c.bits;
    DIBSECTION ds{};
    EXPECT_EQ(GetObject(dib, sizeof ds, &ds), static_cast<int>(sizeof ds));
    EXPECT_EQ(ds.dsBm.bmBits, bits);
    EXPECT_EQ(ds.dsBm.bmWidthBytes, stride);
    DeleteDC(dc);
    EXPECT_TRUE(DeleteObject(dib));
  }
}

TEST(DibSection, BottomUpRowsKeepTheirOrderInTheBits) {
  BITMAPINFO info{};
  info.bmiHeader.biWidth = 3;
  info.bmiHeader.biHeight = 4;  // bottom-up: the first row in memory is the lowest on screen
  // The header's size and plane count are left at zero here, and the section must be created all
  // the same.
  info.bmiHeader.biBitCount = 24;
  void* bits = nullptr;
  HBITMAP dib = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  ASSERT_NE(dib, nullptr);
  const int stride = 12;  // 9 bytes padded to 4
  auto* rows = static_cast<uint8_t*>(bits);
  HDC dc = CreateCompatibleDC(nullptr);
  SelectObject(dc, dib);
  const RECT top{0, 0, 3, 1};
  FillRect(dc, &top, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  EXPECT_EQ(rows[3 * stride], 255);  // the top row is the last in memory
  // The lowest row was not painted, so it also shows that new bits start as zero, which is black.
  EXPECT_EQ(rows[0], 0);

  rows[0] = 255;  // blue in the bottom-left pixel, written straight into the bits
  EXPECT_EQ(GetPixel(dc, 0, 3), RGB(0, 0, 255));
  auto screen = CSurface::Create(3, 4);
  HDC out = CreateSurfaceDC(screen.get(), POINT{}, RECT{0, 0, 3, 4});
  BitBlt(out, 0, 0, 3, 4, dc, 0, 0, SRCCOPY);
  // The copy must turn the row order: what lies first in the bits has to land in the lowest row of
  // the surface.
  EXPECT_EQ(screen->GetPixel(0, 3), RGB(0, 0, 255));
  EXPECT_EQ(screen->GetPixel(2, 0), RGB(255, 255, 255));
  EXPECT_EQ(screen->GetPixel(2, 3), RGB(0, 0, 0));

  screen->SetPixel(1, 2, RGB(0, 255, 0));
  BitBlt(dc, 0, 0, 3, 4, out, 0, 0, SRCCOPY);  // and back into the section
  // The pixel 1,2 lies in memory row 4 - 1 - 2 = 1; its bytes start at 3, and green is the second
  // of them.
  EXPECT_EQ(rows[1 * stride + 3 + 1], 255);  // row 2 from the top is row 1 in memory
  BITMAP bm{};
  GetObject(dib, sizeof bm, &bm);
  EXPECT_EQ(bm.bmBits, bits);
  EXPECT_EQ(bm.bmWidthBytes, stride);
  DeleteDC(out);
  DeleteDC(dc);
  DeleteObject(dib);
}

TEST(DibSection, RefusesOddDepthsAndSizes) {
  BITMAPINFO info{};
  info.bmiHeader.biWidth = 4;
  info.bmiHeader.biHeight = -4;
  info.bmiHeader.biBitCount = 12;
  // Starts out as not null, so the next check can see that a refusal clears the caller's pointer.
  void* bits = reinterpret_cast<void*>(1);
  EXPECT_EQ(CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0), nullptr);
  EXPECT_EQ(bits, nullptr);
  // From here on one field at a time is wrong: first a height of 0, then a negative width. Unlike
  // a negative height, a negative width has no meaning.
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biHeight = 0;
  EXPECT_EQ(CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0), nullptr);
  info.bmiHeader.biHeight = 4;
  info.bmiHeader.biWidth = -4;
  EXPECT_EQ(CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0), nullptr);
}

TEST(Blit, CopiesAcrossDepthsAndSkipsTheKeyColour) {
  BITMAPINFO info{};
  info.bmiHeader.biWidth = 4;
  info.bmiHeader.biHeight = -4;
  info.bmiHeader.biBitCount = 16;
  // The pointer to the bits is optional; this test only draws through the context.
  HBITMAP src16 = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, nullptr, nullptr, 0);
  HDC src = CreateCompatibleDC(nullptr);
  SelectObject(src, src16);
  const RECT all{0, 0, 4, 4};
  FillRect(src, &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  SetPixel(src, 1, 1, kRed);
  auto target = CSurface::Create(8, 8);
  target->Fill(RECT{0, 0, 8, 8}, kGreen);
  HDC dst = CreateSurfaceDC(target.get(), POINT{}, RECT{0, 0, 8, 8});

  // The copy is shifted by 2, so the red source pixel 1,1 lands at 3,3, and 6,6 is the first pixel
  // past the copied square.
  EXPECT_TRUE(BitBlt(dst, 2, 2, 4, 4, src, 0, 0, SRCCOPY));
  EXPECT_EQ(target->GetPixel(3, 3), kRed);
  EXPECT_EQ(target->GetPixel(2, 2), RGB(0, 0, 0));
  EXPECT_EQ(target->GetPixel(6, 6), kGreen);

  target->Fill(RECT{0, 0, 8, 8}, kGreen);
  // Each source pixel becomes 2 by 2, so red 1,1 fills 2 to 3 in both directions. Black is the key
  // colour, and where the source is black the green stays.
  EXPECT_TRUE(TransparentImage(dst, 0, 0, 8, 8, src, 0, 0, 4, 4, RGB(0, 0, 0)));
  EXPECT_EQ(target->GetPixel(2, 2), kRed);  // stretched twice
  EXPECT_EQ(target->GetPixel(3, 3), kRed);
  EXPECT_EQ(target->GetPixel(0, 0), kGreen);
  EXPECT_EQ(target->GetPixel(7, 7), kGreen);

  // Without a key colour the black pixels are copied too and cover the green.
  EXPECT_TRUE(StretchBlt(dst, 0, 0, 8, 8, src, 0, 0, 4, 4, SRCCOPY));
  EXPECT_EQ(target->GetPixel(7, 7), RGB(0, 0, 0));
  DeleteDC(dst);
  DeleteDC(src);
  DeleteObject(src16);
}

// A shape drawn through the renderer in one window's context must not leave its
// clip behind: the next window's background fill would miss (stale pixels).
TEST_F(Canvas, AShapeInOneContextDoesNotClipTheNextContextsFill) {
  HDC corner = CreateSurfaceDC(surface.get(), POINT{0, 0}, RECT{0, 0, 5, 5});
  HBRUSH red = CreateSolidBrush(kRed);
  HGDIOBJ old = SelectObject(corner, red);
  Ellipse(corner, 0, 0, 5, 5);
  SelectObject(corner, old);
  DeleteDC(corner);
  HDC other = CreateSurfaceDC(surface.get(), POINT{10, 10}, RECT{10, 10, 20, 20});
  HBRUSH blue = CreateSolidBrush(kBlue);
  const RECT all{0, 0, 10, 10};
  FillRect(other, &all, blue);
  // The two contexts cover areas that don't meet, so with the first one's clip still in force not
  // one blue pixel would appear.
  EXPECT_EQ(Count(kBlue), 100);
  DeleteDC(other);
  DeleteObject(blue);
  DeleteObject(red);
}

TEST_F(Canvas, KeptPixelsComeBackWhenTheContextGoes) {
  HDC window = CreateSurfaceDC(surface.get(), POINT{0, 0}, RECT{0, 0, 20, 20});
  // Kept before anything is drawn, so what is saved here is the white background.
  EXPECT_TRUE(KeepPixels(window, RECT{5, 5, 10, 10}));
  EXPECT_TRUE(KeepPixels(window, RECT{8, 8, 30, 12}));  // overlapping, reaching outside the clip
  HBRUSH blue = CreateSolidBrush(kBlue);
  const RECT all{0, 0, 20, 20};
  FillRect(window, &all, blue);
  // Keeping pixels does not shield them from drawing: the fill covers the whole surface until the
  // context is deleted.
  EXPECT_EQ(Count(kBlue), 400);
  DeleteDC(window);
  // The first rectangle has 25 pixels. The second is cut by the clip to x 8 to 19 and y 8 to 11,
  // which is 48, and the 2 by 2 overlap counts once, so 69 are white again.
  EXPECT_EQ(Count(kWhite), 25 + 12 * 4 - 4);
  EXPECT_EQ(surface->GetPixel(9, 9), kWhite);
  EXPECT_EQ(surface->GetPixel(4, 4), kBlue);
  DeleteObject(blue);
}
