// The weather stations on the map: each station inside the view is a wind
// arrow pointing downwind on the map as turned, with "speed|gust" below it
// in a box of the page's transparency; one outside the view draws nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "config/mappage/MapPage.h"
#include "core/geo/UnitConverter.h"
#include "flight/traffic/WeatherContainer.h"
#include "input/fix/GpsFix.h"
#include "render/canvas/Canvas.h"
#include "render/projection/Projection.h"
#include "render/traffic/WeatherEnum.h"
#include "tests/render/support/canvas_pixels.h"
#include "tests/support/weather_station.h"

namespace {
constexpr int kWeatherLayerTestSize = 200;
constexpr plat::COLORREF kWeatherLayerTestGrey = 0x808080;
constexpr double kWeatherLayerTestUnset = CWeatherInfo::kUnset;
constexpr double kWeatherLayerTestPi = std::numbers::pi;

bool Dark(plat::COLORREF c) { return (c & 0xFF) < 60 && ((c >> 8) & 0xFF) < 60 && ((c >> 16) & 0xFF) < 60; }
bool Lighter(plat::COLORREF c) { return (c & 0xFF) > 0x90 && ((c >> 8) & 0xFF) > 0x90 && ((c >> 16) & 0xFF) > 0x90; }

int Count(const CCanvas& canvas, plat::POINT centre, int r, bool (*kind)(plat::COLORREF)) {
  int n = 0;
  for (int y = centre.y - r; y <= centre.y + r; ++y)
    for (int x = centre.x - r; x <= centre.x + r; ++x)
      if (x >= 0 && y >= 0 && x < kWeatherLayerTestSize && y < kWeatherLayerTestSize) n += kind(mvtest::PixelAt(canvas, x, y));
  return n;
}

TEST(WeatherLabel, SpeedAndGustInTheWindUnitWithTheirLowerBounds) {
  CUnitConverter units;
  units.SetMetricUnits();  // wind in km/h
  CUnitConverter* saved = g_activeUnits;
  g_activeUnits = &units;
  const struct {
    double speed, gust;
    bool speedAtLeast, gustAtLeast;
    const wchar_t* label;
  } cases[] = {
      {5, 8, false, false, L"18|29"},      // 18 km/h, 28.8 km/h
      {5, 8, true, true, L">18|>29"},      // reported as lower bounds
      {10, kWeatherLayerTestUnset, false, true, L"36|---"},  // no gust reported
      {kWeatherLayerTestUnset, kWeatherLayerTestUnset, false, false, L"---|---"},
  };
  for (const auto& c : cases) {
    CWeatherInfo station;
    station.windSpeed = c.speed;
    station.gust = c.gust;
    station.speedAtLeast = c.speedAtLeast;
    station.gustAtLeast = c.gustAtLeast;
    EXPECT_EQ(weather_layer::Label(station), c.label);
    station.Unlock(ITF_LOCK_EXCLUSIVE);
  }
  g_activeUnits = saved;
}

class WeatherLayer : public ::testing::Test {
 protected:
  static constexpr double kLon = 0.2, kLat = 0.8;
  void SetUp() override {
    units.SetMetricUnits();
    saved = g_activeUnits;
    g_activeUnits = &units;
    ASSERT_TRUE(canvas.Create(kWeatherLayerTestSize, kWeatherLayerTestSize));
    canvas.FillRect(plat::RECT{0, 0, kWeatherLayerTestSize, kWeatherLayerTestSize}, kWeatherLayerTestGrey);
    page.radarLabelsAlpha = 128;
    CGpsFix fix;
    fix.time = 9000.5;
    stations.Update(fix);
  }
  void TearDown() override { g_activeUnits = saved; }
  void Turn(double angle) { projection.SetView(kWeatherLayerTestSize / 2, kWeatherLayerTestSize / 2, kLon, kLat, 2000, kWeatherLayerTestSize, angle); }
  // A station at a pixel of the current view, the wind from the north at 5 m/s, gusts 8.
  void AddAt(const wchar_t* id, int x, int y) {
    double lon = 0, lat = 0;
    int32_t px = 0, py = 0;
    mvtest::WorldAtPixel(projection, x, y, lon, lat);
    projection.WorldToScreen(lon, lat, &px, &py);
    ASSERT_EQ(px, x);
    ASSERT_EQ(py, y);
    ASSERT_TRUE(mvtest::PutStation(stations, id, lon, lat));
  }
  void Draw() {
    CWeatherEnum snapshot(&stations);
    snapshot.PrepareDraw(&page);
    snapshot.Draw(canvas, plat::RECT{0, 0, kWeatherLayerTestSize, kWeatherLayerTestSize}, projection);
  }
  CUnitConverter units;
  CUnitConverter* saved = nullptr;
  CCanvas canvas;
  CRotatedProjection projection;
  CMapPage page;
  CWeatherContainer stations;
};

// On a map turned a quarter (the projection says which way south lies), the
// arrow's head lies downwind of the station; the label's box sits below.
TEST_F(WeatherLayer, TheArrowPointsDownwindOnTheTurnedMapAndTheLabelSitsBelow) {
  for (double angle : {0.0, kWeatherLayerTestPi / 2}) {
    canvas.FillRect(plat::RECT{0, 0, kWeatherLayerTestSize, kWeatherLayerTestSize}, kWeatherLayerTestGrey);
    Turn(angle);
    stations.RemoveAll();
    AddAt(L"LOWG", kWeatherLayerTestSize / 2, kWeatherLayerTestSize / 2);
    Draw();
    double sx = 0, sy = 0;
    projection.WorldToScreenD(kLon, kLat - 1e-5, &sx, &sy);  // a little south of the station
    const double dx = sx - kWeatherLayerTestSize / 2, dy = sy - kWeatherLayerTestSize / 2, length = std::hypot(dx, dy);
    const int half = CWeatherEnum::kArrowSize / 2 - 2;
    const plat::POINT head{static_cast<int>(std::lround(kWeatherLayerTestSize / 2 + half * dx / length)),
                           static_cast<int>(std::lround(kWeatherLayerTestSize / 2 + half * dy / length))};
    const plat::POINT tail{kWeatherLayerTestSize - head.x, kWeatherLayerTestSize - head.y};
    EXPECT_TRUE(Dark(mvtest::PixelAt(canvas, kWeatherLayerTestSize / 2, kWeatherLayerTestSize / 2))) << angle;
    EXPECT_GT(Count(canvas, head, 4, Dark), Count(canvas, tail, 4, Dark) + 4) << "head downwind, map turned " << angle;
  }
  // Below the arrow (the map turned, the arrow across): the label box, lighter than the map.
  const plat::POINT label{kWeatherLayerTestSize / 2, kWeatherLayerTestSize / 2 + CWeatherEnum::kArrowSize / 2 + 6};
  EXPECT_GT(Count(canvas, label, 3, Lighter), 10);
  EXPECT_EQ(Count(canvas, {kWeatherLayerTestSize / 2, kWeatherLayerTestSize / 2 - CWeatherEnum::kArrowSize / 2 - 6}, 3, Lighter), 0);
}

TEST_F(WeatherLayer, TheLabelBoxTakesThePagesTransparency) {
  Turn(kWeatherLayerTestPi / 2);
  AddAt(L"LOWG", kWeatherLayerTestSize / 2, kWeatherLayerTestSize / 2);
  plat::COLORREF brightest[2] = {0, 0};
  const int alphas[2] = {60, 220};
  for (int k = 0; k < 2; ++k) {
    canvas.FillRect(plat::RECT{0, 0, kWeatherLayerTestSize, kWeatherLayerTestSize}, kWeatherLayerTestGrey);
    page.radarLabelsAlpha = static_cast<uint8_t>(alphas[k]);
    Draw();
    for (int x = kWeatherLayerTestSize / 2 - 20; x <= kWeatherLayerTestSize / 2 + 20; ++x)
      brightest[k] = std::max(brightest[k], mvtest::PixelAt(canvas, x, kWeatherLayerTestSize / 2 + CWeatherEnum::kArrowSize / 2 + 3) & 0xFF);
  }
  EXPECT_NE(brightest[0], brightest[1]);
  EXPECT_GT(std::max(brightest[0], brightest[1]), 0x80u);
}

// A station on the view's edge or just beyond it would hang its arrow and
// label into the view: it is not drawn at all.
TEST_F(WeatherLayer, AStationOnOrBeyondTheViewsEdgeIsNotDrawn) {
  Turn(0);
  AddAt(L"EDGE", kWeatherLayerTestSize / 2, 0);
  AddAt(L"NORTH", kWeatherLayerTestSize / 2, -5);
  AddAt(L"WEST", -3, kWeatherLayerTestSize / 2);
  CCanvas untouched;
  ASSERT_TRUE(untouched.Create(kWeatherLayerTestSize, kWeatherLayerTestSize));
  untouched.FillRect(plat::RECT{0, 0, kWeatherLayerTestSize, kWeatherLayerTestSize}, kWeatherLayerTestGrey);
  Draw();
  EXPECT_TRUE(mvtest::SamePixels(canvas, untouched));
  AddAt(L"IN", kWeatherLayerTestSize / 2, 20);  // the same stations with one inside: the test sees a drawing
  Draw();
  EXPECT_FALSE(mvtest::SamePixels(canvas, untouched));
}
}  // namespace
