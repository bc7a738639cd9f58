// The status and statistics pages: the statistics tabs stepped by taps on
// either half (wrapping round the four), and content shorter than the
// screen that cannot be scrolled away from the top.
#include <gtest/gtest.h>

#include "config/settings/Settings.h"
#include "tests/mapscreen/support/map_input.h"

namespace {

using mvtest::MapInputTest;

int DarkPixelsAbove(CDibCanvas& canvas, int width, int bottom) {
  int dark = 0;
  for (int y = 0; y < bottom; ++y)
    for (int x = 0; x < width; ++x) dark += (mvtest::PixelAt(canvas, x, y) & 0xFFFFFF) == 0;
  return dark;
}

TEST_F(MapInputTest, ATapOnEitherHalfOfTheStatisticsStepsItsTabRoundTheFour) {
  Open(240, 320);
  settings->SetPageIndex(CSettings::kStatisticsPage);
  Fly(146.3, -36.0);
  const struct {
    int32_t from;
    int x, y;
    int32_t to;
  } cases[] = {
      {0, 100, 250, 3},  // left half: back, from the first tab to the last
      {3, 140, 250, 0},  // right half: on, from the last to the first
      {1, 30, 250, 0},   // a tap in the left third is no swipe: still the left half
      {1, 220, 250, 2},
      {2, 140, 40, 2},  // the thermal bars above do not step
  };
  for (const auto& c : cases) {
    settings->system.statPage = c.from;
    view->Refresh(1);
    Play({{c.x, c.y}, {c.x, c.y}});
    EXPECT_EQ(settings->system.statPage, c.to) << c.from << " at " << c.x << "," << c.y;
  }
  EXPECT_TRUE(FrameCommands().empty()) << "no tap reached a command";
}

TEST_F(MapInputTest, TheStatusPageShowsTheFixAndStaysAtTheTopWhenShorterThanTheScreen) {
  Open(240, 320);
  settings->SetPageIndex(CSettings::kInfoPage);
  Fly(146.3, -36.0);
  const int atTop = DarkPixelsAbove(view->GetBackBuffer(), 240, 60);
  EXPECT_GT(atTop, 0) << "titles and values";
  // Shorter than the screen, it cannot be dragged up or down: every picture
  // while the stylus moves has it at the top.
  for (int dy : {-80, 80}) {
    plat::SendMessage(view->m_hWnd, plat::WM_LBUTTONDOWN, 1, At({120, 150}));
    plat::SendMessage(view->m_hWnd, plat::WM_MOUSEMOVE, 1, At({120, 150 + dy / 2}));
    plat::SendMessage(view->m_hWnd, plat::WM_MOUSEMOVE, 1, At({120, 150 + dy}));
    EXPECT_EQ(DarkPixelsAbove(view->GetBackBuffer(), 240, 60), atTop) << dy;
    plat::SendMessage(view->m_hWnd, plat::WM_LBUTTONUP, 0, At({120, 150 + dy}));
    mvtest::Pump();
  }
  EXPECT_TRUE(FrameCommands().empty());
}

}  // namespace
