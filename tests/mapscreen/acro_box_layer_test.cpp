// The aerobatic box on the map: its outline and axis in the style's pen, the
// outline's point nearest the glider as a square in the style's fill, and
// nothing before the box is built.
#include <gtest/gtest.h>

#include <cmath>

#include "core/geo/Geodesy.h"
#include "core/style/PenBrush.h"
#include "mapscreen/view/AcroBoxLayer.h"
#include "render/canvas/Canvas.h"
#include "render/projection/Projection.h"
#include "tests/mapscreen/support/screen_fixture.h"
#include "tests/render/support/canvas_pixels.h"

namespace {
constexpr int kSide = 200;
constexpr double kLat = 47.0 * geo::kDegToRad, kLon = 8.0 * geo::kDegToRad;

// A point east and north of the centre, in metres.
SGeoPoint At(double east, double north) {
  return {kLon + east / (geo::kEarthRadius * std::cos(kLat)), kLat + north / geo::kEarthRadius};
}

TEST(AcroBoxLayer, OutlineAxisAndTheNearestPoint) {
  CCanvas canvas;
  ASSERT_TRUE(canvas.Create(kSide, kSide));
  canvas.FillRect(plat::RECT{0, 0, kSide, kSide}, mvtest::kWhite);
  CMapProjection projection;
  projection.SetView(kSide / 2, kSide / 2, kLon, kLat, 2000, kSide);  // 10 m a pixel
  CPenBrush style;
  style.SetPenColor(0x0000FF);
  style.SetPenWidth(1);
  style.SetBrushColor(0x00FF00);
  // A square of 1 km along north, its axis 800 m each way.
  CAcroBox::SState box;
  EXPECT_FALSE(DrawAcroBox(canvas, projection, box, style, 6)) << "not built";
  const SGeoPoint corners[5] = {At(-500, 500), At(500, 500), At(500, -500), At(-500, -500), At(-500, 500)};
  for (int i = 0; i < 5; ++i) box.outline[i] = corners[i];
  box.axisA = At(0, 800);
  box.axisB = At(0, -800);
  box.nearest = At(500, 0);
  box.built = true;
  ASSERT_TRUE(DrawAcroBox(canvas, projection, box, style, 6));
  const auto pixel = [&](double east, double north) {
    int32_t x = 0, y = 0;
    projection.WorldToScreen(At(east, north).longitude, At(east, north).latitude, &x, &y);
    return mvtest::PixelAt(canvas, x, y);
  };
  EXPECT_TRUE(mvtest::NearColour(pixel(0, 500), 0x0000FF)) << "north side " << std::hex << pixel(0, 500);
  EXPECT_TRUE(mvtest::NearColour(pixel(-500, 200), 0x0000FF)) << "west side";
  EXPECT_TRUE(mvtest::NearColour(pixel(0, 700), 0x0000FF)) << "the axis beyond the box";
  EXPECT_TRUE(mvtest::NearColour(pixel(500, 0), 0x00FF00)) << "the nearest point";
  EXPECT_EQ(pixel(250, 250), mvtest::kWhite) << "inside stays open";
}
}  // namespace
