#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "config/items/NavBox.h"
#include "config/items/NavBoxLayout.h"
#include "config/settings/Settings.h"
#include "config/shared/ChoiceTexts.h"
#include "config/shared/FaiTriangle.h"
#include "core/geo/Geodesy.h"
#include "core/style/ComboTableRow.h"

namespace {

// An equator triangle with legs in the given proportions of about total metres:
// a point at 0, one at a, and the third placed so the other legs are b and c.
struct Triangle {
  FaiPoint p[3];
};
Triangle Make(double a, double b, double c) {
  const double r = geo::kEarthRadius;
  const double x = (a * a + c * c - b * b) / (2 * a);  // third point's x along the first leg
  const double y = std::sqrt(std::fmax(0.0, c * c - x * x));
  return {{{0, 0}, {static_cast<float>(a / r), 0}, {static_cast<float>(x / r), static_cast<float>(y / r)}}};
}

TEST(FaiTriangle, TheRuleAtItsBoundaries) {
  const struct {
    double a, b, c;
    bool fai;
  } cases[] = {
      {100e3, 100e3, 100e3, true},   // equilateral
      {100e3, 100e3, 60e3, false},   // 23% leg
      {300e3, 300e3, 250e3, true},   // 29% leg, short triangle
      {400e3, 400e3, 200e3, false},  // 20%: short rule wants 28%
      {400e3, 350e3, 250e3, true},   // 1000 km: 25/45 rule, 25% leg
      {460e3, 300e3, 240e3, false},  // 46% leg
  };
  CreateGlobalSettings();
  for (const auto& c : cases) {
    const Triangle t = Make(c.a, c.b, c.c);
    double total = 0;
    EXPECT_EQ(IsFaiTriangle(t.p[0], t.p[1], t.p[2], total), c.fai) << c.a << " " << c.b << " " << c.c;
    EXPECT_NEAR(total, c.a + c.b + c.c, (c.a + c.b + c.c) * 2e-3);
  }
  // A 26% leg passes the 25/45 rule but not the 28% rule; at a total of
  // exactly "FaiDist" the 25/45 rule applies.
  const Triangle t = Make(260e3, 370e3, 370e3);
  double total = 0;
  IsFaiTriangle(t.p[0], t.p[1], t.p[2], total);
  g_settings->taskOptions.faiDist = total;
  EXPECT_TRUE(IsFaiTriangle(t.p[0], t.p[1], t.p[2], total));
  g_settings->taskOptions.faiDist = std::nextafter(total, 1e9);
  EXPECT_FALSE(IsFaiTriangle(t.p[0], t.p[1], t.p[2], total));
  g_settings->taskOptions.fac28 = 0.26 - 1e-3;  // the settings' factor counts
  EXPECT_TRUE(IsFaiTriangle(t.p[0], t.p[1], t.p[2], total));
  DeleteGlobalSettings();
}

TEST(ChoiceTexts, TransparencyBothWays) {
  const struct {
    int32_t transparency;
    const wchar_t* text;
  } cases[] = {{140, L"50%"}, {255, L"0%"}, {0, L"100%"}, {230, L"10%"}, {20, L"90%"}, {300, L"0%"}};
  for (const auto& c : cases) EXPECT_EQ(TransparencyToText(c.transparency), c.text) << c.transparency;
  EXPECT_EQ(TextToTransparency(L"0%"), 255);
  EXPECT_EQ(TextToTransparency(L"100%"), 0);
  EXPECT_EQ(TextToTransparency(L"30%"), 179);
  EXPECT_EQ(TextToTransparency(L"33%"), 255);
  const ComboTableRow empty[] = {{-1, 0, nullptr, 0}};
  EXPECT_EQ(TransparencyToText(128, empty), L"0%");
}

TEST(ChoiceTexts, UtcOffsetsAndFileFilters) {
  const ComboTableRow offsets[] = {{0, 0, L"auto", 0}, {1, 0, L"-1", 0}, {2, 0, L"0", 0},
                                   {3, 0, L"1", 0},    {4, 0, L"2", 0},  {-1, 0, nullptr, 0}};
  EXPECT_EQ(FindUtcOffsetChoice(offsets, 1.0 / 24), L"1");
  EXPECT_EQ(FindUtcOffsetChoice(offsets, -1.0 / 24), L"-1");
  EXPECT_EQ(FindUtcOffsetChoice(offsets, 0.0), L"0");
  EXPECT_EQ(FindUtcOffsetChoice(offsets, 5.0 / 24), L"auto");
  EXPECT_EQ(FindUtcOffsetChoice(offsets, 2.0), L"auto");
  EXPECT_EQ(ParseUtcOffsetChoice(&offsets[0], L"auto"), -100.0);
  EXPECT_EQ(ParseUtcOffsetChoice(nullptr, L"2"), -100.0);
  EXPECT_DOUBLE_EQ(ParseUtcOffsetChoice(&offsets[0], L"-2"), -2.0 / 24);
  EXPECT_EQ(FormatFileFilter(0, L"IGC files", true, L"%s|*.igc|%s|*.*||"), L"IGC files|*.igc|All Files|*.*||");
  EXPECT_EQ(FormatFileFilter(0, L"Tasks", false, L"%s|*.tsk||"), L"Tasks|*.tsk||");
}

TEST(ChoiceTexts, UpdatesAreDueEveryHalfSecondOnBothClocks) {
  constexpr double kMs = 1.0 / 86400000.0;
  const double t0 = 46000.5;
  const uint32_t tick0 = 0xFFFFFF00u;  // the counter wraps in between
  UpdateStamp stamp;
  const struct {
    double now;
    uint32_t tick;
    bool due;
  } steps[] = {
      {t0, tick0, true},                       // first call
      {t0 + 100 * kMs, tick0 + 100, false},
      {t0 + 900 * kMs, tick0 + 300, false},    // the tick counter says 300 ms
      {t0 + 900 * kMs, tick0 + 600, true},     // both past 500 ms (tick wrapped)
      {t0 - 60000 * kMs, tick0 + 5000, false}, // clock set back a minute
      {t0 + 1000 * kMs, tick0 + 9000, false},  // still before the stamp + 500 ms
      {t0 + 1500 * kMs, tick0 + 9500, true},
  };
  for (const auto& step : steps) EXPECT_EQ(CheckUpdateDueAt(stamp, step.now, step.tick), step.due) << step.tick - tick0;
  UpdateStamp real;
  EXPECT_TRUE(CheckUpdateDue(real));
}

TEST(NavBoxLayout, RowsFromTheBottomLeft) {
  std::vector<CMapSym*> boxes;
  for (int i = 0; i < 4; ++i) {
    CMapSym* box = new CNavBox(1, L"B", 100 + i, L"", 0, true);
    box->rect = {0, 0, i == 2 ? 300 : 100, 40};  // the third is wider than the area
    boxes.push_back(box);
  }
  BeginNavBoxLayoutForArea(240, 320);
  for (CMapSym* box : boxes) PlaceNextNavBox(*box);
  const struct {
    int32_t left, top;
  } want[] = {{0, 280}, {100, 280}, {-60, 240}, {0, 200}};  // too wide: its own row, flush right
  for (size_t i = 0; i < boxes.size(); ++i) {
    EXPECT_EQ(boxes[i]->rect.left, want[i].left) << i;
    EXPECT_EQ(boxes[i]->rect.top, want[i].top) << i;
    boxes[i]->Release();
  }
}

// A new row starts above the tallest box of the row below.
TEST(NavBoxLayout, ARowStartsAboveTheTallestBoxBelow) {
  std::vector<CMapSym*> boxes;
  for (int32_t height : {60, 40, 40}) {
    CMapSym* box = new CNavBox(1, L"B", 100, L"", 0, true);
    box->rect = {0, 0, 100, height};
    boxes.push_back(box);
  }
  BeginNavBoxLayoutForArea(240, 320);
  for (CMapSym* box : boxes) PlaceNextNavBox(*box);
  EXPECT_EQ(boxes[0]->rect.top, 260);
  EXPECT_EQ(boxes[1]->rect.top, 280);
  EXPECT_EQ(boxes[2]->rect.bottom, 260);
  EXPECT_EQ(boxes[2]->rect.left, 0);
  for (CMapSym* box : boxes) box->Release();
}

TEST(NavBoxLayout, ArrangeIsAOneTimeRequestForAMapPage) {
  CreateGlobalSettings();
  SetMapViewSizeSource([](int32_t& w, int32_t& h) {
    w = 480;
    h = 272;
    return true;
  });
  CMapPage& page = g_settings->GetPage(0);
  for (CMapSym* item : page.items) item->rect = {0, 0, 80, 30};
  ArrangeNavBoxes(0);
  EXPECT_EQ(page.autoPlaceNavBoxes, 0);
  EXPECT_EQ(page.FindSym(53)->rect.top, 242);  // first visible navbox at the bottom left
  EXPECT_EQ(page.FindSym(53)->rect.left, 0);
  EXPECT_EQ(page.FindSym(34)->rect.left, 80);
  EXPECT_EQ(page.FindSym(10)->rect.left, 0);  // symbols are not flowed
  EXPECT_EQ(page.FindSym(10)->rect.top, 0);
  ArrangeNavBoxes(5);  // not a map page: nothing
  SetMapViewSizeSource(nullptr);
  EXPECT_FALSE(BeginNavBoxLayout());
  DeleteGlobalSettings();
}

}  // namespace
