/*
 * Draws and measures text on small canvases, then checks the result through return codes, sizes
 * and pixels read back. Fixture tests start from a 160 by 120 canvas filled with grey and a bold
 * 12 pixel font without outline; those that look for black pixels repaint it white first.
 * Selecting a font also sets the text style, so the order of SetFont and SetTextStyle matters. The
 * last two tests compare a whole picture with a stored one, and check how a DIB canvas grows,
 * shares its pixels with GDI and gives up its image.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cwchar>

#include "platform/ui/gfx/gdi.h"

#include "core/style/FontDesc.h"
#include "render/canvas/Canvas.h"
#include "render/canvas/DibCanvas.h"
#include "tests/render/support/canvas_pixels.h"
#include "tests/render/support/golden.h"

using mvtest::kBlack;
using mvtest::kWhite;
using mvtest::PixelAt;

namespace {

// The negative height asks GDI for a character height rather than a cell height. Copying at most
// LF_FACESIZE - 1 characters into the zeroed structure leaves the face name terminated.
void Describe(CFontDesc& font, int height, bool outline) {
  plat::LOGFONTW log{};
  log.lfHeight = -height;
  log.lfWeight = plat::FW_BOLD;
  std::wcsncpy(log.lfFaceName, L"Tahoma", plat::LF_FACESIZE - 1);
  font.SetLogFont(&log);
  font.SetOutline(outline);
}

class TextTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(m_canvas.Create(160, 120));
    m_canvas.FillRect(plat::RECT{0, 0, 160, 120}, 0x808080);
    Describe(m_font, 12, false);
    m_canvas.SetFont(&m_font);
  }
  CCanvas m_canvas;
  CFontDesc m_font;
};

// For equal channels the luminance is the channel value, so the pair 190 and 191 pins the switch:
// up to 190 the halo is 255, from 191 it is 0. Pure red counts as dark despite its full channel.
TEST(TextHalo, GreyFollowsTheLuminanceOfTheText) {
  const struct {
    plat::COLORREF text;
    int grey;
  } cases[] = {{0xFFFFFF, 0}, {0x000000, 255}, {plat::RGB(190, 190, 190), 255}, {plat::RGB(191, 191, 191), 0},
               {plat::RGB(255, 0, 0), 255}};
  for (const auto& c : cases) {
    CCanvas canvas;
    canvas.SetTextColor(c.text);
    EXPECT_EQ(canvas.HaloGrey(), c.grey) << std::hex << c.text;
  }
}

TEST_F(TextTest, StyleFollowsTheFont) {
  EXPECT_EQ(m_canvas.GetTextStyle(), 0);  // small font: no plain bit
  CFontDesc big, outlined;
  Describe(big, 20, false);
  Describe(outlined, 20, true);
  m_canvas.SetFont(&big);
  EXPECT_EQ(m_canvas.GetTextStyle(), 1);
  m_canvas.SetFont(&outlined);
  EXPECT_EQ(m_canvas.GetTextStyle(), 2);
  m_canvas.SetFont(nullptr);
  // Without a font the style falls back to 1, the same value as for a large font without outline,
  // so HasFont is what tells the two apart.
  EXPECT_EQ(m_canvas.GetTextStyle(), 1);
  EXPECT_EQ(m_canvas.HasFont(), 0);
}

TEST_F(TextTest, OutlineMeasuresTwoPixelsLarger) {
  CFontDesc outlined;
  Describe(outlined, 12, true);
  CCanvas plain(10, 10);
  CFontDesc big;
  Describe(big, 12, false);
  plat::SIZE a, b;
  // Overrides the style 0 that the small font selected. The SetFont call below replaces this
  // override with the outline style.
  m_canvas.SetTextStyle(1);
  m_canvas.GetTextExtent(&a, L"Glider");
  m_canvas.SetFont(&outlined);
  m_canvas.GetTextExtent(&b, L"Glider");
  ASSERT_GT(a.cx, 0);
  // The outline adds one pixel on each side, hence two in width and two in height.
  EXPECT_EQ(b.cx, a.cx + 2);
  EXPECT_EQ(b.cy, a.cy + 2);
  CCanvas none(10, 10);
  // Reuses a, which holds a positive width by now, so the zeros must come from this call.
  none.GetTextExtent(&a, L"Glider");
  EXPECT_EQ(a, (plat::SIZE{0, 0}));
}

TEST_F(TextTest, TextOutWithoutFontOrTextDrawsNothing) {
  CCanvas none(50, 20);
  EXPECT_EQ(none.TextOut(0, 0, 0, nullptr, L"x", 0), 0);
  EXPECT_EQ(m_canvas.TextOut(0, 0, 0, nullptr, L"", 0), 0);
  // x = 500 lies beyond the 160 pixel width, so nothing is drawn and the result is 0, as for a
  // missing font or an empty string.
  EXPECT_EQ(m_canvas.TextOut(500, 0, 0, nullptr, L"off", 0), 0);
  EXPECT_EQ(m_canvas.TextOut(10, 10, 0, nullptr, L"on", 0), 1);
}

// Values 6 and 2 shift the box left by half and by the full width; 0x18 and 8 shift it up by half
// and by the full height.
TEST_F(TextTest, AlignmentMovesTheBox) {
  plat::SIZE size;
  m_canvas.GetTextExtent(&size, L"IIII");
  m_canvas.SetTextColor(kBlack);
  const struct {
    uint8_t align;
    int left, top;  // expected box corner for a reference point (80, 60)
  } cases[] = {{0, 80, 60}, {6, 80 - (size.cx >> 1), 60}, {2, 80 - size.cx, 60}, {0x18, 80, 60 - (size.cy >> 1)},
               {8, 80, 60 - size.cy}};
  for (const auto& c : cases) {
    m_canvas.FillRect(plat::RECT{0, 0, 160, 120}, kWhite);
    m_canvas.SetTextAlign(c.align);
    ASSERT_EQ(m_canvas.TextOut(80, 60, 0, nullptr, L"IIII", 0), 1);
    // 999 exceeds every coordinate, so a run without a black pixel fails the upper bounds below.
    int minX = 999, minY = 999;
    for (int y = 0; y < 120; ++y)
      for (int x = 0; x < 160; ++x)
        if (PixelAt(m_canvas, x, y) == kBlack) {
          minX = std::min(minX, x);
          minY = std::min(minY, y);
        }
    // The first inked pixel may lie inside the box because glyphs leave space around them, so a
    // range is checked instead of the exact corner.
    EXPECT_GE(minX, c.left) << int(c.align);
    EXPECT_LT(minX, c.left + size.cx / 2) << int(c.align);
    EXPECT_GE(minY, c.top) << int(c.align);
    EXPECT_LT(minY, c.top + size.cy) << int(c.align);
  }
}

TEST_F(TextTest, ClippedTextOutDrawsOnlyTheInnerPart) {
  m_canvas.FillRect(plat::RECT{0, 0, 160, 120}, kWhite);
  m_canvas.SetTextColor(kBlack);
  plat::SIZE size;
  m_canvas.GetTextExtent(&size, L"WWWW");
  // The clip starts at the middle of the text, so both halves hold ink to test for.
  const plat::RECT clip{10 + size.cx / 2, 0, 160, 120};
  ASSERT_EQ(m_canvas.TextOut(10, 10, 4, &clip, L"WWWW", 0), 1);
  bool left = false, right = false;
  for (int y = 10; y < 10 + size.cy; ++y)
    for (int x = 10; x < 10 + size.cx; ++x)
      if (PixelAt(m_canvas, x, y) == kBlack) (x < clip.left ? left : right) = true;
  EXPECT_FALSE(left);
  EXPECT_TRUE(right);
}

// A pair such as \r\n or \n\n counts as one break, so "Alpha\n\nBeta" gives two lines and no blank
// one; a lone \r breaks too.
TEST_F(TextTest, LineBreaksAndMeasuring) {
  plat::SIZE one;
  m_canvas.GetTextExtent(&one, L"Alpha");
  const struct {
    const wchar_t* text;
    int lines;
  } cases[] = {{L"Alpha\r\nBeta", 2}, {L"Alpha\n\nBeta", 2}, {L"Alpha\rBeta\nGamma", 3}, {L"Alpha", 1}};
  for (const auto& c : cases) {
    plat::RECT r{0, 0, 0, 0};
    const int height = m_canvas.DrawText(c.text, &r, 0x400, 0, 0);
    EXPECT_EQ(height, c.lines * one.cy);
    EXPECT_EQ(r.bottom, height);
    EXPECT_GE(r.right, one.cx);
  }
}

TEST_F(TextTest, WordWrapKeepsLongWordsWhole) {
  plat::SIZE word;
  m_canvas.GetTextExtent(&word, L"Thermal");
  // Four spare pixels fit one word but not a second, which forces three lines.
  plat::RECT r{0, 0, word.cx + 4, 0};
  const int height = m_canvas.DrawText(L"Thermal Thermal Thermal", &r, 0x400 | 0x10, 1, 0);
  EXPECT_EQ(height, 3 * (word.cy + 1));  // one word a line, with the extra spacing
  // Five pixels are narrower than either word; the text still breaks only at the space and gives
  // two lines.
  plat::RECT narrow{0, 0, 5, 0};
  EXPECT_EQ(m_canvas.DrawText(L"Unbreakable words", &narrow, 0x400 | 0x10, 0, 0), 2 * word.cy);
}

TEST(TextGolden, HaloAndWordWrap) {
  CCanvas c(120, 72);
  c.FillRect(plat::RECT{0, 0, 120, 72}, 0x70A070);
  CFontDesc font, wide;
  Describe(font, 12, true);
  c.SetFont(&font);
  c.SetTextColor(kWhite);
  c.TextOut(4, 2, 0, nullptr, L"Halo 1234", 0);
  c.SetTextColor(kBlack);
  c.TextOut(4, 18, 0, nullptr, L"Dark halo", 4);
  Describe(wide, 12, false);
  c.SetFont(&wide);
  // COLORREF keeps red in the low byte, so this is a dark red.
  c.SetTextColor(0x0000C0);
  plat::RECT box{60, 2, 118, 70};
  c.DrawText(L"Wind 12 kt from the west-northwest", &box, 0x10 | 0x01, 0, 0);
  EXPECT_EQ(mvtest::CompareGolden(c, "text"), "");
}

TEST(DibCanvasTest, GrowsOnlyAndHandsItsImageOver) {
  CDibCanvas canvas(CreateScreenImage(40, 30));
  ASSERT_NE(canvas.GetSurface(), nullptr);
  EXPECT_EQ(canvas.Resize(20, 10, true), 0);
  EXPECT_EQ(canvas.GetWidth(), 40);
  // Each dimension grows on its own: the width rises from 40 to 50, while the height stays 30
  // although only 10 was asked for.
  EXPECT_EQ(canvas.Resize(50, 10, true), 1);
  EXPECT_EQ(canvas.GetWidth(), 50);
  EXPECT_EQ(canvas.GetHeight(), 30);
  ASSERT_NE(canvas.GetDC(), nullptr);
  // GDI and the canvas see the same pixels, in the same picture orientation.
  canvas.FillRect(plat::RECT{0, 0, 50, 30}, kWhite);
  // Row 2 is far from the middle of the 30 rows, so a picture stored upside down would show the
  // pixel in row 27 instead.
  plat::SetPixel(canvas.GetDC(), 3, 2, 0x0000FF);
  EXPECT_EQ(PixelAt(canvas, 3, 2), 0x0000FFu);
  auto image = canvas.DetachImage();
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(canvas.GetSurface(), nullptr);
  EXPECT_EQ(image->GetWidth(), 50);
}

}  // namespace
