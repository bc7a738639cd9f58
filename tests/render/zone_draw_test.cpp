// Observation zones drawn on a real canvas through the map projection.
#include <gtest/gtest.h>

#include <vector>

#include "core/geo/UnitConverter.h"
#include "render/canvas/Canvas.h"
#include "render/labels/LabelGrid.h"
#include "render/projection/Projection.h"
#include "render/zones/OzCanvasPainter.h"
#include "tests/render/support/canvas_pixels.h"
#include "waypoints/zone/OzTrack.h"

using mvtest::kWhite;
using mvtest::PixelAt;

namespace {

constexpr plat::COLORREF kZoneDrawTestRed = 0x0000FF;
constexpr plat::COLORREF kZoneDrawTestBlue = 0xFF0000;

struct ZoneOnMap : ::testing::Test {
  void SetUp() override {
    ASSERT_TRUE(canvas.Create(200, 200));
    canvas.FillRect(plat::RECT{0, 0, 200, 200}, kWhite);
    // 100 m a pixel around the zone centre in the middle of the canvas.
    projection.SetView(100, 100, 0.1, 0.8, 20000, 200);
    CUnitConverter units;
    zone.ParseCup(true, L"OZ=0,R1=5km,A1=180", units);
    zone.longitude = 0.1;
    zone.latitude = 0.8;
    zone.radiusInUse = 5000;
    labels.Reset(plat::RECT{0, 0, 200, 200});
    styles.normal.SetPenColor(kZoneDrawTestRed);
    styles.normal.SetPenWidth(1);
    styles.normal.SetFillAlpha(0);
    styles.alternate = styles.normal;
    styles.currentFill = kZoneDrawTestBlue;
  }
  int CountColour(plat::COLORREF colour) const {
    int n = 0;
    for (int y = 0; y < 200; ++y)
      for (int x = 0; x < 200; ++x) n += PixelAt(canvas, x, y) == colour;
    return n;
  }

  CCanvas canvas;
  CMapProjection projection;
  CLabelGrid labels;
  COzTrack zone;
  OzDrawStyles styles;
  CPointArray points;
};

TEST_F(ZoneOnMap, AnOutlineIsACircleOfTheRadius) {
  COzCanvasPainter painter(canvas, projection, &labels);
  zone.Draw(painter, nullptr, styles, points, 4, 0, false, L"");
  // 5 km = 50 pixels from the centre; the inside and the far outside stay white.
  EXPECT_NE(PixelAt(canvas, 150, 100), kWhite);
  EXPECT_NE(PixelAt(canvas, 50, 100), kWhite);
  EXPECT_NE(PixelAt(canvas, 100, 50), kWhite);
  EXPECT_EQ(PixelAt(canvas, 100, 100), kWhite);
  EXPECT_EQ(PixelAt(canvas, 170, 100), kWhite);
  EXPECT_EQ(CountColour(kZoneDrawTestBlue), 0);
}

TEST_F(ZoneOnMap, TheCurrentPointGetsABandInsideItsOutline) {
  COzCanvasPainter painter(canvas, projection, &labels);
  zone.Draw(painter, nullptr, styles, points, 0, 0, true, L"Start");
  EXPECT_GT(CountColour(kWhite), 0);
  EXPECT_NE(PixelAt(canvas, 146, 100), kWhite);  // in the band of 5 pixels inside the circle
  EXPECT_EQ(PixelAt(canvas, 130, 100), kWhite);
  EXPECT_NE(PixelAt(canvas, 100, 100), kWhite);  // the centre mark
}

}  // namespace
