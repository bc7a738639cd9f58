#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "config/mappage/MapPage.h"
#include "input/fix/GpsFix.h"
#include "mapscreen/items/side/SideScale.h"
#include "mapscreen/items/side/SideSym.h"
#include "mapscreen/items/side/SideViewAirspaces.h"
#include "platform/os/thread/sync.h"
#include "render/canvas/Canvas.h"
#include "terrain/Terrain.h"
#include "tests/mapscreen/support/symbol_fixture.h"
#include "tests/support/temp_device_root.h"
#include "tools/vtmgen/VtmWriter.h"
#include "core/geo/Geodesy.h"
#include "waypoints/target/TargetData.h"
#include "waypoints/taskpoint/TaskRunPoint.h"
#include "waypoints/tasks/ActiveTask.h"

namespace {

TEST(SideScale, HorizontalScaleShowsAtMostFiftyKilometresOrTheTarget) {
  struct Case {
    double map, target;
    int w;
    double expected;
  } cases[] = {
      {100, 12000, 240, 100},                 // 19 km across: the map's scale
      {500, 12000, 240, 50000.0 / 190},       // 95 km would show: 50 km in 190 px
      {500, 80000, 240, 80000.0 / 190},       // a farther target widens it
      {500, side::kUnset, 240, 500},          // no target: the map's own width
      {100, side::kUnset, 480, 100},
  };
  for (const Case& c : cases) EXPECT_NEAR(side::HorizontalScale(c.map, c.target, c.w), c.expected, 1e-9) << c.map;
}

TEST(SideScale, VerticalRangeRoundsToWholeThousands) {
  struct Case {
    double altitude;
    std::vector<int> samples;
    int low, top;
  } cases[] = {
      {1350, {800, 500}, 0, 2000},           // max(1350, 800, 2350) = 2350 -> 2000
      {1600, {800}, 0, 3000},                // 2600 -> 3000
      {500, {2800, -16384}, 0, 3000},        // the highest sample, an unset one skipped
      {200, {-50, 100}, -50, 1000},          // below sea level: low follows
      {-16384, {-16384}, 0, 1000},           // nothing known: a picture still
  };
  for (const Case& c : cases) {
    const side::SVertical v = side::VerticalRange(c.altitude, c.samples);
    EXPECT_EQ(v.low, c.low) << c.altitude;
    EXPECT_EQ(v.top, c.top) << c.altitude;
  }
}

TEST(SideScale, NiceStepGoesOneTwoFive) {
  // metres, at least 50 pixels
  EXPECT_DOUBLE_EQ(side::NiceStep(50, 0.01, 1.0), 1.0);
  EXPECT_DOUBLE_EQ(side::NiceStep(50, 0.03, 1.0), 2.0);
  EXPECT_DOUBLE_EQ(side::NiceStep(50, 0.05, 1.0), 5.0);
  EXPECT_DOUBLE_EQ(side::NiceStep(50, 22.2, 1.0), 2000.0);
  EXPECT_DOUBLE_EQ(side::NiceStep(50, 100, 0.001), 5000.0);  // kilometres: 5 km
  EXPECT_NEAR(side::NiceStep(50, 22.2, 3.2808399), 5000 / 3.2808399, 1e-6);  // 3642 ft asked: 5000 ft
}

// Two airspaces the line cuts: one between two altitudes, one whose ceiling
// is given above the ground.
class FakeAirspaces : public ISideViewAirspaces {
 public:
  void CutLine(double, double, double, double, const CMapPage&, std::vector<SSideSpan>& spans) override {
    ++calls;
    spans = {{7, 1600, 1000, 0.5f, 0.75f, L"", true}, {9, 100800, 1000, 0.1f, 0.3f, L"", true}};
  }
  int calls = 0;
};

constexpr plat::COLORREF kRestricted = 0x00C000;
constexpr plat::COLORREF kDanger = 0xC00000;
constexpr plat::COLORREF kTargetPen = 0x0000C0;

// A side view 240 x 80 (portrait 240 x 320) over level ground at 800 m, the
// aircraft at 1350 m flying east at 100 m a pixel.
class SideView : public mvtest::TempDeviceRoot {
 protected:
  void SetUp() override {
    TempDeviceRoot::SetUp();
    VtmGrid grid;
    grid.tilesX = grid.tilesY = 2;
    grid.tileWidth = grid.tileHeight = 0.01;
    grid.samplesPerTile = 20;
    grid.elevation = [](int, int) { return int16_t{800}; };
    ASSERT_TRUE(WriteVtm(grid, Host("level.vtm")));
    ASSERT_TRUE(GetTerrain().Open(L"\\level.vtm", nullptr));
    m_page.SetMapPaintDefaults();
    for (int c : {7, 9}) {
      m_page.airspaceStyles[c].pen.SetBrushColor(c == 7 ? kRestricted : kDanger);
      m_page.airspaceStyles[c].pen.SetPenColor(c == 7 ? kRestricted : kDanger);
      m_page.airspaceStyles[c].pen.SetFillAlpha(0);
    }
    m_page.flightPens[kTargetColor].SetPenColor(kTargetPen);
    SetSideViewAirspaces(&m_airspaces);
    m_side.Layout(nullptr, &m_page, 240, 320);
    m_side.SetScale(100);
    m_fix.longitude = 0.004;
    m_fix.latitude = 0.01;
    m_fix.gpsAltitude = m_fix.navigationAltitude = 1350;
    m_fix.track = M_PI / 2;
  }
  void TearDown() override {
    SetSideViewAirspaces(nullptr);
    GetTerrain().Close();
    TempDeviceRoot::TearDown();
  }
  plat::COLORREF At(int x, int y) const { return mvtest::PixelAt(*m_side.GetPicture(), x, y); }

  CMapPage m_page;
  FakeAirspaces m_airspaces;
  CSideSym m_side;
  CGpsFix m_fix;
};

TEST_F(SideView, TerrainAirspacesTargetAndAircraftWhereTheScalesPutThem) {
  CTargetDataBase target;
  target.distance = 12000;
  target.bearing = M_PI / 2;
  target.elevation = 300;
  target.arrivalHeight = 500;
  target.arrivalHeightBestGlide = 700;
  target.name = L"TGT";
  m_side.Update(&m_fix, nullptr, &target, 0);
  ASSERT_NE(m_side.GetPicture(), nullptr);
  ASSERT_EQ(m_side.rect.right - m_side.rect.left, 240);
  ASSERT_EQ(m_side.rect.bottom - m_side.rect.top, 80);
  mvtest::WriteCanvasPng(*m_side.GetPicture(), "side_view.png");
  // 0 .. 2000 m in 80 pixels: 0.04 pixel a metre; the ground at y = 80 - 32 = 48.
  const plat::COLORREF ground = m_side.terrainStyle.GetBrushColor();
  for (int x : {40, 100, 200}) {
    EXPECT_TRUE(mvtest::NearColour(At(x, 52), ground)) << x;
    EXPECT_FALSE(mvtest::NearColour(At(x, 44), ground)) << x;
  }
  // Restricted 1000 - 1600 m over 0.5 - 0.75 of the line: x 120 - 180, y 16 - 40.
  EXPECT_TRUE(mvtest::NearColour(At(150, 28), kRestricted));
  EXPECT_FALSE(mvtest::NearColour(At(150, 12), kRestricted));
  EXPECT_FALSE(mvtest::NearColour(At(100, 28), kRestricted));
  // Danger from 1000 m to 800 m above the ground (y 48 - 32 = 16) over x 24 - 72.
  EXPECT_TRUE(mvtest::NearColour(At(50, 20), kDanger));
  EXPECT_FALSE(mvtest::NearColour(At(50, 12), kDanger));
  // The target 12 km ahead: x = 25 + 120, its mark 300 m up (y 68) down to the bottom.
  EXPECT_TRUE(mvtest::NearColour(At(145, 74), kTargetPen));
  EXPECT_FALSE(mvtest::NearColour(At(145, 60), kTargetPen));
  // The aircraft at 1350 m: y = 80 - 54 = 26, a white circle at x 25.
  EXPECT_TRUE(mvtest::NearColour(At(25, 26), mvtest::kWhite));
  EXPECT_EQ(m_airspaces.calls, 1);
}

TEST_F(SideView, RendersAtMostOnceInTheRenderPeriod) {
  plat::FreezeTicks(true);
  plat::SetTickOffset(0);
  m_side.Update(&m_fix, nullptr, nullptr, 0);
  plat::SetTickOffset(900);
  m_side.Update(&m_fix, nullptr, nullptr, 0);  // 900 ms later: the same picture
  EXPECT_EQ(m_airspaces.calls, 1);
  plat::SetTickOffset(1900);
  m_side.Update(&m_fix, nullptr, nullptr, 0);
  EXPECT_EQ(m_airspaces.calls, 2);
  plat::SetTickOffset(0);
  plat::FreezeTicks(false);
}

TEST_F(SideView, WithoutACourseOnlyTheBackgroundIsDrawn) {
  m_fix.track = side::kUnset;
  m_side.Update(&m_fix, nullptr, nullptr, 0);
  ASSERT_NE(m_side.GetPicture(), nullptr);
  EXPECT_EQ(m_airspaces.calls, 0);
  EXPECT_EQ(mvtest::CountColour(*m_side.GetPicture(), plat::RECT{0, 0, 240, 80}, m_side.terrainStyle.GetBrushColor()), 0);
}

// The task point flown to: a cylinder of 3 km, 10 km ahead on the course.
class SideViewZone : public SideView {
 protected:
  static constexpr plat::COLORREF kZone = 0x808000;
  void Fly(int speedStyle, double essCone) {
    m_page.taskPens[kOzFill].SetBrushColor(kZone);
    m_page.taskPens[kOzFill].SetPenColor(kZone);
    m_page.taskPens[kOzFill].SetFillAlpha(0);
    double lon = 0, lat = 0;
    Destination(lon, lat, m_fix.longitude, m_fix.latitude, 10000, M_PI / 2);
    CActiveTask& task = GetActiveTask();
    task.Clear();
    task.options.essCone = essCone;
    CTaskRunPoint* point = CTaskRunPoint::Alloc();
    point->name = L"TP";
    point->longitude = point->zone.longitude = lon;
    point->latitude = point->zone.latitude = lat;
    point->elevation = 800;
    point->zone.style = kOzFixed;
    point->zone.speedStyle = speedStyle;
    point->zone.r1 = point->zone.radiusInUse = 3000;
    point->zone.ResetComputed();
    task.AddPoint(point);
    point->Release();
    task.currentPoint = 0;
    CTargetDataBase target;
    double distance = 0, bearing = 0;
    DistanceBearing(distance, bearing, m_fix.longitude, m_fix.latitude, lon, lat);
    target.kind = kTargetTaskPoint;
    target.distance = distance;
    target.bearing = bearing;
    target.elevation = 800;
    target.name = L"TP";
    m_side.Update(&m_fix, nullptr, &target, 0);
    task.Clear();
    task.options.essCone = -16384.0;
  }
  bool Zone(int x, int y) const { return mvtest::NearColour(At(x, y), kZone); }
};

// Cut where the line meets it: x 25 + 70 to 25 + 130 at 100 m a pixel, up to the top.
TEST_F(SideViewZone, TheZoneAheadIsCutWhereTheCourseCrossesIt) {
  Fly(3, 0);
  mvtest::WriteCanvasPng(*m_side.GetPicture(), "side_view_zone.png");
  EXPECT_TRUE(Zone(100, 30));
  EXPECT_TRUE(Zone(150, 30));
  EXPECT_FALSE(Zone(90, 30));
  EXPECT_FALSE(Zone(160, 30));
  EXPECT_TRUE(Zone(125, 2));
}

// A finish cone of 1:5 over the last point at 800 m: from x 95 - 155 at the
// point's height (y 48) widening by (2000 - 800) * 5 / 100 = 60 pixels to the top.
TEST_F(SideViewZone, AFinishConeWidensUpwards) {
  Fly(2, 5);
  mvtest::WriteCanvasPng(*m_side.GetPicture(), "side_view_cone.png");
  EXPECT_TRUE(Zone(40, 2));
  EXPECT_TRUE(Zone(210, 2));
  EXPECT_FALSE(Zone(30, 2));
  EXPECT_TRUE(Zone(90, 40));
  EXPECT_FALSE(Zone(80, 40));
}

}  // namespace
