/*
 * Checks two map symbols, the wind arrow and the final glide marker, by drawing them on a fresh
 * canvas and counting coloured pixels in chosen windows. A symbol is taken from the page by
 * number, laid out for a 240 by 320 screen, given data through Update or its setters, and drawn.
 * Layout has to come first, because the windows are worked out from the symbol's rectangle and
 * radius. Tests that need the MacCready value point g_settings at the fixture's settings and clear
 * it at the end. The chevron geometry is also checked as plain numbers, without a canvas.
 */
#include <gtest/gtest.h>

#include <numbers>

#include "config/symbols/SymDef.h"
#include "input/fix/GpsFix.h"
#include "mapscreen/items/ItemText.h"
#include "mapscreen/symbols/FinalGlideSym.h"
#include "mapscreen/symbols/WindSym.h"
#include "waypoints/target/TargetData.h"
#include "tests/mapscreen/support/symbol_fixture.h"

using mvtest::CountColour;
using mvtest::CountPixels;
using mvtest::PixelAt;
using mvtest::SymbolsTest;

namespace {

constexpr double kWindGlideDegree = std::numbers::pi / 180;

// Takes degrees and km/h and stores radians and m/s, so 20 becomes 5.56. kUnset goes through
// unscaled; a converted one would no longer compare equal and would pass for a real wind.
CGpsFix WindFix(double fromDeg, double kmh) {
  CGpsFix fix;
  fix.windDirection = fromDeg == fix::kUnset ? fix::kUnset : fromDeg * kWindGlideDegree;
  fix.windSpeed = kmh == fix::kUnset ? fix::kUnset : kmh / 3.6;
  return fix;
}

// Black pixels of the arrow east, west, north and south of its centre.
struct Spread {
  int east, west, north, south;
};
// Counts in four narrow bands along the axes, from half the radius outwards. The middle of the
// arrow is left out, since the ends tell its direction. For a radius of 20 the east band runs from
// x + 10 to x + 20.
Spread ArrowSpread(const CCanvas& c, const plat::POINT& centre, int radius) {
  const auto black = [](plat::COLORREF p) { return mvtest::NearColour(p, mvtest::kBlack); };
  const int x = centre.x, y = centre.y, r = radius;
  return {CountPixels(c, {x + r / 2, y - 3, x + r + 1, y + 4}, black),
          CountPixels(c, {x - r, y - 3, x - r / 2, y + 4}, black),
          CountPixels(c, {x - 3, y - r, x + 4, y - r / 2}, black),
          CountPixels(c, {x - 3, y + r / 2, x + 4, y + r + 1}, black)};
}

TEST_F(SymbolsTest, TheWindArrowPointsDownwindAndItsTextGivesTheDirectionFrom) {
  auto* wind = Item<CWindSym>(13);
  ASSERT_NE(wind, nullptr);
  wind->Layout(nullptr, &Page(), 240, 320);
  const int radius = wind->GetOutlineRadius();
  plat::POINT centre{0, 0};
  wind->GetCenter(centre);
  EXPECT_EQ(centre.y, wind->rect.top + radius);
  // North up, then a map turned a quarter: the arrow turns with the map.
  const struct {
    double from;
    double rotation;
    const wchar_t* text;
    char points;  // E W N S
  } cases[] = {
      {270, 0, L"270\u00b0/20", 'E'}, {90, 0, L"90\u00b0/20", 'W'},  {0, 0, L"360\u00b0/20", 'S'},
      {180, 0, L"180\u00b0/20", 'N'}, {270, std::numbers::pi / 2, L"270\u00b0/20", 'N'},
  };
  for (const auto& c : cases) {
    const CGpsFix fix = WindFix(c.from, 20);
    wind->Update(&fix, nullptr, nullptr, c.rotation);
    EXPECT_EQ(wind->GetText(), c.text);
    CCanvas& canvas = Fresh(240, 320);
    wind->Draw(&canvas, &Page(), false);
    const Spread s = ArrowSpread(canvas, centre, radius);
    // The arrow's head carries more ink than its other end, so comparing the two opposite bands
    // gives the direction.
    const int tip = c.points == 'E' ? s.east : c.points == 'W' ? s.west : c.points == 'N' ? s.north : s.south;
    const int tail = c.points == 'E' ? s.west : c.points == 'W' ? s.east : c.points == 'N' ? s.south : s.north;
    EXPECT_GT(tip, tail) << c.from << " turned " << c.rotation;
  }
}

TEST_F(SymbolsTest, AWindWithoutDirectionDrawsNoArrowButItsText) {
  auto* wind = Item<CWindSym>(13);
  wind->Layout(nullptr, &Page(), 240, 320);
  for (double speed : {20.0, fix::kUnset}) {
    const CGpsFix fix = WindFix(fix::kUnset, speed);
    wind->Update(&fix, nullptr, nullptr, 0);
    EXPECT_FALSE(wind->HasArrow());
    CCanvas& c = Fresh(240, 320);
    wind->Draw(&c, &Page(), false);
    // The arrow's square, two radii high, ends above the text, so the text's own ink does not
    // count.
    const plat::RECT arrow{wind->rect.left, wind->rect.top, wind->rect.right, wind->rect.top + 2 * wind->GetOutlineRadius()};
    EXPECT_EQ(CountColour(c, arrow, mvtest::kBlack), 0);
    EXPECT_EQ(wind->GetText().substr(0, 4), L"---\u00b0");
  }
  const plat::SIZE widest = mapitems::MeasureText(nullptr, Page().fonts[kFontSymbols], L"000\u00b0/000");
  EXPECT_GE(wind->rect.right - wind->rect.left, widest.cx);
}

TEST(FinalGlideChevrons, StepAFifthOfTheWidthAndEndInAFlatBar) {
  // The built-in outline on a reference screen: chevrons 22 wide, steps of 4.
  const int32_t width = 22, y = 100;
  // The step is 22 / 5 = 4 in whole numbers, and up means a smaller y. Starting at 100, the bases
  // run 96, 92, 88, 84, 80 and the fifth tip is at 76; the bar then lies flat at 73. Each call
  // starts from the base before it, so the loop has to carry base along.
  int32_t base = y;
  for (int32_t i = 1; i <= 5; ++i) {
    const CFinalGlideSym::Chevron c = CFinalGlideSym::ChevronAt(i, +1, base, width);
    EXPECT_EQ(c.base, base - 4) << i;
    EXPECT_EQ(c.tip, base - 8) << i;
    base = c.base;
  }
  const CFinalGlideSym::Chevron bar = CFinalGlideSym::ChevronAt(6, +1, base, width);
  EXPECT_EQ(bar.base, bar.tip);
  EXPECT_EQ(base - 4 - bar.base, 3);  // beyond the fifth chevron's tip
  EXPECT_EQ(base - bar.base, 7);      // beyond its base
  EXPECT_EQ(CFinalGlideSym::ChevronAt(1, -1, y, width).tip, y + 8);
}

class FinalGlideTest : public SymbolsTest {
 protected:
  void SetUp() override {
    SymbolsTest::SetUp();
    glide = Item<CFinalGlideSym>(14);
    ASSERT_NE(glide, nullptr);
    glide->Layout(nullptr, &Page(), 240, 320);
  }
  // Chevron ink above and below the marker, in the marker's column.
  struct Ink {
    int above, below;
  };
  // Looks in the left columns, where the chevrons stand while the symbol is in the left half of
  // the screen. The rows within 3 pixels of the middle are left out so that the marker itself is
  // not taken for a chevron.
  Ink ChevronInk(const CCanvas& c) const {
    const int x0 = glide->rect.left, x1 = x0 + glide->GetChevronWidth() + 2;
    const int y = (glide->rect.top + glide->rect.bottom) / 2;
    const auto black = [](plat::COLORREF p) { return mvtest::NearColour(p, mvtest::kBlack); };
    return {CountPixels(c, {x0, glide->rect.top, x1, y - 3}, black),
            CountPixels(c, {x0, y + 3, x1, glide->rect.bottom}, black)};
  }
  CFinalGlideSym* glide = nullptr;
};

TEST_F(FinalGlideTest, TheMarkerCountsChevronsUpOrDownUpToSix) {
  const struct {
    int32_t marker;
    bool up, down;
  } cases[] = {{3, true, false}, {-8, false, true}, {0, false, false}, {6, true, false}};
  for (const auto& c : cases) {
    glide->SetMarker(c.marker);
    CCanvas& canvas = Fresh(240, 320);
    glide->Draw(&canvas, &Page(), false);
    const Ink ink = ChevronInk(canvas);
    EXPECT_EQ(ink.above > 0, c.up) << c.marker;
    EXPECT_EQ(ink.below > 0, c.down) << c.marker;
  }
  // More chevrons, more ink: three against six.
  glide->SetMarker(3);
  CCanvas& three = Fresh(240, 320);
  glide->Draw(&three, &Page(), false);
  const int threeInk = ChevronInk(three).above;
  glide->SetMarker(6);
  CCanvas& six = Fresh(240, 320);
  glide->Draw(&six, &Page(), false);
  EXPECT_GT(ChevronInk(six).above, threeInk + 10);
}

TEST_F(FinalGlideTest, NothingKnownShowsAHollowMarkerAndNoChevrons) {
  // Not six downward chevrons: that would read as far below the glide.
  glide->SetMarker(CFinalGlideSym::kNoMarker);
  CCanvas& unknown = Fresh(240, 320);
  glide->Draw(&unknown, &Page(), false);
  const Ink ink = ChevronInk(unknown);
  EXPECT_EQ(ink.above, 0);
  EXPECT_EQ(ink.below, 0);
  plat::POINT centre{0, 0};
  glide->GetCenter(centre);
  // The centre pixel tells the two markers apart: ground colour when nothing is known, black for a
  // real margin. The count of kNoDataColour makes sure an outline was drawn at all.
  EXPECT_TRUE(mvtest::NearColour(PixelAt(unknown, centre.x, centre.y), kGround));  // hollow
  EXPECT_GT(CountColour(unknown, glide->GetOutlineBounds(), CFinalGlideSym::kNoDataColour), 10);
  glide->SetMarker(-6);
  CCanvas& below = Fresh(240, 320);
  glide->Draw(&below, &Page(), false);
  EXPECT_TRUE(mvtest::NearColour(PixelAt(below, centre.x, centre.y), mvtest::kBlack));  // filled
  EXPECT_GT(ChevronInk(below).below, 0);
}

TEST_F(FinalGlideTest, AnyTargetGivesItsMarginClearanceAndArrivals) {
  g_settings = settings.get();
  settings->polar.mc = 1.0;
  CTargetDataBase target;
  target.kind = kTargetWaypoint;
  // The marker is distance / heightNeeded less the required ratio: 30000 / 600 = 50, less 40,
  // gives 10. With -5 required it is 50 - 1000 = -950, so Update does not limit the margin to six.
  // A needed height of 0 gives no marker, as there is no ratio to work out.
  const struct {
    double distance, heightNeeded, required;
    int32_t marker;
  } cases[] = {
      {30000, 600, 40, 10},    // gliding 1:50 where 1:40 is needed
      {30000, 1000, 40, -10},  // 1:30
      {30000, 600, -5, -950},  // a required ratio below 0 counts as 1000
      {30000, 0, 40, CFinalGlideSym::kNoMarker},
      {-16384, 600, 40, CFinalGlideSym::kNoMarker},
  };
  for (const auto& c : cases) {
    target.distance = c.distance;
    target.heightNeeded = c.heightNeeded;
    target.requiredGlideRatio = c.required;
    target.arrivalHeight = 250;
    target.arrivalHeightBestGlide = 400;
    glide->Update(nullptr, nullptr, &target, 0);
    EXPECT_EQ(glide->GetMarker(), c.marker) << c.distance << "/" << c.heightNeeded;
  }
  EXPECT_EQ(glide->GetText(0), L"");  // no terrain data
  target.obstructionClearance = -120;
  glide->Update(nullptr, nullptr, &target, 0);
  EXPECT_EQ(glide->GetText(0), L"-120");
  EXPECT_EQ(glide->GetText(1), L"1.0");
  EXPECT_EQ(glide->GetText(2), L"+250");
  EXPECT_EQ(glide->GetText(3), L"+400");
  // A null target has to take back the marker and texts left by the updates before it.
  glide->Update(nullptr, nullptr, nullptr, 0);
  EXPECT_EQ(glide->GetMarker(), CFinalGlideSym::kNoMarker);
  EXPECT_EQ(glide->GetText(2), L"");
  g_settings = nullptr;
}

TEST_F(FinalGlideTest, TheFourthLineWaitsForAMacCreadyAndTextsKeepToTheirSide) {
  g_settings = settings.get();
  glide->SetText1(L"+1");
  glide->SetText2(L"2.0");
  glide->SetText3(L"+3");
  glide->SetText4(L"+4444");
  glide->SetMarker(1);
  const int y = (glide->rect.top + glide->rect.bottom) / 2;
  const int lineHeight = mapitems::MeasureText(nullptr, Page().fonts[kFontSymbols], L"+1").cy;
  const plat::RECT line4{glide->rect.left, y + 3 * lineHeight / 2, 240, y + 5 * lineHeight / 2};
  const auto inked = [](plat::COLORREF p) { return mvtest::NearColour(p, mvtest::kBlack); };
  for (double mc : {0.0, 1.5}) {
    // The text stays set; changing mc between draws, with no Update, is enough to show or hide the
    // line, so Draw looks at the settings itself.
    settings->polar.mc = mc;
    CCanvas& c = Fresh(240, 320);
    glide->Draw(&c, &Page(), false);
    EXPECT_EQ(CountPixels(c, line4, inked) > 0, mc > 0) << mc;
  }
  // In the right half the marker moves to the right edge and the texts end left of it.
  glide->MoveTo(240 - (glide->rect.right - glide->rect.left), glide->rect.top, 240, 320);
  ASSERT_TRUE(glide->IsRightSide());
  CCanvas& c = Fresh(240, 320);
  glide->Draw(&c, &Page(), false);
  // Line 3 ("+3") ends at the text edge; nothing of it lies beyond.
  const int textEnd = glide->rect.right - glide->GetChevronWidth() - 3;
  const int line3Top = y + lineHeight / 2, line3Bottom = y + 3 * lineHeight / 2;
  EXPECT_GT(CountPixels(c, {textEnd - 6, line3Top, textEnd, line3Bottom}, inked), 0);
  EXPECT_EQ(CountPixels(c, {textEnd, line3Top, glide->rect.right, line3Bottom}, inked), 0);
  g_settings = nullptr;
}

}  // namespace
