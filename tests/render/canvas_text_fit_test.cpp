// Measuring and shortening texts on a canvas, and the section title of the
// text pages.
#include <gtest/gtest.h>

#include <cwchar>
#include <memory>
#include <string>

#include "config/settings/Settings.h"
#include "core/style/FontDesc.h"
#include "render/canvas/Canvas.h"
#include "render/canvas/CanvasTextFit.h"
#include "render/canvas/SectionTitle.h"
#include "tests/render/support/canvas_pixels.h"

using mvtest::kBlack;
using mvtest::kWhite;
using mvtest::PixelAt;

namespace {

// Checks text measuring and shortening against the sizes a real canvas reports, and the section
// title by the pixels it leaves. The shortening tests select a font, measure a text and hand that
// width to FitTextToWidthCanvas, which changes the string in place, so the font has to be on the
// canvas before anything is measured. The title tests also point g_settings at their own settings,
// where DrawSectionTitle finds its font. Both describe their fonts here; a negative height asks
// for the character height, not the cell height.
void DescribeFitFont(CFontDesc& font, int height) {
  plat::LOGFONTW log{};
  log.lfHeight = -height;
  std::wcsncpy(log.lfFaceName, L"Tahoma", plat::LF_FACESIZE - 1);
  font.SetLogFont(&log);
}

class CanvasTextFitTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(m_canvas.Create(240, 80));
    DescribeFitFont(m_font, 14);
    m_canvas.SetFont(&m_font);
  }
  int Width(const std::wstring& text) { return GetTextSizeCanvas(m_canvas, text).cx; }
  // Takes the text by value, so the caller still has the full string to compare with the shortened
  // copy.
  std::wstring Fitted(std::wstring text, int width, int margin) {
    FitTextToWidthCanvas(text, m_canvas, {0, 0, width, 20}, Width(text), margin);
    return text;
  }
  CCanvas m_canvas;
  CFontDesc m_font;
};

TEST_F(CanvasTextFitTest, AnEmptyTextMeasuresAsOneLetter) {
  const plat::SIZE empty = GetTextSizeCanvas(m_canvas, L"");
  const plat::SIZE h = GetTextSizeCanvas(m_canvas, L"H");
  // Without this the equality below would also hold if both texts measured 0.
  EXPECT_GT(empty.cx, 0);
  EXPECT_EQ(empty.cx, h.cx);
  EXPECT_EQ(empty.cy, h.cy);
  plat::SIZE direct{0, 0};
  m_canvas.GetTextExtent(&direct, L"Grenchen");
  EXPECT_EQ(GetTextSizeCanvas(m_canvas, L"Grenchen").cx, direct.cx);
}

TEST_F(CanvasTextFitTest, ALongTextKeepsTheLongestStartThatFitsWithTheDots) {
  const std::wstring text = L"Nearest field: Grenchen runway 07/25 asphalt";
  const struct {
    int width, margin;
  } cases[] = {{240, 0}, {240, 6}, {120, 6}, {60, 0}, {31, 2}};
  for (const auto& c : cases) {
    const int room = c.width - c.margin;
    // Dots appear only in a text that is too wide, so each case must start wider than its room;
    // {240, 6} leaves 234.
    ASSERT_GT(Width(text), room) << c.width;
    const std::wstring fitted = Fitted(text, c.width, c.margin);
    // One letter and three dots at least, which also keeps the unsigned size() - 3 from wrapping
    // round.
    ASSERT_GE(fitted.size(), 4u) << c.width;
    const size_t kept = fitted.size() - 3;
    EXPECT_EQ(fitted, text.substr(0, kept) + L"...") << c.width;
    EXPECT_LT(Width(fitted), room) << "the dots fit too, at " << c.width;
    EXPECT_GE(Width(text.substr(0, kept + 1) + L"..."), room) << "one more letter would fit at " << c.width;
  }
}

TEST_F(CanvasTextFitTest, ShortEmptyAndHopelessTexts) {
  // Measured as wide as the room: it fits.
  std::wstring text = L"Zurich";
  const int width = Width(text);
  // The room is right - left - margin = (10 + width + 3) - 10 - 3 = width, and an equal width
  // still fits.
  FitTextToWidthCanvas(text, m_canvas, {10, 0, 10 + width + 3, 20}, width, 3);
  EXPECT_EQ(text, L"Zurich");
  // The width passed in decides: text and room are the same as before, only the stated measure is
  // one more.
  FitTextToWidthCanvas(text, m_canvas, {10, 0, 10 + width + 3, 20}, width + 1, 3);
  EXPECT_NE(text, L"Zurich") << "a pixel wider than the room";
  // Nothing to shorten, whatever its measure.
  text.clear();
  FitTextToWidthCanvas(text, m_canvas, {0, 0, 2, 20}, 50, 0);
  EXPECT_EQ(text, L"");
  // Narrower than the dots alone: the first letter stays.
  EXPECT_LT(4, Width(L"..."));
  EXPECT_EQ(Fitted(L"Zurich", 4, 0), L"Z...");
  EXPECT_EQ(Fitted(L"Zurich", 20, 20), L"Z...");
}

TEST_F(CanvasTextFitTest, TheCanvasFontDecides) {
  const std::wstring text = L"Grenchen Flugplatz";
  const std::wstring small = Fitted(text, 90, 0);
  CFontDesc large;
  DescribeFitFont(large, 24);
  // Both Fitted and Width measure with the font now on the canvas, so the same 90 pixels hold
  // fewer letters.
  m_canvas.SetFont(&large);
  const std::wstring big = Fitted(text, 90, 0);
  EXPECT_LT(big.size(), small.size()) << "the larger font keeps fewer letters";
  EXPECT_LT(Width(big), 90);
}

class SectionTitleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_settings = std::make_unique<CSettings>(false);
    g_settings = m_settings.get();
    DescribeFitFont(m_settings->fonts[kFontStatSmall], 11);
    m_settings->fonts[kFontStatSmall].SetColor(0x000000);
    ASSERT_TRUE(m_canvas.Create(200, 100));
    m_canvas.FillRect({0, 0, 200, 100}, kWhite);
  }
  // The settings die with the fixture, so the global pointer is cleared first.
  void TearDown() override { g_settings = nullptr; }
  // Dark pixels in the rows from top to bottom (exclusive), columns 0 to 199.
  int DarkIn(int top, int bottom) {
    int dark = 0;
    for (int y = top; y < bottom; ++y)
      for (int x = 0; x < 200; ++x) dark += PixelAt(m_canvas, x, y) == kBlack;
    return dark;
  }
  // The right end is exclusive. The pixels on either side must be white, which proves the exact
  // length but needs left >= 1 and right <= 199.
  bool RuleAt(int y, int left, int right) {
    for (int x = left; x < right; ++x)
      if (PixelAt(m_canvas, x, y) != kBlack) return false;
    return PixelAt(m_canvas, left - 1, y) == kWhite && PixelAt(m_canvas, right, y) == kWhite;
  }
  std::unique_ptr<CSettings> m_settings;
  CCanvas m_canvas;
};

TEST_F(SectionTitleTest, TheTitleInTheSmallFontThenARuleAndTheTopBelowBoth) {
  // Starts without a font, so the GetFont check shows that DrawSectionTitle selected one itself.
  m_canvas.SetFont(nullptr);
  plat::RECT rect{10, 20, 190, 100};
  DrawSectionTitle(m_canvas, rect, L"Thermals");
  EXPECT_EQ(m_canvas.GetFont(), &m_settings->fonts[kFontStatSmall]);
  // Measured after the drawing, because only then is the title's font on the canvas.
  const int h = GetTextSizeCanvas(m_canvas, L"Hg").cy;
  ASSERT_GT(h, 5);
  EXPECT_EQ(rect.top, 20 + h + 4);
  EXPECT_EQ(rect.left, 10);
  EXPECT_EQ(rect.right, 190);
  EXPECT_EQ(rect.bottom, 100);
  EXPECT_TRUE(RuleAt(20 + h + 1, 10, 190)) << "a black line across the rectangle under the title";
  EXPECT_GT(DarkIn(20, 20 + h), 20) << "the title";
  EXPECT_EQ(DarkIn(0, 20), 0);
  EXPECT_EQ(DarkIn(20 + h + 2, 100), 0) << "the line is one pixel high";
}

TEST_F(SectionTitleTest, WithoutATitleOnlyTheRule) {
  plat::RECT rect{10, 20, 190, 100};
  DrawSectionTitle(m_canvas, rect, L"");
  // The rule is at the old top, 20, and the new top three rows below it, the same distance as
  // under a title.
  EXPECT_EQ(rect.top, 23);
  EXPECT_TRUE(RuleAt(20, 10, 190));
  EXPECT_EQ(DarkIn(0, 20) + DarkIn(21, 100), 0);
}

}  // namespace
