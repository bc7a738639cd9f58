/*
 * Checks dashed pens, character spacing and mirrored stretch copies on a 160x100 canvas. Most
 * tests draw through the device context and then probe pixels, count a colour along a row or
 * compare with a second surface drawn another way. The last test puts all three kinds of drawing
 * into one picture and compares it with a stored image. Pens, fonts and bitmaps are deselected
 * before they are deleted.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/ui/gfx/gdi.h"
#include "platform/ui/gfx/png_file.h"
#include "platform/ui/gfx/surface.h"
#include "tests/platform/support/canvas_fixture.h"
#include "tests/platform/support/screen_check.h"
#include "tests/support/test_paths.h"

using namespace plat;

namespace {

constexpr COLORREF kGfxStrokeTextBlitTestWhite = RGB(255, 255, 255);
constexpr COLORREF kGfxStrokeTextBlitTestBlack = RGB(0, 0, 0);
constexpr COLORREF kGfxStrokeTextBlitTestRed = RGB(255, 0, 0);
constexpr COLORREF kGfxStrokeTextBlitTestBlue = RGB(0, 0, 255);

class Drawing : public mvtest::CanvasFixture<160, 100> {
 protected:
  // Pixels of the colour along row y from x0 to x1 (exclusive).
  int RunOf(COLORREF color, int y, int x0, int x1) const {
    int n = 0;
    // A match adds 1. This is a total and not the longest stretch: red, white, red counts as 2.
    for (int x = x0; x < x1; ++x) n += surface->GetPixel(x, y) == color;
    return n;
  }
};

// Without antialiasing a glyph pixel is either the text colour or untouched, which suits exact
// picture comparison. The caller deletes the font.
HFONT TextFont() {
  LOGFONTW lf{};
  lf.lfHeight = -13;
  lf.lfWeight = FW_NORMAL;
  lf.lfQuality = NONANTIALIASED_QUALITY;
  wcscpy(lf.lfFaceName, L"Tahoma");
  return CreateFontIndirectW(&lf);
}

}  // namespace

TEST_F(Drawing, WideDashedPenDrawsThickDashesWithGaps) {
  HPEN pen = CreatePen(PS_DASH, 4, kGfxStrokeTextBlitTestRed);
  HGDIOBJ old = SelectObject(dc, pen);
  MoveToEx(dc, 5, 20, nullptr);
  LineTo(dc, 155, 20);
  SelectObject(dc, old);
  // The line covers about 150 pixels, so a solid line would break the upper bound and a sparse one
  // the lower.
  const int on = RunOf(kGfxStrokeTextBlitTestRed, 20, 5, 155);
  EXPECT_GT(on, 60) << "dashes";
  EXPECT_LT(on, 140) << "and gaps between them";
  // Each dash is as thick as the pen (a one-pixel dashed line would cover one row).
  int thick = 0;
  // Column 10 lies 5 pixels into the line and is expected to fall in the first dash. The eleven
  // rows leave room on both sides of the 4-pixel pen.
  for (int y = 15; y < 26; ++y) thick += surface->GetPixel(10, y) == kGfxStrokeTextBlitTestRed;
  EXPECT_GE(thick, 3);
  DeleteObject(pen);
}

TEST_F(Drawing, WideDashedRectangleKeepsItsCornersOnTheEdgePixels) {
  HPEN pen = CreatePen(PS_DASH, 3, kGfxStrokeTextBlitTestBlue);
  SelectObject(dc, pen);
  SelectObject(dc, GetStockObject(NULL_BRUSH));
  Rectangle(dc, 20, 20, 120, 80);
  // Selecting a stock pen frees the blue one for DeleteObject; the pixel checks need only the
  // surface.
  SelectObject(dc, GetStockObject(BLACK_PEN));
  EXPECT_EQ(surface->GetPixel(20, 20), kGfxStrokeTextBlitTestBlue) << "dashes start at the corners";
  // Rectangle leaves out its right and bottom edges, so 120 and 80 put the last corner at (119,
  // 79).
  EXPECT_EQ(surface->GetPixel(119, 79), kGfxStrokeTextBlitTestBlue);
  EXPECT_LT(RunOf(kGfxStrokeTextBlitTestBlue, 20, 20, 120), 100) << "gaps along the top edge";
  EXPECT_EQ(surface->GetPixel(70, 50), kGfxStrokeTextBlitTestWhite) << "no fill with the hollow brush";
  DeleteObject(pen);
}

TEST_F(Drawing, SpacingArrayPlacesEachCharacterAfterTheAdvancesBefore) {
  HFONT font = TextFont();
  SelectObject(dc, font);
  SetBkMode(dc, TRANSPARENT);
  // From x = 10 the characters start at 10, 40 and 70. The third advance moves no character here
  // but counts in the right-aligned case.
  const int dx[] = {30, 30, 30};
  ExtTextOut(dc, 10, 10, 0, nullptr, L"WWW", 3, dx);
  // The same glyph one at a time where the array puts them.
  auto reference = CSurface::Create(160, 100);
  reference->Fill(RECT{0, 0, 160, 100}, kGfxStrokeTextBlitTestWhite);
  // The context draws into a surface it is merely given, so it is deleted below while the surface
  // still exists.
  HDC ref = CreateSurfaceDC(reference.get(), POINT{0, 0}, RECT{0, 0, 160, 100});
  SelectObject(ref, font);
  SetBkMode(ref, TRANSPARENT);
  for (int x : {10, 40, 70}) ExtTextOut(ref, x, 10, 0, nullptr, L"W", 1, nullptr);
  EXPECT_EQ(mvtest::DifferentShare(*surface, *reference), 0.0);
  // Right alignment counts the advances, not the glyphs.
  surface->Fill(RECT{0, 0, 160, 100}, kGfxStrokeTextBlitTestWhite);
  reference->Fill(RECT{0, 0, 160, 100}, kGfxStrokeTextBlitTestWhite);
  SetTextAlign(dc, TA_RIGHT);
  ExtTextOut(dc, 150, 40, 0, nullptr, L"WWW", 3, dx);
  // The advances add up to 90, so text ending at 150 starts at 150 - 90 = 60 and goes on at 90 and
  // 120.
  for (int x : {60, 90, 120}) ExtTextOut(ref, x, 40, 0, nullptr, L"W", 1, nullptr);
  EXPECT_EQ(mvtest::DifferentShare(*surface, *reference), 0.0);
  // The font is selected in both contexts and has to leave both before it can be deleted.
  SelectObject(dc, GetStockObject(SYSTEM_FONT));
  SelectObject(ref, GetStockObject(SYSTEM_FONT));
  DeleteDC(ref);
  DeleteObject(font);
}

TEST_F(Drawing, NegativeSizesMirrorAStretchedCopy) {
  HDC src = CreateCompatibleDC(nullptr);
  HBITMAP bitmap = CreateCompatibleBitmap(nullptr, 4, 2);
  HGDIOBJ old = SelectObject(src, bitmap);
  CSurface* s = GetBitmapSurface(bitmap);
  // Black makes every source pixel differ from the white canvas, so an uncovered destination pixel
  // shows up in the row count.
  s->Fill(RECT{0, 0, 4, 2}, kGfxStrokeTextBlitTestBlack);
  s->SetPixel(0, 0, kGfxStrokeTextBlitTestRed);   // top left
  s->SetPixel(3, 1, kGfxStrokeTextBlitTestBlue);  // bottom right
  struct Case {
    int x, y, w, h, sw, sh;
    POINT red, blue;  // where the two marked pixels land (scale 2)
  };
  // A negative size runs back from the given edge. With x = 18 and w = -8 the copy covers 17 down
  // to 10, so source column 0 lands on 17 and 16 and column 3 on 11 and 10.
  const Case cases[] = {
      {10, 10, 8, 4, 4, 2, {10, 10}, {17, 13}},     // plain
      {18, 10, -8, 4, 4, 2, {17, 10}, {10, 13}},    // left-right mirror, destination extending left
      {10, 14, 8, -4, 4, 2, {10, 13}, {17, 10}},    // upside down
      {18, 14, -8, -4, 4, 2, {17, 13}, {10, 10}},   // turned half round
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
    surface->Fill(RECT{0, 0, 160, 100}, kGfxStrokeTextBlitTestWhite);
    ASSERT_TRUE(StretchBlt(dc, c.x, c.y, c.w, c.h, src, 0, 0, c.sw, c.sh, SRCCOPY));
    EXPECT_EQ(surface->GetPixel(c.red.x, c.red.y), kGfxStrokeTextBlitTestRed);
    EXPECT_EQ(surface->GetPixel(c.blue.x, c.blue.y), kGfxStrokeTextBlitTestBlue);
    EXPECT_EQ(RunOf(kGfxStrokeTextBlitTestWhite, c.red.y, 10, 18), 0) << "the whole row is covered";
  }
  // A source read right to left mirrors as well.
  surface->Fill(RECT{0, 0, 160, 100}, kGfxStrokeTextBlitTestWhite);
  // Starting at 4 with width -4 reads columns 3 down to 0. At scale 1 the red pixel from column 0
  // lands on x = 13 and the blue one from column 3 on x = 10.
  ASSERT_TRUE(StretchBlt(dc, 10, 10, 4, 2, src, 4, 0, -4, 2, SRCCOPY));
  EXPECT_EQ(surface->GetPixel(13, 10), kGfxStrokeTextBlitTestRed);
  EXPECT_EQ(surface->GetPixel(10, 11), kGfxStrokeTextBlitTestBlue);
  SelectObject(src, old);
  DeleteObject(bitmap);
  DeleteDC(src);
}

TEST_F(Drawing, PensTextAndMirrorsLookAsRecorded) {
  const int widths[] = {1, 2, 4, 6};
  // The four widths are drawn at rows 8, 18, 28 and 38, far enough apart for the 6-pixel pen.
  for (int i = 0; i < 4; ++i) {
    HPEN pen = CreatePen(PS_DASH, widths[i], RGB(0, 90, 160));
    SelectObject(dc, pen);
    MoveToEx(dc, 5, 8 + i * 10, nullptr);
    LineTo(dc, 100, 8 + i * 10);
    SelectObject(dc, GetStockObject(BLACK_PEN));
    DeleteObject(pen);
  }
  HFONT font = TextFont();
  SelectObject(dc, font);
  SetBkMode(dc, TRANSPARENT);
  const int dx[] = {14, 14, 14, 14, 14, 14};
  ExtTextOut(dc, 5, 50, 0, nullptr, L"SPACED", 6, dx);
  HDC src = CreateCompatibleDC(nullptr);
  HBITMAP arrow = CreateCompatibleBitmap(nullptr, 12, 12);
  HGDIOBJ old = SelectObject(src, arrow);
  RECT all{0, 0, 12, 12};
  FillRect(src, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  const POINT tip[3] = {POINT{1, 1}, POINT{11, 6}, POINT{1, 11}};
  SelectObject(src, GetStockObject(BLACK_BRUSH));
  Polygon(src, tip, 3);
  StretchBlt(dc, 110, 10, 24, 24, src, 0, 0, 12, 12, SRCCOPY);
  // Covers x from 157 down to 134, so the arrow that points right in the copy above points left
  // here.
  StretchBlt(dc, 158, 40, -24, 24, src, 0, 0, 12, 12, SRCCOPY);
  SelectObject(src, old);
  SelectObject(dc, GetStockObject(SYSTEM_FONT));
  DeleteObject(arrow);
  DeleteDC(src);
  DeleteObject(font);
  const std::string shot = mvtest::MakeTempDir("gfx_strokes") + "/strokes.png";
  // The comparison reads this file back, so the test stops if it could not be written.
  ASSERT_EQ(SavePng(*surface, shot), 0);
  EXPECT_EQ(mvtest::CompareWithGolden(shot, mvtest::FixturesDir() + "/win/strokes_text_mirror.png"), "");
}
