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
#include "wizard/settings/WizardSettings.h"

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
    // The page's title bar at the top has the selection's colour too: no row.
    if (!row && start >= 0) {
      if (start > 2) out.bands.emplace_back(start, y - start);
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

// Bands of rows with dark (text) pixels in the left part of the screen above
// the soft keys, each at least a 64th of the screen high (an i's dot is not
// a line): the labels, one under the other.
size_t LabelsAtTheLeft(plat::CSurface& s, int right, int bottom) {
  size_t labels = 0;
  int rows = 0;
  for (int y = 0; y <= bottom; ++y) {
    bool dark = false;
    for (int x = 0; y < bottom && x < right && !dark; ++x) {
      const plat::COLORREF c = s.GetPixel(x, y);
      dark = plat::GetRValue(c) < 80 && plat::GetGValue(c) < 80 && plat::GetBValue(c) < 80;
    }
    labels += !dark && rows >= s.Height() / 64;
    rows = dark ? rows + 1 : 0;
  }
  return labels;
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
    const int status = Run({"interface COM5:", "wait-next", "shot " + shot + "connect.png", "actions 1", "tap-key next",
                            "wait-page Downloadflight", "wait-next", "folder \\My Documents\\" + size, "select all",
                            "shot " + shot + "flights.png", "tap-key next", "answer yes", "wait-status Flights downloaded.",
                            "shot " + shot + "progress.png", "tap-key exit"},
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

// The pilot data, declaration task and waypoint file pages: the pilot's five
// fields, the typed task with its selected row, the file field.
TEST_F(FetchwingPictures, TheDeclarationAndWaypointPagesAreDrawnOnBothScreens) {
  StartSimulator();
  MakeHostFile("My Documents/turn.cup",
               "name,code,country,lat,lon,elev,style,rwdir,rwlen,rwwidth,freq,desc\r\n"
               "\"ALPHA\",,,4630.000N,00700.000E,1000.0m,1,,,,,\r\n"
               "\"BRAVO\",,,4640.500N,00710.250E,900.0m,1,,,,,\r\n");
  PresetSettings([](CWizardSettings& s) { s.fileWaypoints = L"\\My Documents\\turn.cup"; });
  const plat::COLORREF highlight = plat::GetSysColor(plat::COLOR_HIGHLIGHT);
  const plat::COLORREF field = plat::GetSysColor(plat::COLOR_WINDOW);
  for (const char* size : {"240x320", "480x640"}) {
    const int width = size[0] == '2' ? 240 : 480, height = size[0] == '2' ? 320 : 640;
    const std::string shot = Host(std::string("shot-") + size + "-");
    const int status =
        Run({"interface COM5:", "wait-next", "actions 10", "tap-key next", "wait-page UploadTasks", "field 1014 Jane Pilot",
             "field 1015 JP", "field 1016 Discus 2", "field 1017 D-1234", "field 1018 Club", "shot " + shot + "pilot.png",
             "tap-key next", "wait-page Uploadflightdeclaration", "type a", "arrow down", "type b", "arrow up",
             "shot " + shot + "task.png", "tap-key back", "wait-page UploadTasks", "tap-key back", "wait-page Establishingconnection",
             "wait-next", "actions 5", "tap-key next", "file \\My Documents\\x.cup", "shot " + shot + "cupfile.png", "tap-key exit"},
            {"--size", size});
    ASSERT_EQ(status, 0) << m_output;
    for (const char* page : {"pilot", "task", "cupfile"}) {
      std::unique_ptr<plat::CSurface> picture = plat::LoadPng(shot + page + ".png");
      ASSERT_TRUE(picture) << size << " " << page;
      EXPECT_EQ(picture->Width(), width);
      EXPECT_EQ(picture->Height(), height);
      EXPECT_GT(DarkPixelsAtTheBottom(*picture, height / 16), width / 8) << size << " " << page;
    }
    // Five fields across the page, one under the other.
    std::unique_ptr<plat::CSurface> pilot = plat::LoadPng(shot + "pilot.png");
    EXPECT_EQ(RowsOf(*pilot, field, 0.5).bands.size(), 5u) << size;
    // The task: the first of its two points selected, a row at least a line of text high.
    std::unique_ptr<plat::CSurface> task = plat::LoadPng(shot + "task.png");
    const SBands selected = RowsOf(*task, highlight, 0.5);
    ASSERT_EQ(selected.bands.size(), 1u) << size;
    EXPECT_GE(selected.bands[0].second, height / 32) << size;
    // The waypoint page: one file field; the code box is hidden for a download.
    std::unique_ptr<plat::CSurface> cupfile = plat::LoadPng(shot + "cupfile.png");
    EXPECT_EQ(RowsOf(*cupfile, field, 0.5).bands.size(), 1u) << size;
  }
}

// The options sheet's pages: the soft keys, and their fields one under the other.
TEST_F(FetchwingPictures, TheOptionPagesAreDrawnOnBothScreens) {
  StartSimulator();
  for (const char* size : {"240x320", "480x640"}) {
    const int width = size[0] == '2' ? 240 : 480, height = size[0] == '2' ? 320 : 640;
    const std::string shot = Host(std::string("shot-") + size + "-");
    const int status = Run({"interface COM5:", "wait-next", "tap-key options", "wait-dialog settings",
                            "shot " + shot + "units.png", "sheet-page 1", "set 1026 \\turn.cup",
                            "shot " + shot + "files.png", "sheet-page 2", "shot " + shot + "taskoptions.png",
                            "sheet-page 3", "shot " + shot + "ui.png", "softkey 2",
                            "wait-page Establishingconnection", "tap-key exit"},
                           {"--size", size});
    ASSERT_EQ(status, 0) << m_output;
    struct SPage {
      const char* name;
      size_t labels;
    };
    // Units: a list per quantity (13) under the system buttons; files: the
    // waypoint file; task options: name, time, take-off and landing with their
    // coordinates; UI: the page keys' box, the language and regional lists.
    for (const SPage& page : {SPage{"units", 14}, SPage{"files", 1}, SPage{"taskoptions", 8}, SPage{"ui", 3}}) {
      std::unique_ptr<plat::CSurface> picture = plat::LoadPng(shot + page.name + ".png");
      ASSERT_TRUE(picture) << size << " " << page.name;
      EXPECT_EQ(picture->Width(), width);
      EXPECT_EQ(picture->Height(), height);
      EXPECT_GT(DarkPixelsAtTheBottom(*picture, height / 16), width / 8) << size << " " << page.name;
      // Each field's label at the left, the field beside it; one long label
      // may take two lines.
      const size_t labels = LabelsAtTheLeft(*picture, width * 40 / 100, height - height / 16);
      EXPECT_GE(labels, page.labels) << size << " " << page.name;
      EXPECT_LE(labels, page.labels + 1) << size << " " << page.name;
    }
  }
}

// The file dialog's list in the font size the wizard's settings keep
// (FileFontHeight): the chosen file's row grows with it, and a "Font ++" is
// kept there for the next start.
TEST_F(FetchwingPictures, TheFileDialogsListTakesItsFontSizeFromTheSettings) {
  const char* header = "name,code,country,lat,lon,elev,style,rwdir,rwlen,rwwidth,freq,desc\r\n";
  MakeHostFile("My Documents/a.cup", header);
  MakeHostFile("My Documents/b.cup", header);
  const plat::COLORREF highlight = plat::GetSysColor(plat::COLOR_HIGHLIGHT);
  const int sizes[] = {8, 20};
  int rowHeight[2] = {0, 0};
  for (int i = 0; i < 2; ++i) {
    PresetSettings([&](CWizardSettings& s) { s.fileFontHeight = sizes[i]; });
    const std::string shot = Host("files-" + std::to_string(sizes[i]) + ".png");
    ASSERT_EQ(Run({"tap-key options", "wait-dialog settings", "sheet-page 1", "set 1026 \\My Documents\\a.cup",
                   "press ...", "wait-dialog fileopen", "shot " + shot, "press Font ++", "softkey 2",
                   "wait-dialog settings", "softkey 2", "wait-page Establishingconnection", "tap-key exit"}),
              0)
        << m_output;
    std::unique_ptr<plat::CSurface> picture = plat::LoadPng(shot);
    ASSERT_TRUE(picture) << sizes[i];
    const SBands selected = RowsOf(*picture, highlight, 0.5);
    ASSERT_EQ(selected.bands.size(), 1u) << sizes[i];
    rowHeight[i] = selected.bands[0].second;
    const std::string kept = "<FILEFONTHEIGHT>" + std::to_string(sizes[i] + 1) + "<";
    EXPECT_NE(ReadHostFile("Program Files/mVentora/FWCGLOB.XML").find(kept), std::string::npos) << kept;
  }
  EXPECT_GE(rowHeight[1] * 10, rowHeight[0] * 18) << rowHeight[0] << " " << rowHeight[1];
}

}  // namespace
}  // namespace mvtest
