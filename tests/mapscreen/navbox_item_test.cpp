// The navbox as a screen item: its size from the page's fonts, its box,
// title band and lines on the canvas at two screen sizes, the new layout on
// font changes, and the free place a navbox takes when switched on.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "config/items/NavBoxLayout.h"
#include "config/items/NavBoxTable.h"
#include "config/mappage/MapPage.h"
#include "core/style/ScreenScale.h"
#include "mapscreen/items/ItemText.h"
#include "mapscreen/navbox/MapNavBox.h"
#include "render/canvas/Canvas.h"
#include "tests/mapscreen/support/screen_fixture.h"

using mvtest::NearColour;
using mvtest::PixelAt;

namespace {

constexpr plat::COLORREF kBlue = 0xC08040;  // the map under the boxes
constexpr plat::COLORREF kWhite = 0xFFFFFF;
constexpr plat::COLORREF kBlack = 0x000000;

class NavBoxItemTest : public mvtest::ScreenItemsTest {
 protected:
  CMapNavBox& Box(int32_t id) { return *Item<CMapNavBox>(id); }
  // Pixels of colour within the rectangle.
  static int Count(const CCanvas& canvas, const plat::RECT& r, plat::COLORREF colour) {
    int n = 0;
    for (int y = r.top; y < r.bottom; ++y)
      for (int x = r.left; x < r.right; ++x) n += NearColour(PixelAt(canvas, x, y), colour) ? 1 : 0;
    return n;
  }
};

TEST_F(NavBoxItemTest, TheFactoryMakesEveryNavBoxADrawingOne) {
  int navBoxes = 0;
  for (CMapSym* item : Page().items) {
    if (item->GetKind() != CMapSym::kNavBox) continue;
    ++navBoxes;
    EXPECT_NE(dynamic_cast<CMapNavBox*>(item), nullptr) << item->id;
  }
  EXPECT_EQ(navBoxes, 81);
  EXPECT_EQ(Box(65).numLines, 1) << "the buttons keep their form";
  EXPECT_EQ(Box(65).actionId, 30319);
}

TEST_F(NavBoxItemTest, SizeFromTheFontsAndCellsOfTheScreenWidth) {
  const int32_t lineWidth = mapitems::MeasureText(nullptr, Page().fonts[kFontNavBoxLine1], L"LINE1").cx;
  ASSERT_GT(lineWidth, 0);
  for (int32_t width : {240, 480, 320}) {
    const int32_t cell = NavBoxCellWidth(Page(), nullptr, 0, width);
    EXPECT_EQ(cell, width / (width / lineWidth)) << width;
    EXPECT_GE(cell, lineWidth);
  }
  CMapNavBox& three = Box(34);
  CMapNavBox& two = Box(36);
  CMapNavBox& one = Box(65);
  two.numLines = 2;
  three.width = 2;
  for (CMapNavBox* box : {&three, &two, &one}) box->Layout(nullptr, &Page(), 240, 320);
  const int32_t h3 = three.rect.bottom - three.rect.top, h2 = two.rect.bottom - two.rect.top,
                h1 = one.rect.bottom - one.rect.top;
  EXPECT_GT(h3, h2);
  EXPECT_GT(h2, h1);
  EXPECT_EQ(three.rect.right - three.rect.left, 2 * NavBoxCellWidth(Page(), nullptr, 0, 240));
  // Unplaced: bottom left, kept at the bottom through a rotation.
  EXPECT_EQ(three.rect.left, 0);
  EXPECT_EQ(three.rect.bottom, 320);
  EXPECT_EQ(three.anchor, 2);
  three.Layout(nullptr, &Page(), 320, 240);
  EXPECT_EQ(three.rect.bottom, 240);
  // An empty value is measured as "H": the box does not shrink before its first value.
  three.SetLine1(L"H");
  three.SetLine2(L"H");
  three.Layout(nullptr, &Page(), 320, 240);
  EXPECT_EQ(three.rect.bottom - three.rect.top, h3);
  // A larger font size makes a taller box.
  three.fontIdx = 2;
  three.Layout(nullptr, &Page(), 320, 240);
  EXPECT_GT(three.rect.bottom - three.rect.top, h3);
}

struct Frame {
  int width, height;
};

// Four boxes over a blue map, written as a picture of each size.
TEST_F(NavBoxItemTest, BoxesTitleBandsAndLinesAtTwoScreenSizes) {
  for (const Frame size : {Frame{240, 320}, Frame{480, 640}}) {
    SetScreenMeasurement(96, size.width, size.height);
    settings = std::make_unique<CSettings>(false);
    CCanvas canvas(size.width, size.height);
    canvas.FillRect({0, 0, size.width, size.height}, kBlue);
    const int W = size.width, H = size.height;

    CMapNavBox& dis = Box(34);  // opaque, three lines
    dis.SetLine1(L"25.0");
    dis.SetLine2(L"km");
    dis.alpha = 0;
    dis.Layout(&canvas, &Page(), W, H);
    dis.MoveTo(0, H / 8, W, H);
    CMapNavBox& mc = Box(65);  // a button: one line, no title band
    mc.alpha = 0;
    mc.Layout(&canvas, &Page(), W, H);
    mc.MoveTo(W / 2, H / 8, W, H);
    CMapNavBox& plain = Box(29);  // fill as its title colour: neither frame nor band
    plain.SetLine1(L"350\u00b0");
    plain.alpha = 0;
    plain.fillStyle.SetColor(0x00FFFF, true, true);
    plain.titleStyle.SetColor(0x00FFFF, true, true);
    plain.Layout(&canvas, &Page(), W, H);
    plain.MoveTo(0, H / 2, W, H);
    CMapNavBox& glass = Box(23);  // translucent, ending just short of the right edge
    glass.SetLine1(L"1500");
    glass.SetLine2(L"m");
    glass.Layout(&canvas, &Page(), W, H);
    glass.MoveTo(W - (glass.rect.right - glass.rect.left) - 3, H / 2, W, H);
    for (CMapNavBox* box : {&dis, &mc, &plain, &glass}) box->Draw(&canvas, &Page(), false);
    const std::string name = "navboxes-" + std::to_string(W) + "x" + std::to_string(H) + ".png";
    EXPECT_FALSE(mvtest::WriteCanvasPng(canvas, name).empty());

    const std::string at = " at " + std::to_string(W);
    const plat::RECT& d = dis.rect;
    const int mid = (d.top + d.bottom) / 2;
    EXPECT_TRUE(NearColour(PixelAt(canvas, d.left, mid), kBlack)) << "frame" << at;
    EXPECT_TRUE(NearColour(PixelAt(canvas, d.left + 2, d.top + 1), kBlack)) << "title band" << at;
    EXPECT_TRUE(NearColour(PixelAt(canvas, d.left + 2, d.bottom - 2), kWhite)) << "fill" << at;
    const int bandHeight = mapitems::MeasureText(&canvas, Page().fonts[kFontNavBoxTitle], L"Dis").cy;
    EXPECT_GT(Count(canvas, {d.left + 1, d.top, d.right - 1, d.top + bandHeight}, kWhite), 5) << "title text" << at;
    EXPECT_GT(Count(canvas, {d.left + 1, d.top + bandHeight, d.right - 1, d.bottom - 1}, kBlack), 10)
        << "value text" << at;

    const plat::RECT& m = mc.rect;
    const int boxWidth = m.right - m.left;
    EXPECT_LT(Count(canvas, {m.left + 1, m.top + 2, m.right - 1, m.top + 3}, kBlack), boxWidth / 2)
        << "no band on a button" << at;
    EXPECT_GT(Count(canvas, {d.left + 1, d.top + 2, d.right - 1, d.top + 3}, kBlack), (d.right - d.left) / 2)
        << "the band of a titled box" << at;
    EXPECT_TRUE(NearColour(PixelAt(canvas, m.left, (m.top + m.bottom) / 2), kBlack)) << at;
    EXPECT_GT(Count(canvas, m, kBlack), 10 + 2 * (m.bottom - m.top)) << "its label" << at;

    const plat::RECT& p = plain.rect;
    EXPECT_TRUE(NearColour(PixelAt(canvas, p.left, (p.top + p.bottom) / 2), 0x00FFFF)) << "no frame" << at;
    EXPECT_TRUE(NearColour(PixelAt(canvas, p.left + 2, p.top + 1), 0x00FFFF)) << "no band" << at;

    const plat::RECT& g = glass.rect;
    EXPECT_EQ(g.right, W - 3) << "the stored rectangle keeps its place";
    const plat::COLORREF seen = PixelAt(canvas, g.left + 2, g.bottom - 2);
    EXPECT_FALSE(NearColour(seen, kWhite)) << "a quarter transparent" << at;
    EXPECT_FALSE(NearColour(seen, kBlue)) << at;
    EXPECT_GT(seen & 0xFF, kBlue & 0xFF) << "whiter than the map" << at;
    EXPECT_TRUE(NearColour(PixelAt(canvas, W - 1, g.bottom - 2), seen)) << "filled to the screen edge" << at;
    EXPECT_GE(Count(canvas, {W - 2, g.bottom - 2, W, g.bottom - 1}, kBlack), 1) << "framed at the edge" << at;
  }
  SetScreenMeasurement(96, 240, 320);
}

// The unit joins the value on a wide box of two lines, unless that does not
// fit or the value keeps its lines apart.
TEST_F(NavBoxItemTest, TheUnitFollowsTheValueOnAWideTwoLineBox) {
  CCanvas canvas(240, 320);
  const auto inked = [&](CMapNavBox& box, const wchar_t* unit) {
    canvas.FillRect({0, 0, 240, 320}, kWhite);
    box.numLines = 2;
    box.width = 2;
    box.alpha = 0;
    box.SetLine1(L"25");
    box.SetLine2(unit);
    box.Layout(&canvas, &Page(), 240, 320);
    box.Draw(&canvas, &Page(), false);
    const int32_t top = box.rect.top + mapitems::MeasureText(&canvas, Page().fonts[kFontNavBoxTitle], L"H").cy;
    return Count(canvas, {box.rect.left + 1, top, box.rect.right - 1, box.rect.bottom - 1}, kBlack);
  };
  EXPECT_GT(inked(Box(34), L"km"), inked(Box(34), L""));
  EXPECT_EQ(inked(Box(53), L"km"), inked(Box(53), L"")) << "the target's code stays off the name line";
  Box(34).width = 1;
  EXPECT_EQ(inked(Box(34), L"a unit far too long to fit beside the value"), inked(Box(34), L""));
}

TEST_F(NavBoxItemTest, ANewLayoutWhenItsFontsChange) {
  auto before = std::make_unique<CSettings>(false);
  g_defaultSettings = before.get();
  CMapNavBox& box = Box(34);
  EXPECT_FALSE(box.NeedsLayout(0x80, &Page(), 0)) << "same fonts";
  EXPECT_TRUE(box.NeedsLayout(0x800, &Page(), 0));
  EXPECT_FALSE(box.NeedsLayout(0x800, &Page(), -1));
  Page().fonts[kFontNavBoxLine2].SetColor(0x0000FF);
  EXPECT_FALSE(box.NeedsLayout(0x80, &Page(), 0)) << "a colour alone needs no new layout";
  plat::LOGFONTW font{};
  Page().fonts[kFontNavBoxLine2].GetLogFont(&font);
  font.lfHeight -= 4;
  Page().fonts[kFontNavBoxLine2].SetLogFont(&font);
  EXPECT_TRUE(box.NeedsLayout(0x80, &Page(), 0));
  EXPECT_FALSE(box.NeedsLayout(0x40, &Page(), 0)) << "fonts not among the changes";
  box.fontIdx = 1;
  EXPECT_FALSE(box.NeedsLayout(0x80, &Page(), 0)) << "the other size is unchanged";
  g_defaultSettings = nullptr;
}

// The map view's size the placement sees.
plat::SIZE g_view{240, 320};

class NavBoxPlacementTest : public NavBoxItemTest {
 protected:
  void SetUp() override {
    NavBoxItemTest::SetUp();
    g_settings = settings.get();
    g_view = {240, 320};
    SetMapViewSizeSource([](int32_t& w, int32_t& h) {
      w = g_view.cx;
      h = g_view.cy;
      return true;
    });
  }
  void TearDown() override {
    SetMapViewSizeSource(nullptr);
    g_settings = nullptr;
    NavBoxItemTest::TearDown();
  }
  void HideAll() {
    for (CMapSym* item : Page().items) item->SetVisible(false);
  }
  // The value id of the n-th navbox not used by name in these tests.
  static int32_t Other(int n) {
    for (const NavBoxRow& row : g_navBoxTable) {
      if (row.valueId == 23 || row.valueId == 29 || row.valueId == 34 || row.valueId == 36) continue;
      if (n-- == 0) return row.valueId;
    }
    return -1;
  }
  // A shown navbox with its corner there.
  CMapSym& Shown(int32_t id, int32_t left, int32_t top, int32_t w = 60, int32_t h = 40) {
    CMapSym& box = *Page().FindSym(id);
    box.visible = 1;
    box.rect = {left, top, left + w, top + h};
    return box;
  }
  std::vector<CMapSym*> NavBoxes() {
    std::vector<CMapSym*> boxes;
    for (CMapSym* item : Page().items)
      if (item->GetKind() == CMapSym::kNavBox) boxes.push_back(item);
    return boxes;
  }
  // The first two shown navboxes that cover each other, or one outside the
  // view (when inside is asked); empty when none.
  std::string Clash(bool inside) {
    std::vector<CMapSym*> shown;
    for (CMapSym* box : NavBoxes())
      if (box->IsVisible(&Page())) shown.push_back(box);
    for (size_t i = 0; i < shown.size(); ++i) {
      const plat::RECT& a = shown[i]->rect;
      if (inside && (a.left < 0 || a.top < 0 || a.right > g_view.cx || a.bottom > g_view.cy))
        return std::to_string(shown[i]->id) + " outside";
      for (size_t j = i + 1; j < shown.size(); ++j) {
        const plat::RECT& b = shown[j]->rect;
        if (a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom)
          return std::to_string(shown[i]->id) + " over " + std::to_string(shown[j]->id);
      }
    }
    return "";
  }
};

TEST_F(NavBoxPlacementTest, SwitchedOnItTakesItsOldPlaceOrTheLowestLeftmostFreeOne) {
  HideAll();
  Shown(34, 0, 280);
  CMapSym& box = *Page().FindSym(36);
  box.rect = {0, 280, 60, 320};
  box.SetVisible(true);
  EXPECT_EQ(box.rect.left, 60) << "beside the box at its old place, not over it";
  EXPECT_EQ(box.rect.top, 280);
  EXPECT_EQ(box.anchor, 2);
  // Its old place free: it stays there.
  CMapSym& kept = *Page().FindSym(23);
  kept.rect = {100, 100, 160, 140};
  kept.SetVisible(true);
  EXPECT_EQ(kept.rect.left, 100);
  EXPECT_EQ(kept.rect.top, 100);
  // The bottom row full: the row above, at the left edge.
  Shown(Other(0), 120, 280);
  Shown(Other(1), 180, 280);
  CMapSym& late = *Page().FindSym(29);
  late.rect = {0, 280, 60, 320};
  late.SetVisible(true);
  EXPECT_EQ(late.rect.left, 0);
  EXPECT_EQ(late.rect.top, 240);
  EXPECT_EQ(Clash(true), "");
}

TEST_F(NavBoxPlacementTest, OnlyASwitchToVisibleWithAMapViewMovesIt) {
  HideAll();
  Shown(34, 0, 280);
  CMapSym& shown = Shown(36, 0, 280);
  shown.SetVisible(true);
  EXPECT_EQ(shown.rect.left, 0) << "already visible";
  CMapSym& box = *Page().FindSym(29);
  box.rect = {0, 280, 60, 320};
  SetMapViewSizeSource(nullptr);
  box.SetVisible(true);
  EXPECT_EQ(box.rect.left, 0) << "no map view";
}

// With no free place left every shown box flows afresh in rows.
TEST_F(NavBoxPlacementTest, WithNoRoomLeftTheBoxesFlowAfresh) {
  HideAll();
  // Seven rows 10 pixels off the rows a flow makes: no gap is 40 pixels high.
  for (int i = 0; i < 7; ++i) Shown(Other(i), 0, 250 - 40 * i, 240, 40);
  CMapSym& wide = *Page().FindSym(29);
  wide.rect = {0, 280, 240, 320};
  wide.SetVisible(true);
  EXPECT_EQ(Clash(true), "");
  EXPECT_EQ(Page().FindSym(Other(0))->rect.top, 280) << "the first box at the bottom";
}

// The default set with any one box switched on, any shown box switched off
// and another on (the page applies the switches off first), and the boxes
// switched on one after another while they fit, at each screen size: no box
// covers another and each lies inside the view.
TEST_F(NavBoxPlacementTest, EverySetThePageAllowsIsLaidOutWithoutOverlap) {
  for (const plat::SIZE view : {plat::SIZE{240, 320}, plat::SIZE{480, 272}, plat::SIZE{800, 480}, plat::SIZE{1280, 720}}) {
    g_view = view;
    settings = std::make_unique<CSettings>(false);
    g_settings = settings.get();
    for (CMapSym* box : NavBoxes()) box->Layout(nullptr, &Page(), view.cx, view.cy);
    ArrangeNavBoxesIn(0, view.cx, view.cy);
    ASSERT_EQ(Clash(true), "") << view.cx << "x" << view.cy;
    const std::vector<CMapSym*> boxes = NavBoxes();
    std::vector<std::pair<plat::RECT, int32_t>> kept;
    for (CMapSym* box : boxes) kept.emplace_back(box->rect, box->visible);
    const auto restore = [&] {
      for (size_t i = 0; i < boxes.size(); ++i) std::tie(boxes[i]->rect, boxes[i]->visible) = kept[i];
    };
    std::vector<CMapSym*> shown, hidden;
    for (CMapSym* box : boxes) (box->visible ? shown : hidden).push_back(box);
    std::vector<CMapSym*> offs = {nullptr};
    offs.insert(offs.end(), shown.begin(), shown.end());
    for (CMapSym* off : offs) {
      for (CMapSym* on : hidden) {
        if (off) off->SetVisible(false);
        on->SetVisible(true);
        EXPECT_EQ(Clash(true), "") << view.cx << "x" << view.cy << " off " << (off ? off->id : 0) << " on " << on->id;
        restore();
      }
    }
    // All of them one after another, as long as they take less than three
    // quarters of the view (beyond that rows of them no longer fit).
    int64_t area = 0;
    for (CMapSym* box : shown) area += int64_t(box->rect.right - box->rect.left) * (box->rect.bottom - box->rect.top);
    for (CMapSym* on : hidden) {
      area += int64_t(on->rect.right - on->rect.left) * (on->rect.bottom - on->rect.top);
      if (area > int64_t(view.cx) * view.cy * 3 / 4) break;
      on->SetVisible(true);
      EXPECT_EQ(Clash(true), "") << view.cx << "x" << view.cy << " up to " << on->id;
    }
  }
}

}  // namespace
