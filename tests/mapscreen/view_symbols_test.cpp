// The map view draws the page's symbols from the factory the program
// registers: a fix with a wind turns the wind arrow, a target gives the
// final glide its chevrons, and the aircraft sits where the map puts it.
#include <gtest/gtest.h>

#include <numbers>

#include "mapscreen/symbols/DirectionSyms.h"
#include "mapscreen/symbols/FinalGlideSym.h"
#include "mapscreen/symbols/WindSym.h"
#include "tests/mapscreen/support/symbol_checks.h"
#include "tests/mapscreen/support/view_fixture.h"

using namespace mvtest;

namespace {

constexpr double kViewSymbolsNoon = 46000.5;

TEST_F(MapViewTest, TheViewUpdatesAndDrawsTheOutlineSymbolsOfThePage) {
  Open(240, 320);
  auto* wind = Item<CWindSym>(13);
  auto* glide = Item<CFinalGlideSym>(14);
  auto* plane = Item<CAirplaneSym>(10);
  ASSERT_TRUE(wind && glide && plane);
  wind->visible = glide->visible = plane->visible = 1;
  CTargetDataBase& target = view->GetTarget();
  target.longitude = 10.3 * std::numbers::pi / 180;
  target.latitude = 47.0 * std::numbers::pi / 180;
  target.elevation = 400;
  CGpsFix fix = FlyingFix(10.0, 47.0, kViewSymbolsNoon, std::numbers::pi / 2);
  fix.windDirection = 0;  // from the north: the arrow points south
  fix.windSpeed = 8;
  fix.navigationAltitude = fix.reserveEnergyAltitude = 2500;  // well above the glide to a target 23 km away
  view->OnFix(fix);
  Pump();
  ASSERT_EQ(view->GetFrameCount(), 1);
  const CCanvas& frame = view->GetBackBuffer();
  plat::POINT centre{0, 0};
  wind->GetCenter(centre);
  EXPECT_EQ(ArrowSpread(frame, centre, wind->GetOutlineRadius()).Points(), 'S');
  EXPECT_EQ(wind->GetText().substr(0, 4), L"360\u00b0");
  EXPECT_GT(glide->GetMarker(), 0);
  const int y = (glide->rect.top + glide->rect.bottom) / 2;
  EXPECT_GT(CountPixels(frame, {glide->rect.left, glide->rect.top, glide->rect.left + 24, y - 3}, IsBlack), 0);
  // The aircraft flies east at the map's centre: its wings lie north and south.
  plane->GetCenter(centre);
  EXPECT_EQ(centre.x, 120);
  EXPECT_DOUBLE_EQ(plane->GetAngle(), std::numbers::pi / 2);
  const Spread s = ArrowSpread(frame, centre, plane->GetOutlineRadius());
  EXPECT_GT(s.north, s.east);
  EXPECT_GT(s.south, s.east);
}

}  // namespace
