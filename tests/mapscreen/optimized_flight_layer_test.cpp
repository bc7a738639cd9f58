// The optimiser's results on the map: the FAI area put along the side of the
// triangle whose third corner it must hold (an FAI triangle's corner lies in
// it, its mirror image across the side does not), the route's ends for a flat
// triangle, and the route and triangle drawn in their pens when the page
// shows them.
#include <gtest/gtest.h>

#include <cmath>

#include "config/mappage/MapPage.h"
#include "config/settings/Settings.h"
#include "config/settings/SettingsGroups.h"
#include "mapscreen/view/OptimizedFlightLayer.h"
#include "render/canvas/Canvas.h"
#include "render/fai/FaiArea.h"
#include "render/projection/Projection.h"
#include "tests/mapscreen/support/optimized_flight.h"
#include "tests/mapscreen/support/screen_fixture.h"
#include "tests/render/support/canvas_pixels.h"

namespace {

SOptimizedFlight::SPlace OptimizedFlightLayerAt(double northKm, double eastKm) { return mvtest::KmFrom47N10E(northKm, eastKm); }

SOptimizedFlight Equilateral() { return mvtest::EquilateralFlight(); }

SOptimizedFlight::SPlace Mirror(const SOptimizedFlight::SPlace& c, const SOptimizedFlight::SPlace& a,
                                const SOptimizedFlight::SPlace& b) {
  // Across the line a-b on the local plane.
  const double k = std::cos(a.lat);
  const double ax = a.lon * k, ay = a.lat, bx = b.lon * k, by = b.lat, cx = c.lon * k, cy = c.lat;
  const double dx = bx - ax, dy = by - ay, t = ((cx - ax) * dx + (cy - ay) * dy) / (dx * dx + dy * dy);
  const double px = ax + t * dx, py = ay + t * dy;
  return {(2 * px - cx) / k, 2 * py - cy};
}

TEST(OptimizedFlightLayer, TheFaiAreaLiesAlongTheChosenSideAndHoldsTheThirdCorner) {
  const SOptimizedFlight f = Equilateral();
  for (int32_t side : {0, 1, 2, 4, -1}) {
    SCOPED_TRACE(side);
    CFaiArea area;
    int32_t two = 5, three = side;
    ASSERT_TRUE(PlaceFaiArea(area, f, two, three));
    const int32_t k = ((side % 3) + 3) % 3;
    EXPECT_EQ(three, k);
    area.ComputeOutlines(CTaskOptionSettings{});
    const SOptimizedFlight::SPlace &a = f.triangle[k], &b = f.triangle[(k + 1) % 3], &c = f.triangle[(k + 2) % 3];
    EXPECT_TRUE(area.IsInside(c.lon, c.lat));
    const SOptimizedFlight::SPlace m = Mirror(c, a, b);
    EXPECT_FALSE(area.IsInside(m.lon, m.lat));
  }
}

TEST(OptimizedFlightLayer, AFlatTriangleTakesTheRouteEndsAndASmallOneNoArea) {
  SOptimizedFlight f = Equilateral();
  f.triangleShape = 0.1;
  f.route = {OptimizedFlightLayerAt(0, 0), OptimizedFlightLayerAt(0, 30), OptimizedFlightLayerAt(1, 60)};
  CFaiArea area;
  int32_t two = 3, three = 2;
  ASSERT_TRUE(PlaceFaiArea(area, f, two, three));
  EXPECT_EQ(two, 1);
  EXPECT_EQ(three, 0);
  area.ComputeOutlines(CTaskOptionSettings{});
  EXPECT_GT(area.GetSmallCount() + area.GetLargeCount(), 0);

  f.trianglePerimeter = 15000;
  EXPECT_FALSE(PlaceFaiArea(area, f, two, three)) << "20 km at least";
  EXPECT_EQ(area.GetSmallCount() + area.GetLargeCount(), 0);
  f = Equilateral();
  f.hasTriangle = false;
  EXPECT_FALSE(PlaceFaiArea(area, f, two, three));
}

TEST(OptimizedFlightLayer, RouteAndTriangleInTheirPensWhenThePageShowsThem) {
  CCanvas canvas;
  ASSERT_TRUE(canvas.Create(240, 240));
  CMapProjection projection;
  projection.SetView(120, 120, OptimizedFlightLayerAt(20, 30).lon, OptimizedFlightLayerAt(20, 30).lat, 100000, 240);
  CMapPage page;
  page.flightPens[kOptColor].SetPenColor(0x0000FF);
  page.flightPens[kOptColor].SetPenWidth(3);
  page.flightPens[kTriOptColor].SetPenColor(0xFF0000);
  page.flightPens[kTriOptColor].SetPenWidth(3);
  SOptimizedFlight f = Equilateral();
  f.route = {OptimizedFlightLayerAt(0, 0), OptimizedFlightLayerAt(40, 0)};  // a route up the west side, apart from the triangle's sides
  // A point on the route half way, and one on the triangle's south side.
  int32_t rx = 0, ry = 0, tx = 0, ty = 0;
  projection.WorldToScreen(OptimizedFlightLayerAt(20, 0).lon, OptimizedFlightLayerAt(20, 0).lat, &rx, &ry);
  projection.WorldToScreen(OptimizedFlightLayerAt(0, 30).lon, OptimizedFlightLayerAt(0, 30).lat, &tx, &ty);
  for (bool shown : {false, true}) {
    canvas.FillRect(plat::RECT{0, 0, 240, 240}, 0xFFFFFF);
    page.showOpt = page.showFaiTriangle = shown;
    DrawOptimizedFlight(canvas, projection, page, f);
    EXPECT_EQ(mvtest::NearColour(mvtest::PixelAt(canvas, rx, ry), 0x0000FF), shown);
    EXPECT_EQ(mvtest::NearColour(mvtest::PixelAt(canvas, tx, ty), 0xFF0000), shown);
  }
}

class CFixedFlight : public IOptimizedFlightSource {
 public:
  bool GetOptimizedFlight(SOptimizedFlight& out) override {
    out = flight;
    return true;
  }
  SOptimizedFlight flight = Equilateral();
};

// Frame after frame over the same leg the area is kept; a new leg or a new
// rule computes it again.
TEST(OptimizedFlightLayer, TheFaiAreaIsComputedOnceALeg) {
  CSettings settings(false);
  CSettings* const before = g_settings;
  g_settings = &settings;
  CFixedFlight source;
  SetOptimizedFlightSource(&source);
  CCanvas canvas;
  ASSERT_TRUE(canvas.Create(240, 240));
  CMapProjection projection;
  projection.SetView(120, 120, OptimizedFlightLayerAt(20, 30).lon, OptimizedFlightLayerAt(20, 30).lat, 100000, 240);
  CMapPage page;
  page.showFai = true;
  CFaiArea& area = GetFaiArea();
  area.Reset();
  const int32_t first = area.GetOutlineComputations();
  const auto frames = [&](int n) {
    for (int i = 0; i < n; ++i) DrawOptimizedFlightLayer(canvas, projection, page);
    return area.GetOutlineComputations() - first;
  };
  EXPECT_EQ(frames(5), 1);
  EXPECT_GT(area.GetSmallCount() + area.GetLargeCount(), 0);
  source.flight.triangle[0] = OptimizedFlightLayerAt(1, 2);
  source.flight.triangle[1] = OptimizedFlightLayerAt(2, 62);
  EXPECT_EQ(frames(3), 2) << "a new leg";
  settings.taskOptions.fac28 = 0.3;
  EXPECT_EQ(frames(3), 3) << "a new rule";
  page.showFai = false;
  frames(1);
  EXPECT_EQ(area.GetSmallCount() + area.GetLargeCount(), 0) << "an area not drawn is no place to tap";
  SetOptimizedFlightSource(nullptr);
  g_settings = before;
}

}  // namespace
