// The traffic layer drawn for a scene of targets around the glider: each
// symbol's colour at the place its relative report puts it, the ring of a
// target without direction, a stale symbol drawn hollow; and the picture.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <string>

#include "config/mappage/MapPage.h"
#include "core/geo/UnitConverter.h"
#include "flight/traffic/RadarContainer.h"
#include "flight/traffic/RadarEnum.h"
#include "input/fix/GpsFix.h"
#include "platform/ui/gfx/png_file.h"
#include "render/canvas/Canvas.h"
#include "render/projection/Projection.h"
#include "render/traffic/TrafficLayer.h"
#include "tests/render/support/canvas_pixels.h"
#include "tests/support/test_paths.h"

namespace {
constexpr int kSize = 400;
constexpr double kMetresPerPixel = 10.0;
constexpr double kUnset = -16384.0;

struct Target {
  const char* id;
  double north, east, vertical;  // m; east unset: no direction, north is the distance
  int alarm;
  plat::COLORREF colour;
};

// Level 0 above, levels 1..3, below: the colours a pilot reads at a glance.
const Target kScene[] = {
    {"A00001", 1000, 0, 200, 0, traffic_layer::kAboveColour},
    {"A00002", 0, 1000, -150, 2, traffic_layer::kAlarmColours[2]},
    {"A00003", -800, 0, 0, 3, traffic_layer::kAlarmColours[3]},
    {"A00004", 0, -1200, 100, 1, traffic_layer::kAlarmColours[1]},
    {"A00005", -600, -900, -300, 0, traffic_layer::kBelowColour},
};

// A colour as the screen's pixel format holds it.
plat::COLORREF Displayed(const CCanvas& canvas, plat::COLORREF colour) {
  SDL_Surface* s = canvas.GetSurface();
  uint8_t r, g, b;
  SDL_GetRGB(SDL_MapRGB(s->format, colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF), s->format, &r, &g, &b);
  return plat::RGB(r, g, b);
}

STrafficTarget Report(const char* id, double north, double east, double vertical, int alarm) {
  return {L'G', L'N', id, alarm, north, east, vertical, 0.0, kUnset, kUnset, kUnset, 1, false};
}

CGpsFix OwnFix(double seconds) {
  CGpsFix fix;
  fix.quality = 6;
  fix.time = 9000.5 + seconds / 86400.0;
  fix.latitude = 0.8;
  fix.longitude = 0.2;
  fix.navigationAltitude = 1200;
  fix.gpsAltitude = 1250;
  return fix;
}

class TrafficLayer : public ::testing::Test {
 protected:
  void SetUp() override {
    units.SetMetricUnits();
    saved = g_activeUnits;
    g_activeUnits = &units;
    ASSERT_TRUE(canvas.Create(kSize, kSize));
    canvas.FillRect(plat::RECT{0, 0, kSize, kSize}, mvtest::kWhite);
    projection.SetView(kSize / 2, kSize / 2, OwnFix(0).longitude, OwnFix(0).latitude, kMetresPerPixel * kSize, kSize);
    page.kestraSymSize = 1.0;
    page.radarLabelsAlpha = 128;
    // A stale target: reported once, 20 s before the view's fix.
    traffic.UpdateTarget(Report("B00001", 500, -500, 0, 0));
    traffic.UpdateTarget(Report("C00001", 1500, kUnset, 50, 1));  // distance only
    traffic.UpdateTargets(OwnFix(0));
    for (const Target& t : kScene) traffic.UpdateTarget(Report(t.id, t.north, t.east, t.vertical, t.alarm));
    traffic.UpdateTarget(Report("C00001", 1500, kUnset, 50, 1));
    traffic.UpdateTargets(OwnFix(20));
    snapshot.Snapshot(&traffic);
  }
  void TearDown() override { g_activeUnits = saved; }

  void Draw() {
    STrafficView view;
    view.page = &page;
    view.fixTime = OwnFix(20).time;
    view.ownLongitude = OwnFix(0).longitude;
    view.ownLatitude = OwnFix(0).latitude;
    DrawTrafficLayer(canvas, plat::RECT{0, 0, kSize, kSize}, projection, snapshot, view);
  }
  // Where the report alone puts a target, in pixels.
  static plat::POINT At(double north, double east) {
    return {static_cast<int32_t>(kSize / 2 + east / kMetresPerPixel), static_cast<int32_t>(kSize / 2 - north / kMetresPerPixel)};
  }

  CUnitConverter units;
  CUnitConverter* saved = nullptr;
  CCanvas canvas;
  CMapProjection projection;
  CMapPage page;
  CRadarContainer traffic;
  CRadarEnum snapshot;
};

TEST_F(TrafficLayer, EachTargetIsDrawnInItsColourWhereItIsReported) {
  Draw();
  for (const Target& t : kScene) {
    const plat::POINT p = At(t.north, t.east);
    EXPECT_EQ(mvtest::PixelAt(canvas, p.x, p.y), Displayed(canvas, t.colour)) << t.id << " at " << p.x << "," << p.y;
  }
  // The own aircraft's place stays empty.
  EXPECT_EQ(mvtest::PixelAt(canvas, kSize / 2, kSize / 2), mvtest::kWhite);
}

TEST_F(TrafficLayer, ATargetWithoutDirectionIsARingAtItsDistance) {
  Draw();
  // 1500 m at 10 m a pixel: dots every 10 degrees at 150 px.
  for (const plat::POINT p : {At(1500, 0), At(0, 1500), At(-1500, 0), At(0, -1500)})
    EXPECT_EQ(mvtest::PixelAt(canvas, p.x, p.y), traffic_layer::kRingColour) << p.x << "," << p.y;
  // Between two dots (5 degrees off) the ring is open.
  const double a = 5 * 3.141592653589793 / 180;
  const plat::POINT gap = At(1500 * std::cos(a), 1500 * std::sin(a));
  EXPECT_EQ(mvtest::PixelAt(canvas, gap.x, gap.y), mvtest::kWhite);
}

TEST_F(TrafficLayer, ATargetNotHeardForLongerThanItsAgeIsDrawnHollow) {
  Draw();
  const plat::POINT p = At(500, -500);
  EXPECT_EQ(mvtest::PixelAt(canvas, p.x, p.y), mvtest::kWhite);
  int outline = 0;
  for (int dy = -12; dy <= 12; ++dy) outline += mvtest::PixelAt(canvas, p.x, p.y + dy) == Displayed(canvas, traffic_layer::kStaleColour);
  EXPECT_GT(outline, 0);
}

TEST_F(TrafficLayer, TheSceneWithTracksAndLabelsIsWrittenToAPicture) {
  page.showRadarTrack = true;
  page.showRadarLabels = true;
  Draw();
  const plat::POINT p = At(kScene[2].north, kScene[2].east);
  EXPECT_EQ(mvtest::PixelAt(canvas, p.x, p.y), Displayed(canvas, kScene[2].colour));
  const std::string path = mvtest::WriteCanvasPng(canvas, "traffic_layer.png");
  ASSERT_FALSE(path.empty());
  EXPECT_NE(plat::LoadPng(path), nullptr);
}
}  // namespace
