/*
 * Checks text shortening against widths measured with a real font in a memory device context,
 * which the fixture creates before each test and releases after it. The expected cut is not
 * hard-coded: the tests measure the result and a text one character longer. Unescaping of
 * ampersands needs no device context and is tested without the fixture.
 */
#include "core/screen/TextFit.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/ui/gfx/gdi.h"

namespace {

using namespace plat;

class TextFitTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_dc = CreateCompatibleDC(nullptr);
    LOGFONTW log{};
    // A negative height asks GDI for the character height, not the cell height.
    log.lfHeight = -14;
    wcscpy(log.lfFaceName, L"Tahoma");
    m_font = CreateFontIndirect(&log);
    m_old = SelectObject(m_dc, m_font);
  }
  void TearDown() override {
    // The old font goes back first, because a font should not be deleted while it is selected into
    // a device context.
    SelectObject(m_dc, m_old);
    DeleteObject(m_font);
    DeleteDC(m_dc);
  }
  int Width(const std::wstring& text) { return GetTextSizeDC(m_dc, text).cx; }
  HDC m_dc = nullptr;
  HFONT m_font = nullptr;
  HGDIOBJ m_old = nullptr;
};

TEST_F(TextFitTest, ShortensToTheScreenWidth) {
  const std::wstring long_text = L"Nearest outlanding field: Grenchen Flugplatz runway 07/25 asphalt, 1000 m";
  const struct {
    int width;  // 240 x 320 portrait, 320 x 240 landscape, 800 x 480
    int margin;
  } screens[] = {{240, 6}, {320, 6}, {800, 6}, {800, 0}};
  for (const auto& screen : screens) {
    std::wstring text = long_text;
    FitTextToWidth(text, m_dc, {0, 0, screen.width, 20}, Width(text), screen.margin);
    // A text exactly as wide as the limit stays whole, whereas a shortened one must end up
    // strictly narrower.
    if (Width(long_text) <= screen.width - screen.margin) {
      EXPECT_EQ(text, long_text);
      continue;
    }
    ASSERT_GE(text.size(), 4u);
    EXPECT_EQ(text.substr(text.size() - 3), L"...");
    EXPECT_LT(Width(text), screen.width - screen.margin) << screen.width;
    // One more character would not have fitted.
    const std::wstring longer = long_text.substr(0, text.size() - 2) + L"...";
    EXPECT_GE(Width(longer), screen.width - screen.margin) << screen.width;
  }
}

TEST_F(TextFitTest, KeepsOneCharacterWhenNothingFitsAndLeavesShortTexts) {
  std::wstring text = L"Zurich";
  FitTextToWidth(text, m_dc, {0, 0, 4, 20}, Width(text), 0);
  EXPECT_EQ(text, L"Z...");
  text = L"Ok";
  FitTextToWidth(text, m_dc, {0, 0, 240, 20}, Width(text), 6);
  EXPECT_EQ(text, L"Ok");
  text.clear();
  // The width of 50 is passed in by hand to claim an overflow, and even then no dots are added to
  // an empty text.
  FitTextToWidth(text, m_dc, {0, 0, 1, 20}, 50, 0);
  EXPECT_EQ(text, L"");
  EXPECT_EQ(GetTextSizeDC(m_dc, L"").cx, Width(L"H"));
}

TEST(TextFit, UnescapeAmpersands) {
  EXPECT_EQ(UnescapeAmpersands(L"Save && exit"), L"Save & exit");
  EXPECT_EQ(UnescapeAmpersands(L"a\tb&&&&c\n"), L"ab&&c");
  EXPECT_EQ(UnescapeAmpersands(L"&"), L"&");
}

}  // namespace
