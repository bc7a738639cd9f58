/*
 * Opens property sheets with small test pages and checks how the user moves between them: stylus
 * strokes, arrow keys and page commands. It also checks that the title follows the active page and
 * compares pictures at two screen sizes. The steps are queued on a CTestDriver and run while
 * DoModal blocks, the last one closing the sheet. Pages are declared before their sheet, so they
 * outlive it.
 */
#include <gtest/gtest.h>

#include <string>

#include "app/ui/dialogs/VtxPropSheet.h"
#include "app/ui/shell/ShellUtils.h"
#include "app/ui/shell/UiMessages.h"
#include "config/settings/Settings.h"
#include "platform/ui/controls/controls.h"
#include "platform/ui/dialog/dialog_template.h"
#include "platform/ui/window/input.h"
#include "platform/ui/message/message_queue.h"
#include "platform/ui/window/screen.h"
#include "platform/ui/window/test_driver.h"
#include "tests/app_ui/support/ui_screen.h"

using namespace plat;

namespace {

constexpr int kUnitsPage = 130;
constexpr int kDisplayPage = 131;
constexpr int kBlankPage = 132;
constexpr int kAltitude = 1201;
constexpr int kMetric = 1202;
constexpr int kShowNames = 1301;

// Builds a child template of a fixed 156x120 units, so the pages differ only in caption and
// controls.
DialogTemplate Page(int id, const wchar_t* caption, std::vector<DialogItemTemplate> items) {
  DialogTemplate t;
  t.id = id;
  t.style = WS_CHILD | DS_SETFONT;
  t.cx = 156;
  t.cy = 120;
  t.caption = caption;
  t.fontFace = L"Tahoma";
  t.items = std::move(items);
  return t;
}

class CPage : public CVtxPropPage {
 public:
  // The same id in all three places: a page keeps its template whatever the shape of the screen.
  explicit CPage(int id) { SetTemplate(id, id, id); }
};

class VtxSheetTest : public mvtest::UiScreenTest {
 protected:
  void SetUp() override {
    UiScreenTest::SetUp();
    RegisterDialogTemplate(Page(kUnitsPage, L"Units",
                                {{-1, L"STATIC", L"Altitude:", 4, 6, 40, 8, WS_VISIBLE, 0},
                                 {kAltitude, L"EDIT", L"", 48, 4, 60, 12, WS_VISIBLE | WS_TABSTOP | WS_BORDER, 0},
                                 {kMetric, L"BUTTON", L"Metric", 4, 22, 60, 10, WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX, 0}}));
    RegisterDialogTemplate(Page(kDisplayPage, L"Display",
                                {{kShowNames, L"BUTTON", L"Show names", 4, 4, 80, 10,
                                  WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX, 0}}));
    // Neither caption nor controls: it shows what the sheet's title does when a page has no name
    // to add.
    RegisterDialogTemplate(Page(kBlankPage, L"", {}));
  }
  void TearDown() override {
    for (int id : {kUnitsPage, kDisplayPage, kBlankPage}) RemoveDialogTemplate(id);
    UiScreenTest::TearDown();
  }
  // A stroke on the sheet's client area, in fractions of its width and pixels down.
  static void Stroke(CPropertySheet& sheet, double fromX, double toX, int y, int dy) {
    RECT client;
    sheet.GetClientRect(&client);
    // Fractions keep a stroke alike on any screen: on a client area 240 wide, 0.9 to 0.1 runs from
    // x 216 to 24. The stylus takes screen coordinates, hence the conversion below.
    POINT from{static_cast<LONG>(client.right * fromX), y};
    POINT to{static_cast<LONG>(client.right * toX), y + dy};
    sheet.ClientToScreen(&from);
    sheet.ClientToScreen(&to);
    InjectStylus(StylusAction::kDown, from);
    // The press is handled before the pen moves, so the sheet has seen where the stroke began.
    CTestDriver::PumpUntilIdle();
    InjectStylus(StylusAction::kMove, to);
    InjectStylus(StylusAction::kUp, to);
    CTestDriver::PumpUntilIdle();
  }
};

TEST_F(VtxSheetTest, StrokesAcrossTheSheetTurnPagesAndTapsStillReachTheControls) {
  CPage units(kUnitsPage);
  CPage display(kDisplayPage);
  CVtxPropSheet sheet(L"Settings", nullptr, 0, L"settings");
  sheet.AddPage(&units);
  sheet.AddPage(&display);
  CTestDriver driver;
  driver.Then([&] {
    EXPECT_FALSE(sheet.GetTabControl()->IsWindowVisible()) << "the tab strip is hidden";
    EXPECT_EQ(GetWindowTitle(), L"Settings - Units");
    struct Case {
      const char* what;
      double fromX, toX;
      int dy;
      int page;
    };
    // The order matters, as each case starts on the page the one before left: 0 to 1, stay on 1,
    // back to 0, stay on 0, stay on 0. Drifts of 5 and 10 pixels still count as strokes across; 80
    // down does not.
    const Case cases[] = {
        {"right to left: next page", 0.9, 0.1, 0, 1},
        {"right to left on the last page: nothing", 0.9, 0.1, 5, 1},
        {"left to right: previous page", 0.1, 0.9, -10, 0},
        {"left to right on the first page: nothing", 0.1, 0.9, 0, 0},
        {"too steep: a tap", 0.9, 0.1, 80, 0},
    };
    for (const Case& c : cases) {
      Stroke(sheet, c.fromX, c.toX, 150, c.dy);
      EXPECT_EQ(sheet.GetActiveIndex(), c.page) << c.what;
      // Checked after each case, since a capture left behind by a stroke that turned nothing would
      // keep later stylus input from the controls.
      EXPECT_EQ(GetCapture(), nullptr) << c.what;
    }
    EXPECT_EQ(GetWindowTitle(), L"Settings - Units");
    // A tap on a check box in the middle third goes straight to it.
    EXPECT_TRUE(CTestDriver::Check(kMetric, true));
  });
  // A step of its own, so the sheet closes only after all checks of the first step have run.
  driver.Then([&] { CTestDriver::Click(IDOK); });
  EXPECT_EQ(sheet.DoModal(), IDOK);
  EXPECT_EQ(sheet.GetName(), L"settings");
}

TEST_F(VtxSheetTest, ArrowKeysTurnPagesOnlyWhenTheOptionIsOn) {
  CPage units(kUnitsPage);
  CPage display(kDisplayPage);
  CVtxPropSheet sheet(L"Settings", nullptr, 0);
  sheet.AddPage(&units);
  sheet.AddPage(&display);
  CTestDriver driver;
  driver.Then([&] {
    EXPECT_EQ(GetFocus(), CTestDriver::Control(kAltitude));
    // The focus is in an edit, which would use the arrows to move its caret. With the option on,
    // the sheet takes them first.
    CTestDriver::SendKey(VK_RIGHT);
    EXPECT_EQ(sheet.GetActiveIndex(), 1);
    CTestDriver::SendKey(VK_RIGHT);
    EXPECT_EQ(sheet.GetActiveIndex(), 1) << "no page after the last";
    CTestDriver::SendKey(VK_LEFT);
    EXPECT_EQ(sheet.GetActiveIndex(), 0);
    // Read while the sheet is open, so the change counts for the next key. The settings object is
    // deleted in TearDown, and the next test starts with a new one.
    g_settings->dialogs.propSheetCursors = false;
    // Turning pages may have moved the focus, and the check needs the key to arrive at an edit.
    SetFocus(CTestDriver::Control(kAltitude));
    CTestDriver::SendKey(VK_RIGHT);
    EXPECT_EQ(sheet.GetActiveIndex(), 0) << "the key went to the edit";
    // The commands of the page lists: next with a stroke's mark slides, previous does not.
    sheet.SendMessage(WM_COMMAND, MAKEWPARAM(ID_NEXT_PAGE, 1), 0);
    EXPECT_EQ(sheet.GetActiveIndex(), 1);
    // The high word is zero here, so this is the plain command without a stroke's mark.
    sheet.SendMessage(WM_COMMAND, ID_PREVIOUS_PAGE, 0);
    EXPECT_EQ(sheet.GetActiveIndex(), 0);
    CTestDriver::Command(IDCANCEL);
  });
  EXPECT_EQ(sheet.DoModal(), IDCANCEL);
}

TEST_F(VtxSheetTest, TitlesAndPictures) {
  struct Case {
    int width, height, dpi;
    const char* picture;
  };
  for (const Case c : {Case{240, 320, 96, "sheet_240x320"}, Case{800, 480, 192, "sheet_800x480"}}) {
    // The screen comes first, since the sheet is laid out for the size and dpi in force when it
    // opens.
    UseScreen(c.width, c.height, c.dpi);
    CPage units(kUnitsPage);
    CPage blank(kBlankPage);
    CVtxPropSheet sheet(L"Settings", nullptr, 0);
    sheet.AddPage(&units);
    sheet.AddPage(&blank);
    std::string picture;
    CTestDriver driver;
    driver.Then([&] {
      CTestDriver::TypeText(L"1200");
      CTestDriver::Click(kMetric);
      // Taken before the page is changed, so the picture shows the first page with its text typed
      // and its box checked.
      picture = Picture(c.picture);
      sheet.SetActivePage(1);
      EXPECT_EQ(GetWindowTitle(), L"Settings") << "a page without a caption adds nothing";
      CTestDriver::Click(IDOK);
    });
    EXPECT_EQ(sheet.DoModal(), IDOK);
    EXPECT_EQ(picture, "");
  }
}

}  // namespace
