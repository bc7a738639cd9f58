/*
 * Lays out the vario scale, the speed-to-fly bar and the traffic radar on a 240 by 320 page, then
 * checks their numbers and the pixels they draw. A test takes the symbol from the page, calls
 * Layout so that its rect is known, feeds it values, and draws on a canvas got from Fresh so that
 * ink of an earlier case is not counted. Expected places are worked out from the rect and the
 * font, not from stored pictures. Tests that need g_settings or g_activeUnits point these globals
 * at their own objects and put them back at the end.
 */
#include <gtest/gtest.h>

#include "core/geo/UnitConverter.h"
#include "core/settings/XmlProfileArchive.h"
#include "input/fix/GpsFix.h"
#include "config/items/FastValue.h"
#include "mapscreen/items/ItemText.h"
#include "mapscreen/symbols/RadarSym.h"
#include "mapscreen/symbols/StfSym.h"
#include "mapscreen/symbols/VarioSym.h"
#include "flight/traffic/RadarContainer.h"
#include "tests/mapscreen/support/symbol_checks.h"

using mvtest::CountColour;
using mvtest::CountPixels;
using mvtest::PixelAt;
using mvtest::SymbolsTest;

namespace {

// Sizes in these tests are multiples of m, the letter "m" measured in the symbols font, so they
// hold whatever font the page has.
class VarioTest : public SymbolsTest {
 protected:
  void SetUp() override {
    SymbolsTest::SetUp();
    vario = Item<CVarioSym>(9);
    ASSERT_NE(vario, nullptr);
    m = mapitems::MeasureText(nullptr, Page().fonts[kFontSymbols], L"m");
  }
  double BarCover(const CCanvas& c, double from, double to) { return mvtest::VarioBarCover(c, *vario, Page(), from, to); }
  CVarioSym* vario = nullptr;
  plat::SIZE m{0, 0};
};

TEST_F(VarioTest, TheScaleIsSizedByTheSymbolsFont) {
  vario->Layout(nullptr, &Page(), 240, 320);
  // For a character 7 pixels wide bw is 15 / 2 = 7, and the width below is max(14, 28) + 10 + 4 =
  // 42, which puts the left edge at 240 - 42 - 5 = 193.
  const int bw = (2 * m.cx + 1) / 2;  // the factor 2 times half a character, rounded
  const int expectedWidth = std::max(2 * bw, 3 * m.cx + bw) + 3 * m.cx / 2 + 4;
  EXPECT_EQ(vario->rect.right - vario->rect.left, expectedWidth);
  EXPECT_EQ(vario->rect.bottom - vario->rect.top, 10 * m.cy + 2 * m.cy);
  EXPECT_EQ(vario->rect.left, 240 - expectedWidth - 5);
  EXPECT_EQ(vario->rect.top, 32);
  EXPECT_EQ(vario->anchor, 1);
  EXPECT_FALSE(vario->IsLeftHalf());
  // 1 m/s is a character high at the factor 2; the scale widens from bw to 2 bw.
  EXPECT_EQ(vario->ValueToScale(1).offset, m.cy);
  // The scale ends at 5 m/s either way, so -7 is held at the lower end.
  EXPECT_EQ(vario->ValueToScale(-7).offset, -5 * m.cy);
  EXPECT_EQ(vario->ValueToScale(0).width, bw);
  EXPECT_EQ(vario->ValueToScale(5).width, 2 * bw);
  vario->SetType(1);
  // The rect is emptied so that the second Layout does not start from the first one's placement.
  vario->rect = {};
  vario->Layout(nullptr, &Page(), 240, 320);
  EXPECT_EQ(vario->ValueToScale(5).width, bw);  // a bar of constant width
}

TEST_F(VarioTest, TheBarShowsTheClimbUpToTenMetresASecond) {
  vario->visible = 1;
  vario->rect = {10, 20, 10, 20};  // placed in the left half, the scale opening right
  vario->Layout(nullptr, &Page(), 240, 320);
  vario->MoveTo(10, 20, 240, 320);
  ASSERT_TRUE(vario->IsLeftHalf());
  // Beyond 5 m/s the bar turns round and fills the scale from the climb less 5 to the end: 7
  // covers 2 to 5, and -8 covers -5 to -3. At 11, past the ten the scale can tell, and at kUnset
  // there is no bar, so the whole scale has to be clear.
  const struct {
    double climb;
    double barFrom, barTo;  // where the bar lies; equal: no bar
    double clearFrom, clearTo;
  } cases[] = {
      {3, 0, 3, 3.2, 5},    {7, 2, 5, 0, 1.8},  {-4, -4, 0, -5, -4.2},
      {-8, -5, -3, -2.8, 0}, {11, 0, 0, -5, 5}, {CVarioSym::kUnset, 0, 0, -5, 5},
  };
  for (const auto& c : cases) {
    vario->SetValues(c.climb, CVarioSym::kUnset, CVarioSym::kUnset);
    CCanvas& canvas = Fresh(240, 320);
    vario->Draw(&canvas, &Page(), false);
    // The ranges are drawn in by 0.2 at both ends to keep off the bar's edges: a climb of 3 is
    // measured from 0.2 to 2.8 for the bar and from 3.4 to 4.8 for the clear part.
    if (c.barFrom != c.barTo) EXPECT_GT(BarCover(canvas, c.barFrom + 0.2, c.barTo - 0.2), 0.75) << c.climb;
    EXPECT_LT(BarCover(canvas, c.clearFrom + 0.2, c.clearTo - 0.2), 0.34) << c.climb;
  }
}

TEST_F(VarioTest, TheUnitTextAndNumbersFollowTheUnits) {
  CUnitConverter units;
  CUnitConverter* before = g_activeUnits;
  // VarioUnitText takes no argument and follows this global, which must not keep pointing at the
  // local units after the test.
  g_activeUnits = &units;
  units.SetMetricUnits();
  EXPECT_EQ(VarioUnitText(), units.Quantity(EQuantity::VertSpeed).unitName);
  units.SetImperialUnits();
  ASSERT_TRUE(units.SetUnitName(EQuantity::VertSpeed, L"ft/min"));
  EXPECT_EQ(VarioUnitText(), L"100xft/min");
  g_activeUnits = before;
}

TEST_F(VarioTest, TheMarkersShowTheAveragesAndANoAverageText) {
  g_settings = settings.get();
  vario->rect = {10, 20, 10, 20};
  vario->Layout(nullptr, &Page(), 240, 320);
  vario->MoveTo(10, 20, 240, 320);
  // Without a current climb no bar is drawn that could hide the markers.
  vario->SetValues(CVarioSym::kUnset, 2.0, -1.0);
  CCanvas& c = Fresh(240, 320);
  vario->Draw(&c, &Page(), false);
  const mvtest::VarioAxes axes = mvtest::FindVarioAxes(*vario, Page());
  const int x0 = axes.axis, zero = axes.zero;
  // The red diamond at +2 and the blue thermal bar at -1, right of the axis.
  EXPECT_GT(CountColour(c, {x0, zero - 2 * m.cy - 3, x0 + m.cx + 2, zero - 2 * m.cy + 4}, 0x0000FF), 3);
  // Screen rows grow downwards, so -1 lies one character below zero. Colours hold blue in the high
  // byte, which makes 0xFF0000 blue and 0x0000FF red.
  EXPECT_GT(CountColour(c, {x0, zero + m.cy - 3, x0 + m.cx + 4, zero + m.cy + 4}, 0xFF0000), 3);
  vario->SetValues(CVarioSym::kUnset, CVarioSym::kUnset, CVarioSym::kUnset);
  CCanvas& none = Fresh(240, 320);
  vario->Draw(&none, &Page(), false);
  EXPECT_EQ(CountColour(none, vario->rect, 0x0000FF), 0);
  EXPECT_EQ(CountColour(none, vario->rect, 0xFF0000), 0);
  g_settings = nullptr;
}

TEST_F(VarioTest, TheFastValueGoesBeforeTheFixAndTheSettingsGoThroughTheProfile) {
  CGpsFix fix;
  fix.vario = 1.5;
  CFastValue fast, unset;
  fast.value = 2.5;
  vario->Update(&fix, &fast, nullptr, 0);
  EXPECT_DOUBLE_EQ(vario->GetCurrent(), 2.5);
  // A fast value that is unset counts as none, just like the null pointer below, and the fix's 1.5
  // is taken.
  vario->Update(&fix, &unset, nullptr, 0);
  EXPECT_DOUBLE_EQ(vario->GetCurrent(), 1.5);
  vario->Update(&fix, nullptr, nullptr, 0);
  EXPECT_DOUBLE_EQ(vario->GetCurrent(), 1.5);
  vario->SetFactor(3.0);
  vario->SetType(1);
  vario->SetLegend(false);
  CXmlProfileArchive archive;
  ASSERT_TRUE(archive.Create(L"CONFIG"));
  vario->WriteXml(&archive, L"Symbols1");
  CVarioSym read;
  read.ReadXml(&archive, L"Symbols1");
  EXPECT_DOUBLE_EQ(read.GetFactor(), 3.0);
  EXPECT_EQ(read.GetType(), 1);
  EXPECT_FALSE(read.GetLegend());
  // A profile without the keys keeps the values.
  CXmlProfileArchive empty;
  ASSERT_TRUE(empty.Create(L"CONFIG"));
  // A value other than the 3.0 stored before shows that reading neither resets the factor nor
  // finds the old one.
  read.SetFactor(2.5);
  read.ReadXml(&empty, L"Symbols1");
  EXPECT_DOUBLE_EQ(read.GetFactor(), 2.5);
}

TEST_F(SymbolsTest, TheSpeedToFlyIndicatorGrowsFromTheMiddleWithinTheBar) {
  auto* stf = Item<CStfSym>(17);
  ASSERT_NE(stf, nullptr);
  stf->Layout(nullptr, &Page(), 240, 320);
  EXPECT_EQ(stf->rect.left, 5);
  EXPECT_EQ(stf->rect.top, 80);
  EXPECT_EQ(stf->rect.right - stf->rect.left, 12);
  ASSERT_EQ(stf->rect.bottom - stf->rect.top, 56);
  // The column x runs down the middle of the 12 pixel wide bar, and mid is row 108, 28 rows from
  // either end.
  const int mid = (stf->rect.top + stf->rect.bottom) / 2, x = stf->rect.left + 6;
  const struct {
    double indicator;
    // Two rows stay black on both sides even at 0, and a larger indicator includes them: 5 gives 5
    // rows, not 7. At 40 the bar stops at the 28 rows of its half.
    int above, below;  // black rows of the indicator above and below the reference bar
  } cases[] = {{-12, 12, 2}, {40, 2, 28}, {0, 2, 2}, {5, 2, 5}};
  for (const auto& c : cases) {
    stf->SetIndicator(c.indicator);
    CCanvas& canvas = Fresh(240, 320);
    stf->Draw(&canvas, &Page(), false);
    EXPECT_EQ(CountColour(canvas, {x, stf->rect.top, x + 1, mid}, mvtest::kBlack), c.above) << c.indicator;
    EXPECT_EQ(CountColour(canvas, {x, mid, x + 1, stf->rect.bottom}, mvtest::kBlack), c.below) << c.indicator;
  }
}

TEST_F(SymbolsTest, TheSpeedToFlyIndicatorComesFromThePolarAtTheAirspeedElseTheGroundSpeed) {
  g_settings = settings.get();
  CGliderPolar& polar = settings->polar;
  polar.mc = 1.0;
  polar.Recalc(false);
  auto* stf = Item<CStfSym>(17);
  CGpsFix fix;
  // Starting from 7 shows that a fix without any speed sets the indicator back to 0.
  stf->SetIndicator(7);
  stf->Update(&fix, nullptr, nullptr, 0);
  EXPECT_EQ(stf->GetIndicator(), 0);
  fix.groundSpeed = 30;
  stf->Update(&fix, nullptr, nullptr, 0);
  // A sink of -0.6 would give (-0.6 - 1.0) * -5 = 8, which is drawn below the middle.
  EXPECT_DOUBLE_EQ(stf->GetIndicator(), (polar.GetSink(30) - 1.0) * -5);
  // The ground speed is still 30, so a result for 20 proves that the airspeed goes first.
  fix.airspeed = 20;
  fix.navigationAltitude = 0;
  stf->Update(&fix, nullptr, nullptr, 0);
  EXPECT_NEAR(stf->GetIndicator(), (polar.GetSink(20) - 1.0) * -5, 1e-6);
  g_settings = nullptr;
}

TEST_F(SymbolsTest, TheRadarIsOfferedOnlyZoomedOutBeyondTheTrafficRangeWithTrafficConnected) {
  auto* radar = Item<CKestraRadarSym>(19);
  ASSERT_NE(radar, nullptr);
  CRadarContainer traffic;
  radar->SetTraffic(&traffic);
  radar->visible = 1;
  radar->Layout(nullptr, &Page(), 240, 320);
  EXPECT_EQ(radar->rect.left, 120);
  EXPECT_EQ(radar->rect.right - radar->rect.left, 120);
  EXPECT_EQ(radar->rect.bottom - radar->rect.top, 120);
  Page().radarZoom = 5000;
  for (int i = 0; i < 5; ++i) traffic.OnStatusSentence();  // connected after the fifth status
  ASSERT_TRUE(traffic.IsKestraConnected());
  const plat::POINT inside{180, 60};
  const struct {
    // With a radar zoom of 5000 the limit is 5100, itself not enough. Being wanted, taking a tap
    // and drawing must all change together there.
    double screenDist;
    bool wanted;
  } cases[] = {{5100, false}, {5101, true}};
  for (const auto& c : cases) {
    Page().screenDist = c.screenDist;
    EXPECT_EQ(radar->IsWanted(&Page()), c.wanted) << c.screenDist;
    EXPECT_EQ(radar->HitTest(&Page(), inside, false), c.wanted) << c.screenDist;
    CCanvas& canvas = Fresh(240, 320);
    radar->Draw(&canvas, &Page(), false);
    EXPECT_EQ(CountColour(canvas, radar->rect, mvtest::kBlack) > 0, c.wanted) << c.screenDist;
  }
  // Rings every 20 pixels (1 km) round the centre, a cross in the middle.
  CCanvas& canvas = Fresh(240, 320);
  radar->Draw(&canvas, &Page(), true);
  const plat::POINT centre{180, 60};
  for (int r : {20, 40}) EXPECT_TRUE(mvtest::NearColour(PixelAt(canvas, centre.x + r, centre.y), mvtest::kBlack)) << r;
  // Five pixels out is well inside the first ring, so black here can only be the cross.
  EXPECT_TRUE(mvtest::NearColour(PixelAt(canvas, centre.x + 5, centre.y), mvtest::kBlack));
  // The container is local to the test, so the page's symbol must let go of it before it is
  // destroyed.
  radar->SetTraffic(nullptr);
}

}  // namespace
