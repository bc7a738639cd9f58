/*
 * Checks the map screen's small items and the choice of scale behind the zoom bar. The fixture's
 * page supplies the items. Drawing tests call Layout first, because it sets the rectangle and bar
 * length the later checks rely on, then Draw, then read pixels back. Each canvas is filled green
 * beforehand, so that untouched pixels can be told from drawn ones.
 */
#include <gtest/gtest.h>

#include "core/settings/XmlProfileArchive.h"
#include "mapscreen/items/FileSym.h"
#include "mapscreen/items/TaskSym.h"
#include "mapscreen/items/WarnSym.h"
#include "mapscreen/items/ZoomSym.h"
#include "config/zoom/ZoomScales.h"
#include "core/geo/Geodesy.h"
#include "render/projection/Projection.h"
#include "render/canvas/Canvas.h"
#include "tests/mapscreen/support/screen_fixture.h"

using mvtest::PixelAt;
using mvtest::ScreenItemsTest;

namespace {

// The limit is a fifth of the width. 35000 m on 800 pixels is 43.75 m a pixel, so 160 pixels cover
// 7 km, 5 is the largest step that fits, and 5000 / 43.75 gives 114 pixels. A width of zero has to
// give no scale too: -16384 with a bar of -1.
TEST(ZoomScale, TheLargestRoundValueThatFitsAFifthOfTheScreen) {
  const struct {
    double screenDist;
    int32_t width;
    double value;
    int32_t bar;
  } cases[] = {
      {24000, 240, 2, 20},    // 0.1 km a pixel, at most 4.8 km
      {800, 240, 0.1, 30},    // 0.0033 km a pixel: the smallest step
      {200, 240, -16384, -1}, // below the smallest step: no scale
      {2e6, 480, 200, 48},    // beyond the table: its largest entry
      {35000, 800, 5, 114},
      {1000, 0, -16384, -1},
  };
  for (const auto& c : cases) {
    const ZoomScale s = ChooseZoomScale(c.screenDist, c.width, 0.001);
    EXPECT_DOUBLE_EQ(s.value, c.value) << c.screenDist << " on " << c.width;
    EXPECT_EQ(s.barLength, c.bar) << c.screenDist << " on " << c.width;
  }
}

TEST_F(ScreenItemsTest, TheFactoryMakesTheDrawingTypesWithTheirLooks) {
  // Item gives null when the object is not of the type asked for, so these lines prove the created
  // type and also guard the loop below, which uses the pointers unchecked.
  ASSERT_NE(Item<CFileSym>(11), nullptr);
  ASSERT_NE(Item<CTaskSym>(15), nullptr);
  ASSERT_NE(Item<CZoomSym>(16), nullptr);
  ASSERT_NE(Item<CWarnSym>(18), nullptr);
  const struct {
    int32_t id;
    int32_t anchor;
    uint8_t alpha;
  } cases[] = {{11, 1, 0}, {15, 1, 0}, {16, 1, 255}, {18, 0, 0}};
  for (const auto& c : cases) {
    const CMapSym* item = Page().FindSym(c.id);
    EXPECT_EQ(item->anchor, c.anchor) << c.id;
    EXPECT_EQ(item->alpha, c.alpha) << c.id;
  }
  // Types not drawn yet stay the plain items with their settings.
  EXPECT_EQ(Page().FindSym(5)->alpha, 0);
  EXPECT_EQ(Page().FindSym(9)->fastRefresh, 1);
}

TEST_F(ScreenItemsTest, FirstLayoutPlacesEachItemAtItsCornerAndKeepsItThroughRotation) {
  for (int32_t id : {11, 15, 16, 18}) {
    CMapSym* item = Page().FindSym(id);
    item->Layout(nullptr, &Page(), 240, 320);
    const plat::RECT placed = item->rect;
    EXPECT_GT(placed.right - placed.left, 0) << id;
    EXPECT_GT(placed.bottom - placed.top, 0) << id;
    EXPECT_LE(placed.right, 240) << id;
    // Distance of the left edge from the screen's right side, which items 11 and 15 have to keep:
    // a left edge at 180 of 240 is 60 from the side and moves to 260 of 320.
    const int32_t fromRight = 240 - placed.left;
    item->Layout(nullptr, &Page(), 320, 240);
    if (id == 18) {
      EXPECT_EQ(item->rect.left, 0);  // the box spans the screen
      EXPECT_EQ(item->rect.right, 320);
    } else if (id == 16) {
      EXPECT_EQ(item->rect.right - item->rect.left, 320 / 5);  // the bar's room follows the width
      EXPECT_LE(item->rect.right, 320);
    } else {
      EXPECT_EQ(320 - item->rect.left, fromRight) << id;
      EXPECT_EQ(item->rect.top, placed.top) << id;
    }
  }
}

TEST_F(ScreenItemsTest, TheScaleBarWithoutAScaleKeepsItsBoxAndDrawsNothing) {
  CZoomSym* zoom = Item<CZoomSym>(16);
  Page().screenDist = 24000;
  zoom->Layout(nullptr, &Page(), 240, 320);
  const plat::RECT box = zoom->rect;
  // No step fits at 200 m, so this second layout must set the bar to -1 yet leave the box from the
  // first one.
  Page().screenDist = 200;
  zoom->Layout(nullptr, &Page(), 240, 320);
  EXPECT_EQ(zoom->barLength, -1);
  EXPECT_EQ(zoom->rect.left, box.left);
  EXPECT_EQ(zoom->rect.bottom, box.bottom);
  CCanvas canvas(240, 320);
  canvas.FillRect({0, 0, 240, 320}, 0x00FF00);
  zoom->Draw(&canvas, &Page(), false);
  // The bracket would show in the bottom row. It is compared with a corner pixel rather than the
  // fill value, since the canvas may round colours to its own format.
  for (int x = box.left; x < box.right; ++x) EXPECT_EQ(PixelAt(canvas, x, box.bottom - 1), PixelAt(canvas, 0, 0));
}

// At every zoom of the map's table and on every screen width, the bar spans
// on the map (as the map's projection puts two points its distance apart)
// the distance it is labelled with.
TEST_F(ScreenItemsTest, TheScaleBarSpansItsDistanceOnTheMapAtEveryZoom) {
  CZoomSym* zoom = Item<CZoomSym>(16);
  constexpr double kLon = 0.25, kLat = 0.62;
  for (int32_t width : {240, 480, 800}) {
    for (ZoomScaleRow* row = GetBuiltinZoomTable(kMapZoomTable); row->id >= 0; ++row) {
      if (row->textId != 0 || row->value <= 0) continue;
      Page().screenDist = ZoomScaleRowDistance(*row);
      zoom->Layout(nullptr, &Page(), width, 320);
      if (zoom->barLength < 0) continue;
      CMapProjection map;
      map.SetView(width / 2, 160, kLon, kLat, Page().screenDist, width);
      double lon = 0, lat = 0;
      // A bearing of a quarter circle is due east, so the x difference alone gives the length on
      // the screen.
      Destination(lon, lat, kLon, kLat, zoom->value * 1000.0, geo::kPi / 2);
      int32_t x0 = 0, y0 = 0, x1 = 0, y1 = 0;
      map.WorldToScreen(kLon, kLat, &x0, &y0);
      map.WorldToScreen(lon, lat, &x1, &y1);
      const int32_t spanned = x1 - x0;
      // A short bar may miss by one pixel from rounding; beyond 50 pixels the 2 percent takes
      // over, which is 2 pixels for a span of 100.
      EXPECT_NEAR(zoom->barLength, spanned, std::max(1.0, spanned * 0.02))
          << zoom->value << " km at " << Page().screenDist << " m on " << width;
      EXPECT_LE(zoom->barLength, width / 5 + 1) << Page().screenDist << " on " << width;
    }
  }
}

TEST_F(ScreenItemsTest, TheScaleBarDrawsItsBracketOfTheBarLength) {
  CZoomSym* zoom = Item<CZoomSym>(16);
  Page().screenDist = 24000;
  zoom->Layout(nullptr, &Page(), 240, 320);
  ASSERT_EQ(zoom->barLength, 20);
  CCanvas canvas(240, 320);
  canvas.FillRect({0, 0, 240, 320}, 0x00FF00);
  zoom->Draw(&canvas, &Page(), false);
  const int y = zoom->rect.bottom - 1;
  // The bar is centred in the box: in one 48 pixels wide it starts 14 from the left edge.
  const int x1 = (zoom->rect.left + zoom->rect.right - 20) / 2;
  EXPECT_EQ(PixelAt(canvas, x1, y), 0u);
  EXPECT_EQ(PixelAt(canvas, x1 + 20, y), 0u);
  EXPECT_NE(PixelAt(canvas, x1 - 2, y), 0u);
  EXPECT_NE(PixelAt(canvas, x1 + 22, y), 0u);
}

TEST_F(ScreenItemsTest, ReadingTheProfileHidesTheItemsTheViewShows) {
  CXmlProfileArchive archive;
  ASSERT_TRUE(archive.Create(L"CONFIG"));
  for (int32_t id : {11, 15, 18}) {
    CMapSym* item = Page().FindSym(id);
    // Starting from 1 shows that the 0 comes from the round trip and not from the item's earlier
    // state.
    item->visible = 1;
    item->WriteXml(&archive, L"Symbols1");
    item->ReadXml(&archive, L"Symbols1");
    EXPECT_EQ(item->visible, 0) << id;
  }
  EXPECT_EQ(Item<CTaskSym>(15)->line2, L"--:--:--");
  EXPECT_EQ(Item<CTaskSym>(15)->line1, L"Start");
}

TEST_F(ScreenItemsTest, AStartTextWiderThanTheBoxIsClippedAtTheBox) {
  CTaskSym* task = Item<CTaskSym>(15);
  task->Layout(nullptr, &Page(), 240, 320);
  task->SetLine1(L"WWWWWWWWWWWWWWWWWWWWWWWWWWWWWW");
  task->SetLine2(L"1");
  CCanvas canvas(240, 320);
  canvas.FillRect({0, 0, 240, 320}, 0x00FF00);
  task->Draw(&canvas, &Page(), false);
  const plat::RECT r = task->rect;
  for (int y = r.top; y < r.bottom; ++y) {
    if (r.left > 0) EXPECT_EQ(PixelAt(canvas, r.left - 1, y), PixelAt(canvas, 0, 0)) << y;
  }
  // The box is filled dark; the long line's first letter starts inside it.
  EXPECT_NE(PixelAt(canvas, r.left + 1, r.top + 1), PixelAt(canvas, 0, 0));
}

// CopyFrom accepts another item type: the common id is taken over, 11 here, while line1 changes
// only when the source is a start item as well.
TEST_F(ScreenItemsTest, CopyingTakesTheStartLinesOnlyFromAStartItem) {
  CTaskSym* task = Item<CTaskSym>(15);
  task->SetLine1(L"Start opens");
  CTaskSym other;
  other.CopyFrom(*task);
  EXPECT_EQ(other.line1, L"Start opens");
  CTaskSym fromFile;
  fromFile.SetLine1(L"keep");
  fromFile.CopyFrom(*Page().FindSym(11));
  EXPECT_EQ(fromFile.line1, L"keep");
  EXPECT_EQ(fromFile.id, 11);
}

}  // namespace
