/*
 * Checks the path from longitude and latitude, in radians, to screen pixels and back. The Mercator
 * functions and their lookup table come first, then projections that SetView places by an anchor
 * pixel, the world point shown there, a span in metres and the width in pixels that the span
 * fills. A plain projection (kind 1) and a rotated one (kind 2) go through the same cases by way
 * of the CProjection base. Expected values come from plain arithmetic, and tolerances allow for
 * tables and whole pixels.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "render/projection/Mercator.h"
#include "render/projection/Projection.h"
#include "render/projection/TabulatedFunction.h"

namespace {

constexpr double kProjectionTestDeg = M_PI / 180;

// The Mercator square runs from 0 to 1 both ways, with v = 0 at the northern limit and v = 1 at
// the southern one. A return of 1 means the point was converted, 0 that it lay outside.
TEST(MercatorTest, SquareCornersAndCentre) {
  double u = 0, v = 0;
  ASSERT_EQ(WorldToMercator(0, 0, &u, &v), 1);
  EXPECT_NEAR(u, 0.5, 1e-9);
  EXPECT_NEAR(v, 0.5, 1e-6);
  double lon = 0, lat = 0;
  ASSERT_EQ(MercatorToWorld(0.5, 0.0, &lon, &lat), 1);
  EXPECT_NEAR(lat, 1.48442, 1e-5);
  EXPECT_EQ(lat, MercatorLatMax());
  ASSERT_EQ(MercatorToWorld(0.5, 1.0, &lon, &lat), 1);
  EXPECT_NEAR(lat, MercatorLatMin(), 1e-12);
  // The 7 is a marker: a refused conversion must leave it in place. Latitude 1.5 lies beyond the
  // limit of about 1.48442, and longitude 3.2 beyond pi.
  u = v = 7;
  EXPECT_EQ(WorldToMercator(0, 1.5, &u, &v), 0);
  EXPECT_EQ(WorldToMercator(3.2, 0, &u, &v), 0);
  EXPECT_EQ(u, 7);
  EXPECT_EQ(MercatorToWorld(1.01, 0.5, &lon, &lat), 0);
  EXPECT_EQ(MercatorToWorld(0.5, -0.01, &lon, &lat), 0);
}

TEST(MercatorTest, TablesClampOutsideTheirRange) {
  CTabulatedFunction square;
  square.Init([](double x) { return x * x; }, 1.0, 3.0, 10);
  // Arguments outside 1 to 3 take the value at the nearer end, so 0 gives 1 and 5 gives 9 instead
  // of an extrapolated square.
  EXPECT_EQ(square.Lookup(0.0), 1.0);
  EXPECT_EQ(square.Lookup(5.0), 9.0);
  EXPECT_NEAR(square.Lookup(2.0), 4.0, 1e-12);
  EXPECT_NEAR(square.Lookup(2.1), 4.41, 0.01);
}

TEST(ProjectionTest, SetViewScalesAndCentres) {
  CMapProjection p;
  p.SetView(120, 160, 7 * kProjectionTestDeg, 46 * kProjectionTestDeg, 10000, 240);
  EXPECT_NEAR(p.GetMetresPerPixel(), 41.6667, 1e-4);
  // The scale is the number of pixels across the whole Mercator square: the earth's circumference,
  // shortened by the cosine of the latitude, over 41.6667 metres per pixel, about 667,000 here.
  EXPECT_NEAR(p.GetXScale(), 40028760 * std::cos(46 * kProjectionTestDeg) / (10000.0 / 240), 1e-3);
  EXPECT_EQ(p.GetXScale(), p.GetYScale());
  int32_t x, y;
  p.WorldToScreen(7 * kProjectionTestDeg, 46 * kProjectionTestDeg, &x, &y);
  EXPECT_EQ(x, 120);
  EXPECT_EQ(y, 160);
  EXPECT_TRUE(p.IsValid());
  EXPECT_EQ(p.GetKind(), 1);
}

TEST(ProjectionTest, InvalidProjectionResults) {
  const struct {
    const char* name;
    double lon, lat, span;
    int width;
  } cases[] = {{"never set up", 0, 0, 0, -1}, {"width 0", 0.1, 0.8, 10000, 0}, {"span 0", 0.1, 0.8, 0, 240},
               {"far latitude", 0.1, 12, 10000, 240}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CMapProjection p;
    // A width of -1 marks the case in which SetView is not called at all. Each case must end in
    // the same fixed results, -10 for pixels and -16384 for coordinates.
    if (c.width >= 0) p.SetView(100, 100, c.lon, c.lat, c.span, c.width);
    int32_t x, y;
    p.WorldToScreen(0.1, 0.8, &x, &y);
    EXPECT_EQ(x, -10);
    EXPECT_EQ(y, -10);
    double lon, lat;
    p.ScreenToWorld(10, 10, &lon, &lat);
    EXPECT_EQ(lon, -16384.0);
    EXPECT_EQ(lat, -16384.0);
  }
}

TEST(ProjectionTest, RoundTrips) {
  CMapProjection north;
  north.SetView(120, 160, 0.12, 0.8, 25000, 240);
  CRotatedProjection rotated;
  rotated.SetView(120, 160, 0.12, 0.8, 25000, 240, 0.7);
  const CProjection* projections[] = {&north, &rotated};
  for (const CProjection* p : projections)
    for (double dx : {-100.0, 0.0, 37.5, 240.0})
      for (double dy : {-50.0, 0.0, 81.0, 320.0}) {
        // The sample pixels include some outside the 240-pixel width, since conversion must not
        // stop at the window's edge. One pixel is about 104 m here.
        double lon, lat, x, y;
        p->ScreenToWorld(dx, dy, &lon, &lat);
        p->WorldToScreenD(lon, lat, &x, &y);
        // Latitudes go through tables: a fraction of a pixel either way.
        EXPECT_NEAR(x, dx, 0.2) << p->GetKind();
        EXPECT_NEAR(y, dy, 0.2) << p->GetKind();
      }
  int32_t x, y;
  rotated.WorldToScreen(0.12, 0.8, &x, &y);
  EXPECT_EQ(x, 120);
  EXPECT_EQ(y, 160);
  // A rotation by 90 degrees turns east into up on the screen.
  CRotatedProjection quarter;
  quarter.SetView(100, 100, 0.12, 0.8, 25000, 240, M_PI / 2);
  // 0.0001 radians east at latitude 0.8 is about 444 m, or 4 pixels, so y should drop to about 96
  // while x stays put.
  quarter.WorldToScreen(0.1201, 0.8, &x, &y);
  EXPECT_NEAR(x, 100, 1);
  EXPECT_LT(y, 100);
}

TEST(ProjectionTest, FarPointsClampToTheInt32Range) {
  // One metre across 240 pixels: the far side of the earth is ~10^9 screens away.
  CMapProjection north;
  north.SetView(120, 160, 0.0, 0.0, 1, 240);
  CRotatedProjection rotated;
  rotated.SetView(120, 160, 0.0, 0.0, 1, 240, 0.0);
  // A pixel is 1/240 m, so 3 radians of longitude come to about 4.6 thousand million pixels, more
  // than an int32_t holds. The result must stop at the limit, not wrap round to the other side.
  const struct {
    double lon, lat;
    int32_t x, y;
  } cases[] = {{3.0, 0.0, INT32_MAX, 160}, {-3.0, 0.0, INT32_MIN, 160}, {0.0, 1.2, 120, INT32_MIN},
               {0.0, -1.2, 120, INT32_MAX}};
  const CProjection* projections[] = {&north, &rotated};
  for (const CProjection* p : projections)
    for (const auto& c : cases) {
      int32_t x = 0, y = 0;
      p->WorldToScreen(c.lon, c.lat, &x, &y);
      EXPECT_EQ(x, c.x) << p->GetKind() << " " << c.lon << " " << c.lat;
      EXPECT_EQ(y, c.y) << p->GetKind() << " " << c.lon << " " << c.lat;
    }
}

TEST(ProjectionTest, OffsetScaleCopyAndClone) {
  CMapProjection p;
  p.SetView(120, 160, 0.12, 0.8, 25000, 240);
  // The anchor moves to 130.4 and 154.4, which reads as 130 and 154 in whole pixels.
  p.Offset(10.4, -5.6);
  EXPECT_EQ(p.GetCentrePoint(), (plat::POINT{130, 154}));
  int32_t x, y;
  p.WorldToScreen(0.12, 0.8, &x, &y);
  EXPECT_EQ(x, 130);
  EXPECT_EQ(y, 154);
  CMapProjection half;
  half.SetView(120, 160, 0.12, 0.8, 25000, 240);
  // Only the scale is taken over, doubled in metres per pixel; the anchor stays at 120 and does
  // not become p's 130.
  half.SetScaleFrom(p, 2.0);
  EXPECT_NEAR(half.GetMetresPerPixel(), p.GetMetresPerPixel() * 2, 1e-9);
  half.WorldToScreen(0.12, 0.8, &x, &y);
  EXPECT_EQ(x, 120);
  // A north-up projection copied into a rotated one maps every point the same.
  CRotatedProjection copy;
  copy.CopyFrom(p);
  for (double lon : {0.11, 0.12, 0.125})
    for (double lat : {0.79, 0.8, 0.805}) {
      int32_t ax, ay, bx, by;
      p.WorldToScreen(lon, lat, &ax, &ay);
      copy.WorldToScreen(lon, lat, &bx, &by);
      EXPECT_EQ(ax, bx);
      EXPECT_EQ(ay, by);
    }
  std::unique_ptr<CProjection> clone(copy.Clone());
  EXPECT_EQ(clone->GetKind(), 2);
  clone->WorldToScreen(0.12, 0.8, &x, &y);
  EXPECT_EQ(x, 130);
}

TEST(ProjectionTest, ZoomToRect) {
  // The box is west, north, east, south in radians. Its width of 0.01 radians is about 63707.75 m,
  // cut to 63707; a smallest span of 100000 replaces that and widens the box to match.
  const struct {
    double smallest, span;
  } cases[] = {{0, 63707}, {100000, 100000}};
  for (const auto& c : cases) {
    CMapProjection p;
    double box[4] = {-0.005, 0.005, 0.005, -0.005};
    p.ZoomToRect(plat::RECT{0, 0, 240, 320}, box, 1.0, c.smallest);
    EXPECT_EQ(p.GetViewSpan(), c.span);
    EXPECT_EQ(p.GetCentrePoint(), (plat::POINT{120, 160}));
    // The box shown is the box asked for, widened to the smallest span (the span is whole metres).
    const double half = 0.005 * c.span / 63707.0;
    EXPECT_NEAR(box[0], -half, 1e-6);
    EXPECT_NEAR(box[2], half, 1e-6);
    // The window is taller than it is wide, so the box written back reaches at least as far north
    // as it does east.
    EXPECT_GE(box[1], half);
    double bounds[4];
    GetWorldBounds(p, bounds, plat::RECT{0, 0, 240, 320});
    EXPECT_NEAR(bounds[0], box[0], 1e-12);
    EXPECT_NEAR(bounds[3], box[3], 1e-12);
  }
}

TEST(ProjectionTest, ScaledProjectorPlacesTilePoints) {
  CMapProjection p;
  p.SetView(120, 160, 0.12, 0.8, 25000, 240);
  CScaledProjector tile(p);
  // The last two arguments are the world point from which tile coordinates count, so tile point 0,
  // 0 must land on the view's anchor pixel.
  tile.Set(1e-6, 0.12, 0.8);
  int32_t x, y;
  tile.Project(0, 0, &x, &y);
  EXPECT_EQ(x, 120);
  EXPECT_EQ(y, 160);
  tile.Project(1000, 0, &x, &y);
  EXPECT_GT(x, 120);
}

}  // namespace
