/*
 * Checks how a screen configuration turns into scale factors, a screen kind, scaled pixel values,
 * font sizes and a choice of dialog template. The configuration and the values derived from it are
 * shared global state, so each check first installs a configuration, then calls InitScreenMetrics,
 * and then UpdateScreenKind where the kind matters. Results are read only after those calls. Each
 * test ends by putting back 240x320 at 96 dpi, so the next one starts from the same screen.
 */
#include <gtest/gtest.h>

#include "core/screen/ScreenMetrics.h"
#include "platform/ui/dialog/dialog_template.h"
#include "platform/ui/window/screen.h"

namespace {

struct ScreenCase {
  int width, height, dpi;
  double scaleX, scaleY;
  int32_t kind;
  // Expected results for an input of 3. At 800x480 the X scale is 800 / 320 = 2.5, so 7.5 rounds
  // to 8, while the smaller scale 480 / 240 = 2.0 gives 6.
  int32_t scaleX3, scaleMin3;
};

class ScreenMetricsTest : public ::testing::TestWithParam<ScreenCase> {
 protected:
  void TearDown() override {
    plat::SetScreenConfig(plat::ScreenConfig{240, 320, 96, 0});
    InitScreenMetrics();
    UpdateScreenKind();
  }
};

TEST_P(ScreenMetricsTest, ScalesKindAndTablesFollowTheScreen) {
  const ScreenCase c = GetParam();
  plat::SetScreenConfig(plat::ScreenConfig{c.width, c.height, c.dpi, 0});
  InitScreenMetrics();
  UpdateScreenKind();
  EXPECT_DOUBLE_EQ(GetScreenScaleX(), c.scaleX);
  EXPECT_DOUBLE_EQ(GetScreenScaleY(), c.scaleY);
  EXPECT_EQ(GetScreenKind(), c.kind);
  EXPECT_EQ(ScaleX(3), c.scaleX3);
  EXPECT_EQ(ScaleMin(3), c.scaleMin3);
  // Both lookups follow the smaller scale even where X and Y differ: at 800x480 ScaledPixelsX(3)
  // is 6, not 8.
  for (int n = 1; n <= 9; ++n) {
    EXPECT_EQ(ScaledPixelsX(n), ScaleMin(n));
    EXPECT_EQ(ScaledPixelsY(n), ScaleMin(n));
  }
}

INSTANTIATE_TEST_SUITE_P(Screens, ScreenMetricsTest,
                         ::testing::Values(ScreenCase{240, 320, 96, 1.0, 1.0, kScreenPortrait, 3, 3},
                                           ScreenCase{320, 240, 96, 1.0, 1.0, kScreenLandscape, 3, 3},
                                           ScreenCase{480, 640, 192, 2.0, 2.0, kScreenPortrait, 6, 6},
                                           ScreenCase{640, 480, 192, 2.0, 2.0, kScreenLandscape, 6, 6},
                                           ScreenCase{480, 800, 192, 2.0, 2.5, kScreenTallPortrait, 6, 6},
                                           // square: scale Y follows scale X, not 480 / 320
                                           ScreenCase{480, 480, 192, 2.0, 2.0, kScreenPortrait, 6, 6},
                                           ScreenCase{800, 480, 192, 2.5, 2.0, kScreenLandscape, 8, 6}));

TEST(ScreenMetrics, FontPointsAndHeightsConvertAtTheScreenResolution) {
  // A point is 1/72 inch, so 9 points are 9 * 96 / 72 = 12 pixels at 96 dpi and 24 at 192. The
  // negative sign marks a character height; a positive lfHeight is a cell height.
  for (auto [dpi, height] : {std::pair{96, -12}, std::pair{192, -24}}) {
    plat::SetScreenConfig(plat::ScreenConfig{240, 320, dpi, 0});
    InitScreenMetrics();
    EXPECT_EQ(PointsToFontHeight(9), height);
    plat::LOGFONTW font{};
    font.lfHeight = height;
    EXPECT_EQ(GetFontPointSize(&font), 9);
    // A cell height is measured: the glyphs of a 20-pixel cell are smaller than 20 pixels.
    font.lfHeight = 20 * dpi / 96;
    const int32_t points = GetFontPointSize(&font);
    // Taking the whole cell as glyph height would give exactly 20 * 72 / 96 = 15 points, so the
    // result must stay below that.
    EXPECT_GT(points, 0);
    EXPECT_LT(points, 15);
  }
  EXPECT_EQ(GetFontPointSize(nullptr), 0);
  plat::SetScreenConfig(plat::ScreenConfig{240, 320, 96, 0});
  InitScreenMetrics();
}

void RegisterId(int id) {
  plat::DialogTemplate t;
  t.id = id;
  plat::RegisterDialogTemplate(t);
}

TEST(ScreenMetrics, TemplateChoiceTakesAnExistingVariantOnly) {
  struct Case {
    int width, height;
    bool landscapeExists, tallExists;
    int32_t expected;
  };
  const Case cases[] = {
      {240, 320, true, true, 100},     {320, 240, true, true, 10001}, {320, 240, false, true, 100},
      {480, 800, true, true, 11001},   {480, 800, true, false, 100},  {480, 640, true, true, 100},
      // Tall means taller than 14:9; 450x700 is exactly 14:9.
      {450, 700, true, true, 100},     {450, 701, true, true, 11001}, {450, 690, true, true, 100},
  };
  for (const Case& c : cases) {
    // Registrations outlast a loop pass. Without the removal, the third case would still find the
    // landscape template registered by the first two.
    plat::RemoveDialogTemplate(10001);
    plat::RemoveDialogTemplate(11001);
    if (c.landscapeExists) RegisterId(10001);
    if (c.tallExists) RegisterId(11001);
    plat::SetScreenConfig(plat::ScreenConfig{c.width, c.height, 96, 0});
    InitScreenMetrics();
    UpdateScreenKind();
    EXPECT_EQ(SelectDialogTemplate(100, 10001, 11001), c.expected) << c.width << "x" << c.height;
  }
  // A variant id equal to the portrait id needs no template.
  EXPECT_EQ(SelectDialogTemplate(100, 100, 100), 100);
  plat::RemoveDialogTemplate(10001);
  plat::RemoveDialogTemplate(11001);
  plat::SetScreenConfig(plat::ScreenConfig{240, 320, 96, 0});
  InitScreenMetrics();
  UpdateScreenKind();
}

}  // namespace
