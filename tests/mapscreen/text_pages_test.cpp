// The status and statistics pages: the statistics tabs stepped by taps on
// either half (wrapping round the four), and content shorter than the
// screen that cannot be scrolled away from the top.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/ui/shell/PowerStatus.h"
#include "config/settings/Settings.h"
#include "platform/os/system/power_status.h"
#include "tests/mapscreen/support/map_input.h"
#include "tests/support/test_paths.h"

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

// The rightmost dark pixel of the page's first line (its title).
int TitleRight(CDibCanvas& canvas, int width) {
  int right = -1;
  for (int y = 0; y < 14; ++y)
    for (int x = 0; x < width; ++x)
      if ((mvtest::PixelAt(canvas, x, y) & 0xFFFFFF) == 0) right = std::max(right, x);
  return right;
}

TEST_F(MapInputTest, TheStatusTitleTellsTheBatteryWhenItIsKnown) {
  const std::string root = mvtest::MakeTempDir("status-battery");
  std::filesystem::create_directories(root + "/BAT0");
  std::ofstream(root + "/BAT0/type") << "Battery\n";
  std::ofstream(root + "/BAT0/status") << "Discharging\n";
  std::ofstream(root + "/BAT0/capacity") << "45\n";
  Open(240, 320);
  settings->SetPageIndex(CSettings::kInfoPage);
  plat::SetPowerSupplyRoot(root + "/absent");
  ResetPowerStatus();
  PollPowerStatus();
  Fly(146.3, -36.0);
  const int plain = TitleRight(view->GetBackBuffer(), 240);
  plat::SetPowerSupplyRoot(root);
  ResetPowerStatus();
  PollPowerStatus();
  view->Refresh(1);
  const int withBattery = TitleRight(view->GetBackBuffer(), 240);
  plat::SetPowerSupplyRoot("");
  ResetPowerStatus();
  std::filesystem::remove_all(root);
  EXPECT_GT(plain, 0);
  EXPECT_GT(withBattery, plain + 40) << "\"Status  (Battery: 45%)\"";
}

}  // namespace
