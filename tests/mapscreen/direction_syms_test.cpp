/*
 * Checks the map symbols that turn with a direction (the north marker, the aircraft, the outlines
 * of traffic) and the fill that tells a target's height. A symbol gets its angle from Update, its
 * place from Layout and its pixels from Draw. Angles and places are compared by value, while
 * drawing is judged by the colours found on a canvas. The fill is chosen from the global settings,
 * so the tests that need it point g_settings at the fixture's settings and clear it at their end.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "config/symbols/SymDef.h"
#include "flight/traffic/Rp.h"
#include "input/fix/GpsFix.h"
#include "mapscreen/symbols/DirectionSyms.h"
#include "mapscreen/symbols/KestraSym.h"
#include "tests/mapscreen/support/symbol_fixture.h"

using mvtest::CountColour;
using mvtest::PixelAt;
using mvtest::SymbolsTest;

namespace {

constexpr double kPi = std::numbers::pi;

TEST_F(SymbolsTest, TheNorthMarkerTurnsAgainstTheMapAndShowsThePanMode) {
  auto* north = Item<COrientationSym>(12);
  ASSERT_NE(north, nullptr);
  // The map is turned by a quarter, so north turns the other way: -pi/2 is wrapped into the full
  // circle as 3 pi/2.
  north->Update(nullptr, nullptr, nullptr, kPi / 2);
  EXPECT_DOUBLE_EQ(north->GetAngle(), 3 * kPi / 2);
  // With both switches off, the marker can only show and take clicks below because the page is in
  // pan mode.
  north->visible = 0;
  north->clickable = 0;
  EXPECT_FALSE(north->IsVisible(&Page()));
  Page().mapOrientation = kPanMode;
  EXPECT_TRUE(north->IsVisible(&Page()));
  EXPECT_TRUE(north->IsClickable(&Page()));
  north->Layout(nullptr, &Page(), 240, 320);
  EXPECT_EQ(north->rect.left, 120 - north->GetOutlineRadius());
  EXPECT_EQ(north->rect.top, 5);
  CCanvas& c = Fresh(240, 320);
  north->Draw(&c, &Page(), false);
  // The "Pan mode" label: white text on a dark box below the marker.
  const plat::RECT below{north->rect.left - 40, north->rect.bottom + 4, north->rect.right + 40, north->rect.bottom + 30};
  EXPECT_GT(CountColour(c, below, mvtest::kWhite), 5);
  Page().mapOrientation = kNorthUp;
  CCanvas& plain = Fresh(240, 320);
  north->Draw(&plain, &Page(), false);
  EXPECT_EQ(CountColour(plain, below, mvtest::kWhite), 0);
}

TEST_F(SymbolsTest, TheAircraftPointsAlongHeadingElseTrackElseMapNorth) {
  auto* plane = Item<CAirplaneSym>(10);
  ASSERT_NE(plane, nullptr);
  CGpsFix fix;
  // Heading counts before track, and 0 stands in when neither is set. The map's rotation is then
  // subtracted and a negative result wrapped: 0.2 - 0.5 = -0.3 becomes 2 pi - 0.3.
  const struct {
    double heading;
    double track;
    double rotation;
    double angle;
  } cases[] = {
      {1.0, 2.0, 0.0, 1.0},
      {fix::kUnset, 2.0, 0.5, 1.5},
      {fix::kUnset, fix::kUnset, 0.0, 0.0},
      {fix::kUnset, fix::kUnset, 1.0, 2 * kPi - 1.0},
      {0.2, fix::kUnset, 0.5, 2 * kPi - 0.3},
  };
  for (const auto& c : cases) {
    fix.heading = c.heading;
    fix.track = c.track;
    plane->Update(&fix, nullptr, nullptr, c.rotation);
    EXPECT_NEAR(plane->GetAngle(), c.angle, 1e-12) << c.heading << " " << c.track << " " << c.rotation;
  }
}

TEST_F(SymbolsTest, ANewAircraftSitsLowerOnATrackUpMap) {
  const struct {
    int32_t orientation;
    int32_t centreY;
  } cases[] = {{kNorthUp, 160}, {kTrackUp, 213}, {kGoalUp, 213}, {kHeadingUp, 213}, {kCirclingNorth, 160}};
  for (const auto& c : cases) {
    // A symbol of its own for each case keeps a place from an earlier layout out of the result.
    // Half of 320 is 160; the track, goal and heading up maps put the centre at two thirds, 320 *
    // 2 / 3 = 213.
    CAirplaneSym plane(L"AirplaneSym", GetBuiltinSymbol(kSymGlider2));
    Page().mapOrientation = c.orientation;
    plane.Layout(nullptr, &Page(), 240, 320);
    plat::POINT centre{0, 0};
    plane.GetCenter(centre);
    EXPECT_EQ(centre.y, c.centreY) << c.orientation;
    EXPECT_EQ(centre.x, 120) << c.orientation;
  }
}

TEST_F(SymbolsTest, TheAircraftBlinksByItsDrawSwitchAndShowingItTurnsItBackOn) {
  auto* plane = Item<CAirplaneSym>(10);
  plane->Layout(nullptr, &Page(), 240, 320);
  plane->SetDrawEnabled(false);
  CCanvas& c = Fresh(240, 320);
  plane->Draw(&c, &Page(), false);
  EXPECT_EQ(CountColour(c, plane->rect, mvtest::kBlack), 0);
  // The canvas is not renewed: the disabled Draw left no black on it, so ink found afterwards
  // comes from the second Draw.
  plane->SetVisible(true);
  plane->Draw(&c, &Page(), false);
  EXPECT_GT(CountColour(c, plane->rect, mvtest::kBlack), 10);
}

TEST(KestraSymSet, EachReportedTypeFindsItsOutline) {
  CKestraSymSet set;
  const struct {
    int32_t type;
    const wchar_t* outline;  // null: none
    bool rotates;
  } cases[] = {
      {1, L"Glider 4", true},     {2, L"Aircraft", true},      {5, L"Aircraft", true},   {10, L"Aircraft", true},
      {3, L"Helicopter", true},   {4, L"Paraglider 2", false}, {7, L"Paraglider 2", false},
      {6, L"Hangglider", true},   {12, L"Balloon", false},     {13, L"UAV", true},       {15, L"Static object", false},
      {114, L"Distress call", false}, {300, L"Unknown", true}, {99, L"Unknown", true},
  };
  // Several types share one outline, and a number without its own, such as 99 or 300, still gets
  // the "Unknown" symbol instead of null.
  for (const auto& c : cases) {
    CKestraSym* sym = set.GetForType(c.type);
    ASSERT_NE(sym, nullptr) << c.type;
    ASSERT_NE(sym->GetDef(), nullptr) << c.type;
    EXPECT_EQ(sym->GetDef()->GetName(), c.outline) << c.type;
    EXPECT_EQ(sym->Rotates(), c.rotates) << c.type;
  }
  // The glider outline at 0.4 of its base scale.
  EXPECT_DOUBLE_EQ(set.GetForType(1)->GetBaseScale(), 1.5 * 0.4);
  // Built directly with a type that has no outline, the symbol holds no definition, and
  // SetVisible(true) leaves it hidden.
  CKestraSym none(200);
  EXPECT_EQ(none.GetDef(), nullptr);
  none.SetVisible(true);
  EXPECT_EQ(none.visible, 0);
}

TEST_F(SymbolsTest, TrafficIsFilledByItsHeightAgainstTheOwnAltitude) {
  g_settings = settings.get();
  settings->radar.radarInsideFill.SetBrushColor(0xFFFFFF);
  settings->radar.radarAboveFill.SetBrushColor(0x200000);
  settings->radar.radarBelowFill.SetBrushColor(0x00C0C0);
  CRp target;
  target.aircraftType = 1;
  // Against an own altitude of 1000, a target at 1100 still counts as inside and one at 1101 as
  // above. The relative height decides when the elevation is unset; with neither set, the below
  // fill is used. The pen turns white on a dark fill so that the outline stands out.
  const struct {
    double elevation;
    int32_t relative;
    const CPenBrush* style;
    plat::COLORREF pen;
  } cases[] = {
      {1100, CRp::kUnsetInt, &settings->radar.radarInsideFill, 0x000000},  // 100 m above
      {1101, CRp::kUnsetInt, &settings->radar.radarAboveFill, 0xFFFFFF},   // a dark fill, a white pen
      {800, CRp::kUnsetInt, &settings->radar.radarBelowFill, 0x000000},
      {CRp::kUnset, 300, &settings->radar.radarAboveFill, 0xFFFFFF},       // from the relative height
      {CRp::kUnset, CRp::kUnsetInt, &settings->radar.radarBelowFill, 0x000000},
  };
  for (const auto& c : cases) {
    target.elevation = c.elevation;
    target.relativeVertical = c.relative;
    CPenBrush* style = TrafficFillStyle(&target, 1000);
    EXPECT_EQ(style, c.style) << c.elevation << " " << c.relative;
    if (style) EXPECT_EQ(style->GetPenColor(), c.pen) << c.elevation;
  }
  // Both heights are still unset from the last case, which gave a fill at 1000, so the null here
  // comes from the missing own altitude alone.
  EXPECT_EQ(TrafficFillStyle(&target, fix::kUnset), nullptr);
  target.aircraftType = 102;  // a vehicle on the ground
  EXPECT_EQ(TrafficFillStyle(&target, 1000), nullptr);
  EXPECT_EQ(TrafficFillStyle(nullptr, 1000), nullptr);
  EXPECT_EQ(Luminance(0xFFFFFF), 255);
  EXPECT_EQ(Luminance(0x0000FF), 76);  // red alone
  // The checks above are EXPECTs, so this line is reached even when one fails; an ASSERT would
  // return early and leave the global set.
  g_settings = nullptr;
}

TEST_F(SymbolsTest, ATargetIsDrawnAsItsOutlineOrAsADotInItsFill) {
  g_settings = settings.get();
  settings->radar.radarAboveFill.SetBrushColor(0xFF0000);  // blue
  CKestraSymSet set;
  CKestraSym* glider = set.GetForType(1);
  glider->Layout(nullptr, &Page(), 240, 320);
  glider->CenterOn({50, 50}, 240, 320);
  CRp target;
  target.aircraftType = 1;
  // 1000 above the own altitude passed to DrawTarget, so the blue above fill applies.
  target.elevation = 2000;
  for (bool asSymbol : {true, false}) {
    CCanvas& c = Fresh(100, 100);
    glider->DrawTarget(&c, &Page(), 1000, &target, asSymbol, 0, 0);
    const int blue = CountColour(c, {0, 0, 100, 100}, 0xFF0000);
    EXPECT_GT(blue, 4) << asSymbol;
    // The dot is a disc of radius 8 around the centre; the glider a thin cross.
    EXPECT_EQ(mvtest::NearColour(PixelAt(c, 53, 53), 0xFF0000), !asSymbol);
  }
  g_settings = nullptr;
}

}  // namespace
