// The traffic layer draws its targets as the outlines of their aircraft
// types once the map screen gives them, in the layer's alarm and height fills.
#include <gtest/gtest.h>

#include "flight/traffic/RadarContainer.h"
#include "flight/traffic/RadarEnum.h"
#include "mapscreen/symbols/TrafficSymbols.h"
#include "render/projection/Projection.h"
#include "render/traffic/TrafficLayer.h"
#include "tests/mapscreen/support/own_fix.h"
#include "tests/mapscreen/support/symbol_checks.h"

using namespace mvtest;

namespace {

constexpr double kTrafficSymbolsUnset = -16384.0;
constexpr int kSize = 200;  // 10 m a pixel

class TrafficSymbolsTest : public SymbolsTest {
 protected:
  void SetUp() override {
    SymbolsTest::SetUp();
    // A glider in alarm 500 m north, flying north; a paraglider 500 m east.
    traffic.UpdateTarget({L'G', L'N', "A00001", 3, 500, 0, 0, 0.0, kTrafficSymbolsUnset, kTrafficSymbolsUnset, kTrafficSymbolsUnset, 1, false});
    traffic.UpdateTarget({L'G', L'N', "A00002", 0, 0, 500, -200, 0.0, kTrafficSymbolsUnset, kTrafficSymbolsUnset, kTrafficSymbolsUnset, 7, false});
    traffic.UpdateTargets(SymbolsOwnFix());
    snapshot.Snapshot(&traffic);
    projection.SetView(kSize / 2, kSize / 2, SymbolsOwnFix().longitude, SymbolsOwnFix().latitude, 10.0 * kSize, kSize);
  }
  void TearDown() override {
    SetTrafficSymbolSource(nullptr);
    SymbolsTest::TearDown();
  }
  void Draw() {
    Fresh(kSize, kSize);
    STrafficView view;
    view.page = &Page();
    view.fixTime = SymbolsOwnFix().time;
    view.ownLongitude = SymbolsOwnFix().longitude;
    view.ownLatitude = SymbolsOwnFix().latitude;
    DrawTrafficLayer(canvas, {0, 0, kSize, kSize}, projection, snapshot, view);
  }
  CRadarContainer traffic;
  CRadarEnum snapshot;
  CMapProjection projection;
};

TEST_F(TrafficSymbolsTest, TargetsTakeTheOutlineOfTheirTypeInTheLayersFill) {
  const plat::COLORREF red = traffic_layer::kAlarmColours[3];
  const plat::POINT glider{100, 50};
  Draw();  // the layer's own arrows: narrow at the middle
  EXPECT_FALSE(NearColour(PixelAt(canvas, glider.x + 8, glider.y), red));
  SetTrafficSymbolSource(MapTrafficSymbols());
  Draw();
  // The glider's wings reach out sideways from its middle, in the alarm's red.
  EXPECT_TRUE(NearColour(PixelAt(canvas, glider.x + 8, glider.y), red));
  EXPECT_TRUE(NearColour(PixelAt(canvas, glider.x - 8, glider.y), red));
  // The paraglider below in the layer's green, its canopy above its middle.
  EXPECT_GT(CountColour(canvas, {140, 86, 161, 92}, traffic_layer::kBelowColour), 10);
}

}  // namespace
