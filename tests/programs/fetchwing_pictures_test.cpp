// The wizard's pages as the program draws them headless, on the handheld's
// small screen and on one twice its size: the soft keys along the bottom, the
// flight list's selected rows, the finished progress bar.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/gfx/gdi.h"
#include "platform/ui/gfx/png_file.h"
#include "tests/programs/support/wizard_run.h"

namespace mvtest {
namespace {

// Rows of the picture, each as the runs of one colour it holds.
struct SBands {
  std::vector<std::pair<int, int>> bands;  // first row, height
};

bool Is(plat::CSurface& s, int x, int y, plat::COLORREF colour) { return s.GetPixel(x, y) == colour; }

// Rows where the colour spans at least `share` of the width, grouped into bands.
SBands RowsOf(plat::CSurface& s, plat::COLORREF colour, double share) {
  SBands out;
  int start = -1;
  for (int y = 0; y <= s.Height(); ++y) {
    int count = 0;
    for (int x = 0; y < s.Height() && x < s.Width(); ++x) count += Is(s, x, y, colour);
    const bool row = y < s.Height() && count >= share * s.Width();
    if (row && start < 0) start = y;
    if (!row && start >= 0) {
      out.bands.emplace_back(start, y - start);
      start = -1;
    }
  }
  return out;
}

// Dark pixels (text) in the bottom strip of the given height.
int DarkPixelsAtTheBottom(plat::CSurface& s, int height) {
  int dark = 0;
  for (int y = s.Height() - height; y < s.Height(); ++y)
    for (int x = 0; x < s.Width(); ++x) {
      const plat::COLORREF c = s.GetPixel(x, y);
      dark += plat::GetRValue(c) < 80 && plat::GetGValue(c) < 80 && plat::GetBValue(c) < 80;
    }
  return dark;
}

class FetchwingPictures : public WizardRun {};

TEST_F(FetchwingPictures, EachPageIsDrawnOnTheSmallAndTheLargeScreen) {
  StartSimulator();
  struct Screen {
    int width, height;
  };
  const Screen screens[] = {{240, 320}, {480, 640}};
  int rowHeight[2] = {0, 0};
  for (int i = 0; i < 2; ++i) {
    const Screen& screen = screens[i];
    const std::string size = std::to_string(screen.width) + "x" + std::to_string(screen.height);
    const std::string shot = Host("shot-" + size + "-");
    const int status = Run({"interface COM5:", "wait-next", "shot " + shot + "connect.png", "actions 1", "next",
                            "wait-page Downloadflight", "wait-next", "folder \\My Documents\\" + size, "select all",
                            "shot " + shot + "flights.png", "next", "answer yes", "wait-status Flights downloaded.",
                            "shot " + shot + "progress.png", "exit"},
                           {"--size", size});
    ASSERT_EQ(status, 0) << m_output;
    const plat::COLORREF highlight = plat::GetSysColor(plat::COLOR_HIGHLIGHT);
    for (const char* page : {"connect", "flights", "progress"}) {
      std::unique_ptr<plat::CSurface> picture = plat::LoadPng(shot + page + ".png");
      ASSERT_TRUE(picture) << size << " " << page;
      EXPECT_EQ(picture->Width(), screen.width);
      EXPECT_EQ(picture->Height(), screen.height);
      // The soft keys' labels along the bottom of every page.
      EXPECT_GT(DarkPixelsAtTheBottom(*picture, screen.height / 16), screen.width / 8) << size << " " << page;
    }
    // The two selected flights: two bands of the selection colour, rows at
    // least as high as a line of text of the screen.
    std::unique_ptr<plat::CSurface> flights = plat::LoadPng(shot + "flights.png");
    const SBands rows = RowsOf(*flights, highlight, 0.5);
    ASSERT_EQ(rows.bands.size(), 1u) << size << ": the two rows touch";
    rowHeight[i] = rows.bands[0].second / 2;
    EXPECT_GE(rowHeight[i], screen.height / 32) << size;
    // The finished download: the bar filled across most of the screen.
    std::unique_ptr<plat::CSurface> progress = plat::LoadPng(shot + "progress.png");
    EXPECT_EQ(RowsOf(*progress, highlight, 0.75).bands.size(), 1u) << size;
  }
  // The large screen is laid out for its size, not a small page in a corner.
  EXPECT_GE(rowHeight[1] * 10, rowHeight[0] * 16);
}

}  // namespace
}  // namespace mvtest
