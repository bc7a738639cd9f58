// The polar page, the calculation and the glider list drawn on a small and a
// large portrait screen: nothing reaches outside its dialog or the screen,
// every label shows its whole text, and the list shows readable rows.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "config/settings/Settings.h"
#include "platform/ui/controls/common_control_wrappers.h"
#include "platform/ui/message/messages.h"
#include "platform/ui/window/test_driver.h"
#include "platform/ui/window/text_measure.h"
#include "platform/ui/window/window.h"
#include "polar/GliderTable.h"
#include "settings/polar/PagePolar.h"
#include "settings/polar/PolarTemplates.h"
#include "tests/settings/support/polar_screen.h"

using namespace plat;
using namespace polarui;

namespace {

struct Screen {
  int width, height, dpi;
  const char* name;
};
// The second screen has twice the pixels at twice the dpi, so the same layout has to come out at
// double size.
constexpr Screen kScreens[] = {{240, 320, 96, "240x320"}, {480, 640, 192, "480x640"}};

class PolarPicturesTest : public mvtest::PolarScreenTest {
 protected:
  void SetUp() override {
    PolarScreenTest::SetUp();
    ApplyGliderRecord(GliderTable[mvtest::GliderIndex(L"ASW 28")], g_settings->polar);
    // Set after the record is applied, because a record brings its own crew weights.
    g_settings->polar.pilotWeight = 80;
  }
  // The active dialog fits and matches its golden picture.
  void Check(const std::string& picture) {
    // Each misfit becomes a failure of its own and the test goes on, so one run lists them all and
    // the picture is still compared.
    for (const std::string& line : mvtest::CutOffControls(CTestDriver::ActiveDialog())) ADD_FAILURE() << picture << ": " << line;
    EXPECT_EQ(Picture(picture), "");
  }
};

TEST_F(PolarPicturesTest, ThePageFitsTheScreen) {
  for (const Screen& s : kScreens) {
    // The screen is set before RunPage, which builds the page and its sheet afresh for each size.
    UseScreen(s.width, s.height, s.dpi);
    RunPage({[&](CPagePolar&) {
               // The page inside its sheet: checked as a dialog of its own.
               const HWND page = GetParent(CTestDriver::Control(kName));
               for (const std::string& line : mvtest::CutOffControls(page)) ADD_FAILURE() << s.name << ": " << line;
               EXPECT_EQ(Picture(std::string("polar_page_") + s.name), "");
               CTestDriver::Command(IDCANCEL);
             }});
  }
}

TEST_F(PolarPicturesTest, TheCalculationFitsTheScreen) {
  for (const Screen& s : kScreens) {
    UseScreen(s.width, s.height, s.dpi);
    RunPage({[](CPagePolar&) { CTestDriver::Click(kCalculate); },
             [&](CPagePolar&) {
               // The calculation is the active dialog here, so Check finds it by itself, unlike
               // the page inside its sheet in the test above.
               Check(std::string("polar_calc_") + s.name);
               CTestDriver::Click(IDCANCEL);
             },
             [](CPagePolar&) { CTestDriver::Command(IDCANCEL); }});
  }
}

// Rows at least as high as their text, a screenful of them, and the figures'
// columns wide enough for their texts.
void ExpectReadableList() {
  auto* list = static_cast<CListCtrl*>(CWnd::FromHandle(CTestDriver::Control(kGliderList)));
  // A missing list ends only this function; the step that called it still goes on to its picture
  // and its Cancel.
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->GetItemCount(), static_cast<int>(GliderTableCount));
  EXPECT_EQ(list->GetItemText(0, 0), L"206 Hornet");
  const HFONT font = reinterpret_cast<HFONT>(list->SendMessage(WM_GETFONT, 0, 0));
  RECT row{};
  list->GetItemRect(0, &row, LVIR_BOUNDS);
  // H and g together reach from the top of a capital to the bottom of a descender, so the row must
  // hold both.
  EXPECT_GE(row.Height(), MeasureText(font, L"Hg").cy);
  EXPECT_GE(list->GetCountPerPage(), 8);
  RECT client{};
  list->GetClientRect(&client);
  int columns = 0;
  // All four columns count towards the total width, though only columns 1 and 2 are compared with
  // their texts below.
  for (int column = 0; column < 4; ++column) columns += list->GetColumnWidth(column);
  EXPECT_LE(columns, client.Width()) << "a column beyond the list's edge";
  for (int column : {1, 2}) {
    int widest = 0;
    // Goes through the whole table and not just the visible rows, as the longest figure can stand
    // in a row further down.
    for (int i = 0; i < list->GetItemCount(); ++i)
      widest = std::max(widest, static_cast<int>(MeasureText(font, list->GetItemText(i, column)).cx));
    EXPECT_GE(list->GetColumnWidth(column), widest) << "column " << column;
  }
}

TEST_F(PolarPicturesTest, TheGliderListFitsTheScreenAndIsReadable) {
  for (const Screen& s : kScreens) {
    UseScreen(s.width, s.height, s.dpi);
    RunPage({[](CPagePolar&) { CTestDriver::Click(kList); },
             [&](CPagePolar&) {
               EXPECT_EQ(CTestDriver::GetText(kSelectTitle), L"Select glider");
               ExpectReadableList();
               // Puts a marked row into the picture; the Cancel after it keeps the choice from
               // being taken.
               CTestDriver::SelectItem(kGliderList, 1);
               Check(std::string("polar_list_") + s.name);
               CTestDriver::Click(IDCANCEL);
             },
             [](CPagePolar&) { CTestDriver::Command(IDCANCEL); }});
  }
}

TEST_F(PolarPicturesTest, TallAndLandscapeScreensFitToo) {
  // These two sizes are checked for fit alone, without golden pictures: one is higher than the
  // small portrait screen, the other wider than high.
  const Screen screens[] = {{240, 400, 96, "240x400"}, {320, 240, 96, "320x240"}};
  for (const Screen& s : screens) {
    UseScreen(s.width, s.height, s.dpi);
    // One sheet serves all three checks: page, calculation, page again, list, page again. A click
    // that opens a dialog ends its step, because the next step runs while that dialog is modal.
    RunPage({[&](CPagePolar&) {
               for (const std::string& line : mvtest::CutOffControls(GetParent(CTestDriver::Control(kName))))
                 ADD_FAILURE() << s.name << ": " << line;
               CTestDriver::Click(kCalculate);
             },
             [&](CPagePolar&) {
               for (const std::string& line : mvtest::CutOffControls(CTestDriver::ActiveDialog()))
                 ADD_FAILURE() << s.name << " calculation: " << line;
               CTestDriver::Click(IDCANCEL);
             },
             [](CPagePolar&) { CTestDriver::Click(kList); },
             [&](CPagePolar&) {
               for (const std::string& line : mvtest::CutOffControls(CTestDriver::ActiveDialog()))
                 ADD_FAILURE() << s.name << " list: " << line;
               CTestDriver::Click(IDCANCEL);
             },
             [](CPagePolar&) { CTestDriver::Command(IDCANCEL); }});
  }
}

}  // namespace
