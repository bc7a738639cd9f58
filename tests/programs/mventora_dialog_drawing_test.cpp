// What the real mventora draws where a pilot looks: a colour picker that sets
// a text colour writes in it, a list row its "&", the fonts' sample in the chosen colour, the
// terrain slider's marks under its positions, and a refused entry comes in a
// box with the program's name as its title and a stop sign.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/ui/gfx/gdi.h"
#include "platform/ui/gfx/png_file.h"
#include "platform/ui/gfx/surface.h"
#include "tests/programs/support/program_run.h"
#include "tests/support/test_paths.h"

namespace {

namespace fs = std::filesystem;

using mvtest::Holds;

class MventoraDialogDrawing : public ::testing::Test {
 protected:
  void SetUp() override { m_root = mvtest::MakeTempDir("mventora-drawing"); }
  void TearDown() override { fs::remove_all(m_root); }

  std::string Run(const std::string& script, const std::string& screen = "240x320") {
    const std::string path = m_root + "/script.txt";
    std::ofstream(path) << script << mvtest::kSaveAndExit;
    mvtest::CProgramRun run({"--root", m_root + "/root", "--headless", "--screen", screen, "--script", path,
                             "--play-sample", "--speed", "300"});
    EXPECT_EQ(run.Finish(), 0) << run.Output();
    EXPECT_FALSE(Holds(run.Output(), "script:")) << run.Output();
    return run.Output();
  }

  std::string m_root;
};

// The colours in the middle third of a rectangle of the picture (where a
// centred text stands, clear of frame and drop-down arrow), how often each comes.
std::map<plat::COLORREF, int> Colours(const plat::CSurface& picture, int left, int top, int right, int bottom) {
  std::map<plat::COLORREF, int> counts;
  const int third = (right - left) / 3;
  for (int y = top + 4; y < bottom - 4; ++y)
    for (int x = left + third; x < right - third; ++x) ++counts[picture.GetPixel(x, y)];
  return counts;
}

// The rectangle "measure ID" printed for the control.
plat::RECT Measured(const std::string& output, int id) {
  plat::RECT r{};
  const size_t at = output.find("measure " + std::to_string(id) + ": ");
  if (at != std::string::npos)
    std::sscanf(output.c_str() + at, "measure %*d: %d %d %d %d", &r.left, &r.top, &r.right, &r.bottom);
  return r;
}

// A strongly coloured pixel (not black, white or a grey).
bool Coloured(plat::COLORREF c) {
  const int r = c & 0xFF, g = (c >> 8) & 0xFF, b = (c >> 16) & 0xFF;
  return std::max({r, g, b}) - std::min({r, g, b}) > 100;
}

// The main menu's "Settings", then a page from the page menu.
std::string OpenPage(const std::string& page) {
  return "button 5\nwait-dialog menu\nchoose Settings\nwait-dialog menu\nchoose " + page + "\nwait-dialog settings\n";
}

// The navbox's title, data and units pickers show their colours as text over the box's own colours.
TEST_F(MventoraDialogDrawing, TextColourPickersWriteInTheirColour) {
  const std::string shot = m_root + "/nb.png";
  const std::string output = Run("wait-navbox Dis\nhold-navbox Dis\nwait-dialog nbproperties\nmeasure 1026\nmeasure 1027\n"
                                 "measure 1028\nshot " + shot + "\nsoftkey 2\nwait-page 0\n");
  const auto picture = plat::LoadPng(shot);
  ASSERT_NE(picture, nullptr) << output;
  for (int id : {1026, 1027, 1028}) {
    int left = 0, top = 0, right = 0, bottom = 0;
    const size_t at = output.find("measure " + std::to_string(id) + ": ");
    ASSERT_NE(at, std::string::npos) << output;
    ASSERT_EQ(std::sscanf(output.c_str() + at, "measure %*d: %d %d %d %d", &left, &top, &right, &bottom), 4);
    // Beside the fill, the letters: many pixels of other colours.
    const auto colours = Colours(*picture, left, top, right, bottom);
    int fill = 0, all = 0;
    for (const auto& [colour, count] : colours) {
      fill = std::max(fill, count);
      all += count;
    }
    EXPECT_GT(all - fill, 10) << "picker " << id;
  }
}

// The Fonts page's sample writes in the colour the pilot picks (two rows
// down the palette from black: red).
TEST_F(MventoraDialogDrawing, TheFontsSampleIsInThePickedColour) {
  const std::string shot = m_root + "/fonts.png";
  const std::string output = Run(OpenPage("Fonts") + "press-id 1024\nkey 40\nkey 40\nkey 13\nmeasure 1057\nshot " +
                                 shot + "\nsoftkey 2\nwait-page 0\n");
  const auto picture = plat::LoadPng(shot);
  ASSERT_NE(picture, nullptr) << output;
  const plat::RECT sample = Measured(output, 1057);
  ASSERT_GT(sample.right, sample.left) << output;
  int red = 0;
  for (int y = sample.top; y < sample.bottom; ++y)
    for (int x = sample.left; x < sample.right; ++x) red += Coloured(picture->GetPixel(x, y));
  EXPECT_GT(red, 20) << shot;
}

// The Map page's "Off", "Low", "Medium" and "High" each stand under the
// terrain slider's thumb at its position.
TEST_F(MventoraDialogDrawing, TheTerrainMarksStandUnderTheSlidersPositions) {
  std::string script = OpenPage("Fonts") + "key 39\nmeasure 1068\n";
  for (int position = 0; position < 4; ++position)
    script += "slide 1068 " + std::to_string(position) + "\nshot " + m_root + "/map" + std::to_string(position) + ".png\n";
  const std::string output = Run(script + "softkey 2\nwait-page 0\n", "480x272");
  const plat::RECT slider = Measured(output, 1068);
  ASSERT_GT(slider.right, slider.left) << output;
  const int middle = (slider.top + slider.bottom) / 2;
  for (int position = 0; position < 4; ++position) {
    SCOPED_TRACE(position);
    const auto picture = plat::LoadPng(m_root + "/map" + std::to_string(position) + ".png");
    ASSERT_NE(picture, nullptr) << output;
    // The thumb: its fill across the channel's middle row, neither the face nor black.
    const plat::COLORREF face = picture->GetPixel(slider.left + 1, slider.top + 1);
    int sum = 0, count = 0;
    for (int x = slider.left; x < slider.right; ++x) {
      const plat::COLORREF c = picture->GetPixel(x, middle);
      if (c != face && (c & 0xFFFFFF) != 0) sum += x, ++count;
    }
    ASSERT_GT(count, 0) << output;
    const int thumb = sum / count;
    // The words below the slider: runs of dark columns, gaps of a few pixels joined.
    std::vector<std::pair<int, int>> words;
    for (int x = slider.left; x < slider.right; ++x) {
      bool ink = false;
      for (int y = slider.bottom; y < slider.bottom + slider.Height() && !ink; ++y) {
        const plat::COLORREF c = picture->GetPixel(x, y);
        ink = (c & 0xFF) + ((c >> 8) & 0xFF) + ((c >> 16) & 0xFF) < 250;
      }
      if (!ink) continue;
      if (!words.empty() && x - words.back().second <= 4) words.back().second = x;
      else words.emplace_back(x, x);
    }
    EXPECT_EQ(words.size(), 4u) << output;
    const bool under = std::any_of(words.begin(), words.end(),
                                   [&](const auto& w) { return w.first <= thumb && thumb <= w.second; });
    EXPECT_TRUE(under) << "thumb at " << thumb;
  }
}

// A list row draws "&" as the letter it is: "Mc & Alt." in the Menu page's
// list of menu items keeps two word gaps, not one double gap.
TEST_F(MventoraDialogDrawing, AnAmpersandInAListRowIsDrawn) {
  const std::string shot = m_root + "/action.png";
  const std::string output = Run(OpenPage("Commands") + "key 37\npress Edit...\nwait-dialog action\ntap-row 1061 Mc & Alt.\n"
                                 "measure 1061\nshot " + shot + "\nsoftkey 2\nwait-dialog settings\nsoftkey 2\nwait-page 0\n",
                                 "480x272");
  const auto picture = plat::LoadPng(shot);
  ASSERT_NE(picture, nullptr) << output;
  const plat::RECT list = Measured(output, 1061);
  ASSERT_GT(list.right, list.left) << output;
  // The selected row: its highlight at the list's left edge; its letters stand out of it.
  const plat::COLORREF highlight = plat::GetSysColor(plat::COLOR_HIGHLIGHT);
  const auto highlighted = [&](int x, int y) { return (picture->GetPixel(x, y) & 0xFFFFFF) == (highlight & 0xFFFFFF); };
  int top = list.top + 1;
  while (top < list.bottom && !highlighted(list.left + 2, top)) ++top;
  ASSERT_LT(top, list.bottom) << shot;
  std::vector<bool> ink(static_cast<size_t>(list.Width()), false);
  for (int y = top; y < list.bottom - 1 && highlighted(list.left + 2, y); ++y) {
    for (int x = list.left + 2; x < list.right - 1 && highlighted(x, top); ++x) {
      const plat::COLORREF c = picture->GetPixel(x, y);
      const int r = c & 0xFF, g = (c >> 8) & 0xFF, b = (c >> 16) & 0xFF;
      if (r + g + b > 450) ink[static_cast<size_t>(x - list.left)] = true;
    }
  }
  // Gaps between words: four blank columns or more between letters.
  int gaps = 0, blank = 0;
  bool started = false;
  for (bool column : ink) {
    if (column) {
      if (started && blank >= 4) ++gaps;
      started = true;
      blank = 0;
    } else {
      ++blank;
    }
  }
  EXPECT_EQ(gaps, 2) << shot;
}

// After the start the task list's first row tells the start's altitude,
// speed and time: the altitude whole, its first digit inside the row.
TEST_F(MventoraDialogDrawing, TheTaskListsStartRowShowsItsValuesWhole) {
  for (const char* screen : {"240x320", "480x272"}) {
    const std::string shot = m_root + "/task-" + screen + ".png";
    const std::string output = Run("wait-navbox Target: NORTH\nbutton 5\nwait-dialog menu\nchoose Task\n"
                                   "wait-dialog task\nmeasure 1061\nshot " + shot + "\nsoftkey 2\n",
                                   screen);
    const auto picture = plat::LoadPng(shot);
    ASSERT_NE(picture, nullptr) << output;
    const plat::RECT list = Measured(output, 1061);
    ASSERT_GT(list.right, list.left) << output;
    // The first row is grey, the second (the point flown to) highlighted: the
    // column inside the list's frame shows where the first lies.
    const plat::COLORREF grey = plat::RGB(192, 192, 192);
    const plat::COLORREF highlight = plat::GetSysColor(plat::COLOR_HIGHLIGHT) & 0xFFFFFF;
    const auto colour = [&](int y) { return picture->GetPixel(list.left + 2, y) & 0xFFFFFF; };
    int top = list.top + 1;
    while (top < list.bottom && colour(top) != grey) ++top;
    int bottom = top;
    while (bottom < list.bottom && colour(bottom) != highlight) ++bottom;
    ASSERT_GT(bottom - top, 8) << screen << " " << shot;
    // The values stand on the row's upper half; the list's frame is dark all
    // along it, the values' leftmost ink only in places.
    const auto dark = [&](int x, int y) {
      const plat::COLORREF c = picture->GetPixel(x, y);
      return (c & 0xFF) + ((c >> 8) & 0xFF) + ((c >> 16) & 0xFF) < 200;
    };
    const int lower = (top + bottom) / 2;
    const auto inked = [&](int x, bool whole) {
      int count = 0;
      for (int y = top; y < lower; ++y) count += dark(x, y);
      return whole ? count == lower - top : count > 0;
    };
    int inside = list.left;
    while (inside < list.right && inked(inside, true)) ++inside;
    int leftmost = inside;
    while (leftmost < list.right && !inked(leftmost, false)) ++leftmost;
    EXPECT_LT(leftmost, list.right) << screen << " " << shot << "\n" << output;
    EXPECT_GE(leftmost, inside + 2) << screen << " the altitude begins at the row's edge: cut " << shot;
  }
}

// A refused entry on a settings page: the box has the program's name as title and a red stop sign.
TEST_F(MventoraDialogDrawing, ARefusedEntryComesInABoxWithTitleAndStopSign) {
  const std::string shot = m_root + "/box.png";
  const std::string output =
      Run("button 5\nwait-dialog menu\nchoose Settings\nwait-dialog menu\nchoose IGC Logging\nwait-dialog settings\n"
          "set 1086 two\nsoftkey 1\nbox-title\nshot " + shot + "\nanswer ok\nwait-dialog settings\nsoftkey 2\nwait-page 0\n");
  EXPECT_TRUE(Holds(output, "message: Invalid entry on page [IGC Logging]!")) << output;
  EXPECT_TRUE(Holds(output, "box title: Ventora Voviva\n")) << output;
  const auto picture = plat::LoadPng(shot);
  ASSERT_NE(picture, nullptr) << output;
  int red = 0;
  for (int y = 0; y < picture->Height(); ++y)
    for (int x = 0; x < picture->Width(); ++x) {
      const plat::COLORREF c = picture->GetPixel(x, y);
      const int a = c & 0xFF, g = (c >> 8) & 0xFF, b = (c >> 16) & 0xFF;
      if (g < 40 && ((a > 180 && b < 40) || (b > 180 && a < 40))) ++red;
    }
  // A disc of 20 dialog units across, its cross left out.
  EXPECT_GT(red, 200) << shot;
}

}  // namespace
