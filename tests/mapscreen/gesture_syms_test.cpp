#include <gtest/gtest.h>

#include <numbers>

#include "mapscreen/items/ItemText.h"
#include "mapscreen/symbols/GestureSyms.h"
#include "render/canvas/DibCanvas.h"
#include "tests/mapscreen/support/symbol_fixture.h"

using mvtest::SymbolsTest;

namespace {

constexpr double kDegree = std::numbers::pi / 180;

TEST_F(SymbolsTest, TheDragFrameSnapsToTheScreenEdgesAndBesideOtherItems) {
  auto* frame = Item<CDragSym>(2);
  ASSERT_NE(frame, nullptr);
  EXPECT_EQ(frame->persistent, 0);
  frame->SetScreen(240, 320);
  // A 40 x 20 item taken at (100, 100) by its middle.
  frame->BeginDrag({80, 90, 120, 110}, {100, 100});
  const struct {
    int32_t x, y;
    plat::RECT frame;
  } cases[] = {
      {25, 100, {0, 90, 40, 110}},     // 5 pixels from the left edge: flush with it
      {30, 100, {10, 90, 50, 110}},    // 10 pixels: stays
      {217, 312, {200, 300, 240, 320}},  // the bottom right corner
      {100, 100, {80, 90, 120, 110}},
  };
  for (const auto& c : cases) {
    frame->DragTo(c.x, c.y, nullptr);
    EXPECT_EQ(frame->rect.left, c.frame.left) << c.x << "," << c.y;
    EXPECT_EQ(frame->rect.top, c.frame.top) << c.x << "," << c.y;
    EXPECT_EQ(frame->rect.right, c.frame.right) << c.x << "," << c.y;
    EXPECT_EQ(frame->rect.bottom, c.frame.bottom) << c.x << "," << c.y;
  }
  // The stylus offset moves with the snap.
  frame->DragTo(25, 100, nullptr);
  EXPECT_EQ(frame->GetCurrent().x, 20);
  // Another item at 150..190: dropped 4 pixels short of its left edge, the
  // frame comes to lie exactly beside it.
  CMapSym* other = Page().FindSym(16);
  other->visible = 1;
  other->rect = {150, 90, 190, 130};
  frame->DragTo(126, 100, &Page());
  EXPECT_EQ(frame->rect.right, 150);
  EXPECT_EQ(frame->rect.left, 110);
  // Hidden items are not snapped to.
  other->visible = 0;
  frame->DragTo(126, 100, &Page());
  EXPECT_EQ(frame->rect.right, 146);
}

TEST_F(SymbolsTest, TheSimulatorArrowGivesTheCourseOnTheMapAndFramesItsTexts) {
  auto* arrow = Item<CSimArrowSym>(1);
  ASSERT_NE(arrow, nullptr);
  arrow->Layout(nullptr, &Page(), 240, 320);
  const struct {
    double screenDeg, mapDeg;
    double courseDeg;
  } cases[] = {{350, 20, 10}, {90, 0, 90}, {180, 180, 0}};
  for (const auto& c : cases) {
    arrow->SetCourse(c.mapDeg * kDegree, c.screenDeg * kDegree, 20);
    double course = 0, speed = 0;
    arrow->GetResult(course, speed);
    EXPECT_NEAR(course, c.courseDeg * kDegree, 1e-9) << c.screenDeg;
    EXPECT_DOUBLE_EQ(speed, 20);
  }
  arrow->SetStart(100, 100);
  arrow->SetEnd(60, 160);
  const int grow = 2 + mapitems::MeasureText(nullptr, Page().fonts[kFontSymbols], L"H").cy + 1;
  EXPECT_EQ(arrow->rect.left, 60 - grow);
  EXPECT_EQ(arrow->rect.top, 100 - grow);
  EXPECT_EQ(arrow->rect.right, 100 + grow);
  EXPECT_EQ(arrow->rect.bottom, 160 + grow);
}

TEST_F(SymbolsTest, AShortSimulatorArrowShowsOnlyItsLine) {
  auto* arrow = Item<CSimArrowSym>(1);
  arrow->Layout(nullptr, &Page(), 240, 320);
  arrow->SetCourse(0, 90 * kDegree, 20);
  const struct {
    int length;
    bool texts;
  } cases[] = {{6, false}, {150, true}};
  for (const auto& c : cases) {
    arrow->SetStart(40, 100);
    arrow->SetEnd(40 + c.length, 100);
    CDibCanvas window;
    window.Resize(240, 320, false);
    window.FillRect({0, 0, 240, 320}, kGround);
    arrow->PaintOnDc(window.GetDC(), &Page());
    // Ink off the line: the texts above and below it.
    const auto ink = [](plat::COLORREF p) { return mvtest::NearColour(p, mvtest::kBlack); };
    const int off = mvtest::CountPixels(window, {0, 0, 240, 99}, ink) + mvtest::CountPixels(window, {0, 102, 240, 320}, ink);
    EXPECT_EQ(off > 0, c.texts) << c.length;
  }
}

TEST_F(SymbolsTest, TheSimulatorArrowsTextsRunAlongTheLine) {
  auto* arrow = Item<CSimArrowSym>(1);
  arrow->Layout(nullptr, &Page(), 240, 320);
  // A line straight down the screen: the texts stand on their side beside it.
  arrow->SetCourse(0, std::numbers::pi, 20);
  arrow->SetStart(120, 40);
  arrow->SetEnd(120, 280);
  CDibCanvas window;
  window.Resize(240, 320, false);
  window.FillRect({0, 0, 240, 320}, kGround);
  arrow->PaintOnDc(window.GetDC(), &Page());
  const auto ink = [](plat::COLORREF p) { return mvtest::NearColour(p, mvtest::kBlack); };
  // The course on one side, the speed on the other, each turned to run down
  // the line: its ink spans more rows than columns.
  for (const plat::RECT side : {plat::RECT{100, 40, 119, 280}, plat::RECT{121, 40, 140, 280}}) {
    int firstRow = 320, lastRow = -1, firstCol = 240, lastCol = -1;
    for (int y = side.top; y < side.bottom; ++y)
      for (int x = side.left; x < side.right; ++x)
        if (ink(mvtest::PixelAt(window, x, y))) {
          firstRow = std::min(firstRow, y), lastRow = std::max(lastRow, y);
          firstCol = std::min(firstCol, x), lastCol = std::max(lastCol, x);
        }
    ASSERT_GE(lastRow, 0) << side.left;
    EXPECT_GT(lastRow - firstRow, lastCol - firstCol) << side.left;
  }
}

}  // namespace
