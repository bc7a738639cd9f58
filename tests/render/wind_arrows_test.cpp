// The wind arrows of the wind list and the thermal view: they point the way
// the wind blows, their length stands for the speed, calm is a small ring,
// and the canvas keeps its pen colour.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "render/canvas/Canvas.h"
#include "render/wind/WindArrows.h"
#include "tests/render/support/canvas_pixels.h"

namespace {
constexpr int kWindArrowsTestSide = 120;
constexpr plat::COLORREF kWindArrowsTestGrey = 0x808080;
constexpr double kDegree = std::numbers::pi / 180;

bool Black(plat::COLORREF c) { return (c & 0xFF) < 60 && ((c >> 8) & 0xFF) < 60 && ((c >> 16) & 0xFF) < 60; }
bool White(plat::COLORREF c) { return c == mvtest::kWhite; }

template <class Kind>
int CountBox(const CCanvas& canvas, int cx, int cy, int r, Kind kind) {
  int n = 0;
  for (int y = std::max(0, cy - r); y <= std::min(kWindArrowsTestSide - 1, cy + r); ++y)
    for (int x = std::max(0, cx - r); x <= std::min(kWindArrowsTestSide - 1, cx + r); ++x) n += kind(mvtest::PixelAt(canvas, x, y));
  return n;
}

class WindArrows : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(canvas.Create(kWindArrowsTestSide, kWindArrowsTestSide));
    Clear();
  }
  void Clear() { canvas.FillRect(plat::RECT{0, 0, kWindArrowsTestSide, kWindArrowsTestSide}, kWindArrowsTestGrey); }
  const plat::RECT rect{0, 0, kWindArrowsTestSide, kWindArrowsTestSide};
  CCanvas canvas;
};

TEST_F(WindArrows, TheHeadLiesDownwindAndTheLengthFollowsTheSpeed) {
  const int c = kWindArrowsTestSide / 2;
  // 7.5 m/s: half the width (an arrow as long as the width is 30 m/s).
  const int half = kWindArrowsTestSide / 4;
  const struct {
    double from;  // degrees
    int headX, headY;
  } cases[] = {{270, c + half, c}, {90, c - half, c}, {0, c, c + half}, {180, c, c - half}};
  for (const auto& k : cases) {
    Clear();
    canvas.SetPenColor(0x0000FF);
    wind::DrawWindArrowForSpeed(canvas, rect, k.from * kDegree, 7.5);
    const int tailX = 2 * c - k.headX, tailY = 2 * c - k.headY;
    EXPECT_GT(CountBox(canvas, k.headX, k.headY, 6, Black), CountBox(canvas, tailX, tailY, 6, Black) + 6)
        << "the head downwind of a wind from " << k.from;
    // Nothing beyond either end; the white halo along the line.
    const int beyondX = k.headX + (k.headX - c) / 2, beyondY = k.headY + (k.headY - c) / 2;
    EXPECT_EQ(CountBox(canvas, beyondX, beyondY, 3, Black), 0) << k.from;
    EXPECT_GT(CountBox(canvas, c, c, 4, White), 4) << "halo, wind from " << k.from;
    EXPECT_EQ(canvas.GetPenColor(), 0x0000FFu) << "the caller's pen stays";
  }
}

TEST_F(WindArrows, ScaledByPercentOfTheWidthAndCalmIsARing) {
  const int c = kWindArrowsTestSide / 2;
  // 80 percent of the width: 48 pixels each side of the centre, pointing east.
  wind::DrawWindArrowScaled(canvas, rect, 270 * kDegree, 80, 3);
  EXPECT_GT(CountBox(canvas, c + 46, c, 2, Black), 0);
  EXPECT_EQ(CountBox(canvas, c + 54, c, 2, Black), 0);
  // No wind: a small ring around the centre, empty inside.
  Clear();
  wind::DrawWindArrowForSpeed(canvas, rect, 0, 0);
  EXPECT_GT(CountBox(canvas, c - 6, c, 1, Black) + CountBox(canvas, c + 6, c, 1, Black), 1);
  EXPECT_EQ(CountBox(canvas, c, c, 1, Black), 0);
}

}  // namespace
