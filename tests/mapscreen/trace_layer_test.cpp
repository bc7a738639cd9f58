// The flight trace on the map: the colour of a point in each colour mode from
// the ramp's hues (red 0, yellow 1/6, green 1/3, cyan 1/2, blue 2/3), and a
// drawn trace whose climbing part is red, sinking part blue, engine run in
// its own pen, with nothing outside the view and nothing before the page's
// trace length.
#include <gtest/gtest.h>

#include <cmath>

#include "config/mappage/MapPage.h"
#include "core/geo/Geodesy.h"
#include "flight/trace/FlightTrace.h"
#include "flight/trace/TracePoint.h"
#include "input/fix/GpsFix.h"
#include "mapscreen/view/ThermalLayer.h"
#include "mapscreen/view/TraceLayer.h"
#include "flight/stats/ThermalList.h"
#include "polar/GliderPolar.h"
#include "render/canvas/Canvas.h"
#include "render/projection/Projection.h"
#include "tests/mapscreen/support/screen_fixture.h"
#include "tests/render/support/canvas_pixels.h"

namespace {

constexpr int kTraceLayerSide = 240;
constexpr plat::COLORREF kTraceLayerWhite = 0xFFFFFF;
constexpr double kTraceLayerDay = 46000.0;

TracePoint Point(int16_t vario, float altitude, int16_t speed) {
  TracePoint p;
  p.vario = vario;
  p.navigationAltitude = altitude;
  p.groundSpeed = speed;
  return p;
}

TEST(TraceColour, EachModeMapsItsValueOntoTheRamp) {
  const TracePoint minimum = Point(-300, 500, 1000), maximum = Point(400, 2500, 4000);
  const struct {
    int32_t mode;
    TracePoint point;
    bool coloured;
    uint32_t colour;  // red in the low byte
  } cases[] = {
      {2, Point(500, 0, 0), true, 0x0000FF},    // +5 m/s: red
      {2, Point(1, 0, 0), true, 0x00FFFF},      // just climbing: yellow
      {2, Point(0, 0, 0), true, 0xFFFF00},      // level counts as sink: cyan
      {2, Point(-500, 0, 0), true, 0xFF0000},   // -5 m/s: blue
      {2, Point(900, 0, 0), true, 0x0000FF},    // beyond the scale: still red
      {3, Point(0, 500, 0), true, 0x0000FF},    // lowest: red
      {3, Point(0, 2500, 0), true, 0xFF0000},   // highest: blue
      {3, Point(0, 1500, 0), true, 0x00FF00},   // half way: green
      {4, Point(0, 0, 1000), true, 0xFF0000},   // slowest: blue
      {4, Point(0, 0, 4000), true, 0x0000FF},   // fastest: red
      {2, Point(trace::kUnset16, 0, 0), false, 0},
      {0, Point(100, 1000, 2000), false, 0},    // the page's own pen
  };
  for (const auto& c : cases) {
    uint32_t colour = 0x123456;
    EXPECT_EQ(TraceColour(c.mode, c.point, minimum, maximum, colour), c.coloured) << c.mode;
    if (c.coloured) EXPECT_TRUE(mvtest::NearColour(colour, c.colour)) << c.mode << " " << std::hex << colour;
  }
}

class TraceLayer : public mvtest::ScreenItemsTest {
 protected:
  void SetUp() override {
    ScreenItemsTest::SetUp();
    ASSERT_TRUE(canvas.Create(kTraceLayerSide, kTraceLayerSide));
    canvas.FillRect(plat::RECT{0, 0, kTraceLayerSide, kTraceLayerSide}, kTraceLayerWhite);
    projection.SetView(kTraceLayerSide / 2, kTraceLayerSide / 2, 10.0 * geo::kDegToRad, 47.0 * geo::kDegToRad, 20000, kTraceLayerSide);
    trace.Reset(1000);
    page.fltColorKind = 2;
    page.flightPens[kFltColor].SetPenColor(0x000000);
    page.flightPens[kFltColor].SetPenWidth(3);
    page.flightPens[kEnlColor].SetPenColor(0x00FF00);
    page.flightPens[kEnlColor].SetPenWidth(3);
    GetWorldBounds(projection, draw.viewBox, plat::RECT{0, 0, kTraceLayerSide, kTraceLayerSide});
  }
  // West to east along 47 N, a fix every 100 m from x km to y km east of the centre.
  void Fly(double fromKm, double toKm, double vario, uint16_t flags = fix::kFlying) {
    for (double km = fromKm; km <= toKm + 1e-9; km += 0.1) {
      CGpsFix fix;
      fix.quality = fix::k3D;
      fix.time = kTraceLayerDay + (m_seconds += 4) / 86400.0;
      fix.latitude = 47.0 * geo::kDegToRad;
      fix.longitude = (10.0 + km / (111.195 * std::cos(47.0 * geo::kDegToRad))) * geo::kDegToRad;
      fix.vario = vario;
      fix.navigationAltitude = fix.gpsAltitude = 1000;
      fix.groundSpeed = 25;
      fix.flags = flags;
      trace.AddFix(fix, false, false);
    }
  }
  plat::COLORREF At(double km) {
    int32_t x = 0, y = 0;
    projection.WorldToScreen((10.0 + km / (111.195 * std::cos(47.0 * geo::kDegToRad))) * geo::kDegToRad,
                             47.0 * geo::kDegToRad, &x, &y);
    return mvtest::PixelAt(canvas, x, y);
  }

  CCanvas canvas;
  CMapProjection projection;
  CFlightTrace trace;
  CMapPage page;
  STraceDraw draw;
  int m_seconds = 0;
};

TEST_F(TraceLayer, ClimbIsRedSinkBlueTheEngineInItsPenAndTheViewCuts) {
  Fly(-30, -4, 4.9);   // from far beyond the view's west edge, climbing
  Fly(-3.9, -1, -4.9);  // sinking
  Fly(-0.9, 3, 0, fix::kFlying | fix::kEngineRunning);  // under power
  DrawFlightTrace(canvas, projection, page, trace, draw);
  EXPECT_TRUE(mvtest::NearColour(At(-7), 0x0000FF)) << std::hex << At(-7);
  EXPECT_TRUE(mvtest::NearColour(At(-2.5), 0xFF0000)) << std::hex << At(-2.5);
  EXPECT_TRUE(mvtest::NearColour(At(1.5), 0x00FF00)) << std::hex << At(1.5);
  EXPECT_EQ(At(6), kTraceLayerWhite) << "not flown there";
  // The drawing marks its own copy: the trace (and what its recovery file
  // keeps) carries the fixes' flags alone.
  for (const TracePoint& p : trace.CopyPoints(0, trace.GetCount() - 1))
    ASSERT_EQ(p.flags & trace::kKeptMark, 0) << "a drawing mark in the trace";
}

TEST_F(TraceLayer, NothingBeforeTheTraceLengthAndNothingOfAnEmptyView) {
  Fly(-8, -4, 2.0);
  const double split = kTraceLayerDay + (m_seconds + 2) / 86400.0;
  Fly(-3.9, 0, 2.0);
  draw.fromTime = split;
  DrawFlightTrace(canvas, projection, page, trace, draw);
  EXPECT_EQ(At(-6), kTraceLayerWhite) << "older than the trace length";
  EXPECT_NE(At(-2), kTraceLayerWhite);

  canvas.FillRect(plat::RECT{0, 0, kTraceLayerSide, kTraceLayerSide}, kTraceLayerWhite);
  draw.fromTime = -16384.0;
  // A view far away: no point inside, nothing drawn.
  draw.viewBox[0] = 20 * geo::kDegToRad;
  draw.viewBox[2] = 21 * geo::kDegToRad;
  DrawFlightTrace(canvas, projection, page, trace, draw);
  int drawn = 0;
  for (int y = 0; y < kTraceLayerSide; y += 2)
    for (int x = 0; x < kTraceLayerSide; x += 2) drawn += mvtest::PixelAt(canvas, x, y) != kTraceLayerWhite;
  EXPECT_EQ(drawn, 0);
}

// The newest ten thermals in the view, each in the polar's colour of its
// climb: one climbed at 3 m/s, one with no climb (grey); neither the
// eleventh newest nor one outside the view is drawn.
TEST_F(TraceLayer, TheNewestTenThermalsInTheViewInTheirClimbColour) {
  CThermalList thermals;
  CGliderPolar polar;
  polar.mc = 2.0;
  const auto circle = [&](double km, double climb, double seconds) {
    CGpsFix fix;
    fix.quality = fix::k3D;
    fix.latitude = 47.0 * geo::kDegToRad;
    fix.longitude = (10.0 + km / (111.195 * std::cos(47.0 * geo::kDegToRad))) * geo::kDegToRad;
    fix.energyAltitude = 1000;
    fix.time = kTraceLayerDay + (m_seconds += 600) / 86400.0;
    thermals.OnCirclingStart(fix);
    fix.energyAltitude = 1000 + climb * seconds;
    fix.time += seconds / 86400.0;
    thermals.Update(fix, false);
    thermals.OnCirclingEnd(fix);
  };
  circle(-6, 3.0, 100);  // the eleventh newest
  for (int i = 0; i < 7; ++i) circle(-4, 3.0, 100);
  circle(60, 3.0, 100);  // far outside the view
  circle(-2, 3.0, 100);
  circle(2, 0.0, 100);
  ASSERT_EQ(thermals.GetCount(), 11);
  EXPECT_EQ(thermals.Draw(canvas, draw.viewBox, projection), 0) << "no painter handed over yet";
  EXPECT_EQ(At(-2), kTraceLayerWhite);
  static const CGliderPolar* s_polar;
  s_polar = &polar;
  SetThermalPainterFactory([]() -> std::unique_ptr<IThermalPainter> {
    return std::make_unique<CThermalMarkPainter>(*s_polar);
  });
  const int marked = thermals.Draw(canvas, draw.viewBox, projection);
  SetThermalPainterFactory(nullptr);
  EXPECT_EQ(marked, 9);
  EXPECT_TRUE(mvtest::NearColour(At(-2), polar.GetClimbColour(3.0))) << std::hex << At(-2);
  EXPECT_TRUE(mvtest::NearColour(At(2), polar.GetClimbColour(0.0))) << std::hex << At(2);
  EXPECT_EQ(At(-6), kTraceLayerWhite) << "only the newest ten";
  EXPECT_NE(polar.GetClimbColour(3.0), polar.GetClimbColour(0.0));
}

// The thermal view's tail: from a minute before the thermal began, the
// current climb is drawn wider and always in the climb colours, whatever
// the page's own trace colour.
TEST_F(TraceLayer, TheCurrentClimbIsAWideTailInClimbColours) {
  page.fltColorKind = 0;  // the page's black trace pen
  Fly(-8, -3, -1.0);
  const double climbStart = kTraceLayerDay + (m_seconds + 60 + 4) / 86400.0;  // 1 min later: 1.5 km further
  Fly(-2.9, 3, 4.9);
  draw.tail = true;
  draw.tailStart = climbStart;
  DrawFlightTrace(canvas, projection, page, trace, draw);
  const auto below = [&](double km, int pixels) {
    int32_t x = 0, y = 0;
    projection.WorldToScreen((10.0 + km / (111.195 * std::cos(47.0 * geo::kDegToRad))) * geo::kDegToRad,
                             47.0 * geo::kDegToRad, &x, &y);
    return mvtest::PixelAt(canvas, x, y + pixels);
  };
  EXPECT_TRUE(mvtest::NearColour(At(-6), 0x000000)) << "the page's pen " << std::hex << At(-6);
  EXPECT_EQ(below(-6, 2), kTraceLayerWhite) << "the page's width";
  EXPECT_TRUE(mvtest::NearColour(At(1), 0x0000FF)) << "climbing red " << std::hex << At(1);
  EXPECT_TRUE(mvtest::NearColour(below(1, 2), 0x0000FF)) << "twice as wide " << std::hex << below(1, 2);
}

}  // namespace
