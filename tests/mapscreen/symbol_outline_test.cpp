/*
 * Checks how a map symbol's outline is found, placed and drawn. A shape item holds one outline,
 * taken from the built-in symbols, a hand-made definition or a profile, and turns it into screen
 * points from its centre, angle and factor, transforming again only after one of these or the
 * outline changes. The later tests go from a name to an outline through CSymDefSet and through a
 * page's bindings. Two of them point the global g_symDefSet at a local set, which has to be undone
 * before that set is destroyed.
 */
#include <gtest/gtest.h>

#include <numbers>
#include <vector>

#include "config/symbols/SymDef.h"
#include "config/symbols/SymDefSet.h"
#include "core/settings/XmlProfileArchive.h"
#include "mapscreen/symbols/DirectionSyms.h"
#include "mapscreen/symbols/FinalGlideSym.h"
#include "mapscreen/symbols/ShapeSym.h"
#include "mapscreen/symbols/WindSym.h"
#include "tests/mapscreen/support/symbol_fixture.h"

using mvtest::CountColour;
using mvtest::PixelAt;
using mvtest::ScreenScaleGuard;
using mvtest::SymbolsTest;

namespace {

// A user outline, unlocked as the profile loader leaves it; the caller releases it.
CSymDef* UserDef(const wchar_t* name, double scale, std::vector<int16_t> points) {
  auto* def = new CSymDef(name, scale, std::move(points));
  // A new definition is still under its exclusive lock, which has to go before a shape can share
  // the outline.
  def->Unlock(ITF_LOCK_EXCLUSIVE);
  return def;
}

// A shape item whose centre is (x, y).
void CentreAt(CShapeSym& shape, int x, int y) { shape.rect = {x - 10, y - 10, x + 10, y + 10}; }

TEST(ShapeSym, TurnsTheOutlineClockwiseAroundItsCentreWithYUp) {
  CSymDef* def = UserDef(L"Probe", 1.0, {5, -10, 0, 0});
  CShapeSym shape(L"Probe", 20, def);
  CentreAt(shape, 100, 100);
  // The point (5, -10) has y pointing up, so at angle 0 it lands 10 pixels below the centre, at
  // (105, 110). A clockwise quarter turn makes it (-10, -5), which is (90, 105) on the screen, and
  // factor 2 doubles the offsets to reach (110, 120).
  const struct {
    double angle;
    double factor;
    plat::POINT expected;
  } cases[] = {
      {0, 1, {105, 110}},
      {std::numbers::pi / 2, 1, {90, 105}},
      {std::numbers::pi, 1, {95, 90}},
      {0, 2, {110, 120}},
  };
  for (const auto& c : cases) {
    shape.SetAngle(c.angle);
    shape.SetFactor(c.factor);
    // The bounds are asked for once the angle and factor are set and before the points are read;
    // the comparison is only a loose check on them.
    ASSERT_TRUE(shape.GetOutlineBounds().right >= 0);
    EXPECT_EQ(shape.GetScreenPoints()[0].x, c.expected.x) << c.angle << " x" << c.factor;
    EXPECT_EQ(shape.GetScreenPoints()[0].y, c.expected.y) << c.angle << " x" << c.factor;
  }
  // Gives up the reference from UserDef while the shape still exists; the shape itself goes at the
  // end of the scope.
  def->Release();
}

TEST(ShapeSym, TransformsAgainOnlyWhenCentreAngleFactorOrOutlineChange) {
  CSymDef* def = UserDef(L"Probe", 1.0, {5, -10, 0, 0});
  CShapeSym shape(L"Probe", 20, def);
  CentreAt(shape, 100, 100);
  shape.GetOutlineBounds();
  // Later counts are compared with this one, so the test does not depend on how many transforms
  // the set-up took.
  const int32_t first = shape.GetTransformCount();
  shape.SetFactor(1.0);
  // An angle that differs by a ten-millionth of a radian counts as unchanged, as does setting the
  // same factor again.
  shape.SetAngle(0.0000001);
  shape.GetOutlineBounds();
  EXPECT_EQ(shape.GetTransformCount(), first);
  // The item is 20 pixels wide, so moving its left edge from 90 to 91 puts the centre at x = 101
  // and the first point at 101 + 5 = 106.
  shape.MoveTo(91, 90, 240, 320);
  shape.GetOutlineBounds();
  EXPECT_EQ(shape.GetTransformCount(), first + 1);
  EXPECT_EQ(shape.GetScreenPoints()[0].x, 106);
  shape.SetDef(GetBuiltinSymbol(kSymFinalGlide));
  EXPECT_EQ(shape.GetScreenPoints().size(), 5u);  // the new outline's size
  // An item without an outline must still answer: no points, radius 0 and bounds of no width.
  shape.SetDef(nullptr);
  EXPECT_TRUE(shape.GetScreenPoints().empty());
  EXPECT_EQ(shape.GetOutlineRadius(), 0);
  const plat::RECT none = shape.GetOutlineBounds();
  EXPECT_EQ(none.right - none.left, 0);
  def->Release();
}

TEST(ShapeSym, TheRadiusFollowsTheScreenWidth) {
  const struct {
    int width;
    int height;
    int32_t arrow;
    int32_t finalGlide;
  } cases[] = {{240, 320, 17, 12}, {480, 640, 34, 24}};
  for (const auto& c : cases) {
    // Declared ahead of the shapes, the guard outlives them, so both radii are taken at this
    // screen size. Twice the width gives twice the radius: 17 becomes 34 and 12 becomes 24.
    ScreenScaleGuard scale(c.width, c.height);
    CShapeSym arrow(L"WindSym", 13, GetBuiltinSymbol(kSymArrow));
    CShapeSym bar(L"FinalGlideSym", 14, GetBuiltinSymbol(kSymFinalGlide));
    EXPECT_EQ(arrow.GetOutlineRadius(), c.arrow) << c.width;
    EXPECT_EQ(bar.GetOutlineRadius(), c.finalGlide) << c.width;
  }
}

TEST_F(SymbolsTest, TheOutlinePenIsBlackOnlyOverAnOpaqueBox) {
  for (uint8_t alpha : {0, 128}) {
    CShapeSym shape(L"Probe", 20, GetBuiltinSymbol(kSymMarker));
    shape.alpha = alpha;
    CentreAt(shape, 30, 30);
    CCanvas& c = Fresh(60, 60);
    c.SelectStockObject(0);  // a white fill shows the pen apart from it
    shape.Draw(&c, &Page(), false);
    const plat::COLORREF pen = alpha == 0 ? mvtest::kBlack : mvtest::kWhite;
    // The marker's tip (0, 70) at scale 0.24 lies 17 pixels above the centre.
    EXPECT_TRUE(mvtest::NearColour(PixelAt(c, 30, 13), pen)) << int(alpha);
  }
}

TEST(SymDefSet, FindsByNameInAnyCaseAndFallsBackToTheFirstOnlyWhenAsked) {
  CSymDefSet set;
  set.Load(nullptr);
  const struct {
    int32_t list;
    const wchar_t* name;
    bool fallback;
    const wchar_t* found;  // null: none
  } cases[] = {
      {CSymDefSet::kAirplane, L"glider 4", false, L"Glider 4"},
      {CSymDefSet::kAirplane, L"No such", true, L"Paraglider 1"},
      {CSymDefSet::kAirplane, L"No such", false, nullptr},
      {CSymDefSet::kWind, L"", true, L"Arrow"},
      {CSymDefSet::kFinalGlide, L"Arrow", false, nullptr},
  };
  for (const auto& c : cases) {
    CSymDef* def = set.FindByName(c.list, c.name, c.fallback);
    if (!c.found) {
      EXPECT_EQ(def, nullptr) << c.name;
      continue;
    }
    ASSERT_NE(def, nullptr) << c.name;
    EXPECT_EQ(def->GetName(), c.found);
    // FindByName returns the outline with a shared lock and a reference held for the caller. The
    // lock goes first, because the object may no longer exist after Release.
    def->Unlock(ITF_LOCK_SHARED);
    def->Release();
  }
}

TEST_F(SymbolsTest, TheFactorAndOutlineNameGoThroughTheProfile) {
  CSymDefSet set;
  set.Load(nullptr);
  CSymDefSet* before = g_symDefSet;
  g_symDefSet = &set;
  auto* plane = Item<CAirplaneSym>(10);
  ASSERT_NE(plane, nullptr);
  plane->SetFactor(1.5);
  plane->SetDef(GetBuiltinSymbol(kSymAircraft));
  CXmlProfileArchive archive;
  ASSERT_TRUE(archive.Create(L"CONFIG"));
  plane->WriteXml(&archive, L"Symbols1");
  // Starts from a different outline, so finding the aircraft afterwards shows that ReadXml
  // replaced it.
  CAirplaneSym read(L"AirplaneSym", GetBuiltinSymbol(kSymGlider2));
  read.ReadXml(&archive, L"Symbols1");
  EXPECT_DOUBLE_EQ(read.GetFactor(), 1.5);
  EXPECT_EQ(read.GetDef(), GetBuiltinSymbol(kSymAircraft));
  EXPECT_TRUE(read.IsEqual(plane));
  // An outline no list holds leaves the current one.
  archive.CreateElement(L"Symbols1", read.GetEntryName().c_str(), L"CMapSym", L"AirplaneSym");
  archive.SetAttrString(L"SymDef", L"Lost outline");
  archive.EndElement();
  read.ReadXml(&archive, L"Symbols1");
  EXPECT_EQ(read.GetDef(), GetBuiltinSymbol(kSymAircraft));
  g_symDefSet = before;
}

TEST_F(SymbolsTest, ThePageBindsItsChosenOutlinesAndTheUsersOwn) {
  EXPECT_EQ(Item<CAirplaneSym>(10)->GetDef()->GetName(), L"Glider 2");  // the page's default
  EXPECT_EQ(Item<COrientationSym>(12)->GetDef()->GetName(), L"Marker");
  EXPECT_EQ(Item<CWindSym>(13)->GetDef()->GetName(), L"Arrow");
  EXPECT_EQ(Item<CFinalGlideSym>(14)->GetDef()->GetName(), L"FinalGlide");
  // A user's wind outline named by the page, and an airplane name no list holds.
  CXmlProfileArchive archive;
  ASSERT_TRUE(archive.Create(L"CONFIG"));
  archive.SetString(L"SymDefWind1", L"Name", L"Sock");
  archive.SetDouble(L"SymDefWind1", L"FactorBase", 1.0);
  archive.SetInt(L"SymDefWind1", L"NumPoints", 3);
  const std::vector<uint8_t> points = {0, 0, 10, 0, 10, 0, 0, 0, 0, 0, 246, 255};
  archive.SetBinary(L"SymDefWind1", L"Points", points.data(), points.size());
  CSymDefSet set;
  set.Load(&archive);
  CSymDefSet* before = g_symDefSet;
  g_symDefSet = &set;
  Page().symWind = L"sock";
  Page().symAirplane = L"Gone";
  // Changing the names on the page does not by itself change the items' outlines; this call looks
  // the names up and binds what it finds. The name "sock" matches "Sock" because case is ignored.
  GetScreenItemFactory().BindOutlines(Page());
  EXPECT_EQ(Item<CWindSym>(13)->GetDef()->GetName(), L"Sock");
  EXPECT_EQ(Item<CWindSym>(13)->GetOutlineRadius(), 10);
  // An unknown name gives the first airplane outline, not the Glider 2 bound before.
  EXPECT_EQ(Item<CAirplaneSym>(10)->GetDef()->GetName(), L"Paraglider 1");
  g_symDefSet = before;
}

}  // namespace
