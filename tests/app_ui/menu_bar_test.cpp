/*
 * Checks that full-screen dialogs and property sheets get a menu bar with soft keys, and that
 * tapping a key closes the window with that key's command. The dialogs run modally while a driver
 * callback waits for the bar, reads what it needs and taps. What the callback reads is kept in
 * locals and mostly checked after DoModal, when the windows are gone. The fixture registers the
 * bars and two templates beforehand and removes them afterwards.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/ui/dialogs/VtxDialog.h"
#include "app/ui/dialogs/VtxPropSheet.h"
#include "app/ui/shell/CommandBar.h"
#include "app/ui/shell/UiMessages.h"
#include "core/screen/ScreenMetrics.h"
#include "platform/ui/controls/common_controls.h"
#include "platform/ui/dialog/dialog_template.h"
#include "platform/ui/window/input.h"
#include "platform/ui/menu/menu.h"
#include "platform/ui/message/message_queue.h"
#include "platform/ui/window/screen.h"
#include "platform/ui/window/test_driver.h"
#include "tests/app_ui/support/ui_screen.h"

using namespace plat;

namespace {

constexpr int kDialog = 180;
constexpr int kPage = 181;
constexpr int kName = 1801;

// Dialog and page share the same controls and differ only in id, style and caption. The label has
// the id -1 because nothing looks it up.
DialogTemplate Template(int id, DWORD style, const wchar_t* caption) {
  return mvtest::UiTemplate(id, style, caption, 156, 120,
                            {{-1, L"STATIC", L"Pilot:", 4, 6, 30, 8, WS_VISIBLE, 0},
                             {kName, L"EDIT", L"", 36, 4, 110, 12, WS_VISIBLE | WS_TABSTOP | WS_BORDER, 0}});
}

class CPilotDlg : public CVtxDialog {
 public:
  CPilotDlg() : CVtxDialog(kDialog, nullptr, L"pilot") { SetAutoClose(0, false); }
};

class CPilotPage : public CVtxPropPage {
 public:
  CPilotPage() { SetTemplate(kPage, kPage, kPage); }
};

class MenuBarTest : public mvtest::UiScreenTest {
 protected:
  void SetUp() override {
    UiScreenTest::SetUp();
    RegisterBaseMenuBars();
    RegisterDialogTemplate(Template(kDialog, WS_POPUP | WS_CAPTION, L"Pilot - %s"));
    RegisterDialogTemplate(Template(kPage, WS_CHILD, L"Pilot"));
  }
  void TearDown() override {
    RemoveDialogTemplate(kDialog);
    RemoveDialogTemplate(kPage);
    RemoveMenuResource(kDefaultMenuBar);
    RemoveMenuResource(kCloseMenuBar);
    UiScreenTest::TearDown();
  }
  static int Buttons(HWND bar) { return static_cast<int>(SendMessage(bar, TB_BUTTONCOUNT, 0, 0)); }
  // A tap on the bar's button of that command.
  static void TapSoftKey(HWND bar, UINT command) {
    HWND toolbar = GetWindow(bar, GW_CHILD);
    // The bar answers with a negative index for a command it does not hold, so callers ask only
    // for commands that are on the bar.
    const auto index = SendMessage(bar, TB_COMMANDTOINDEX, command, 0);
    RECT r;
    SendMessage(bar, TB_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&r));
    POINT at{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    // The button's rectangle is in the coordinates of the toolbar, the bar's first child, so the
    // point is converted from there and not from the bar.
    ClientToScreen(toolbar, &at);
    CTestDriver::TapAt(at);
  }
};

TEST_F(MenuBarTest, AFullScreenDialogGetsItsSoftKeysAndTheyCloseIt) {
  struct Case {
    int width, height, dpi;
    const char* picture;
  };
  for (const Case c : {Case{240, 320, 96, "menubar_240x320"}, Case{800, 480, 192, "menubar_800x480"}}) {
    UseScreen(c.width, c.height, c.dpi);
    CPilotDlg dlg;
    std::string picture;
    int buttons = 0;
    CTestDriver driver;
    // The bar is made while the dialog comes up, so the callback waits until it exists before
    // counting and tapping.
    driver.ThenWhen([&] { return dlg.GetMenuBar() != nullptr; }, [&] {
      buttons = Buttons(dlg.GetMenuBar());
      picture = Picture(c.picture);
      TapSoftKey(dlg.GetMenuBar(), IDOK);
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(buttons, 3) << "OK, Cancel and Keyb";
    EXPECT_EQ(picture, "");
  }
}

TEST_F(MenuBarTest, TheKeyboardSoftKeyGoesWhenAsked) {
  CPilotDlg dlg;
  // Both settings are made before DoModal, because the bar is put together when the dialog opens.
  dlg.SetHideKeyboardButton(true);
  dlg.SetMenuBarId(kCloseMenuBar);
  int buttons = 0;
  CTestDriver driver;
  driver.ThenWhen([&] { return dlg.GetMenuBar() != nullptr; }, [&] {
    buttons = Buttons(dlg.GetMenuBar());
    EXPECT_LT(SendMessage(dlg.GetMenuBar(), TB_COMMANDTOINDEX, ID_KEYBOARD, 0), 0);
    TapSoftKey(dlg.GetMenuBar(), IDOK);
  });
  EXPECT_EQ(dlg.DoModal(), IDOK);
  EXPECT_EQ(buttons, 1) << "Close alone";
  CPilotDlg none;
  none.SetMenuBarId(-1);
  CTestDriver second;
  // Without a bar there is no condition to wait for and no key to tap, so the dialog is ended by a
  // command.
  second.Then([&] {
    EXPECT_EQ(none.GetMenuBar(), nullptr);
    CTestDriver::Command(IDCANCEL);
  });
  none.DoModal();
}

TEST_F(MenuBarTest, ASheetOverItsParentCoversItAndUsesSoftKeys) {
  CWnd frame;
  frame.Attach(m_frame);
  CPilotPage page;
  CVtxPropSheet sheet(L"Settings", &frame, 0, L"settings");
  sheet.AddPage(&page);
  RECT placed{};
  RECT parent{};
  bool tabShown = true;
  CTestDriver driver;
  driver.ThenWhen([&] { return sheet.GetMenuBar() != nullptr; }, [&] {
    sheet.GetWindowRect(&placed);
    GetWindowRect(m_frame, &parent);
    tabShown = IsWindowVisible(GetDlgItem(sheet.m_hWnd, AFX_IDC_TAB_CONTROL));
    EXPECT_EQ(GetDlgItem(sheet.m_hWnd, IDOK), nullptr) << "the soft keys close the sheet";
    TapSoftKey(sheet.GetMenuBar(), IDCANCEL);
  });
  EXPECT_EQ(sheet.DoModal(), IDCANCEL);
  // The window belongs to the fixture, so the wrapper lets go of it before it is destroyed at the
  // end of the test.
  frame.Detach();
  EXPECT_FALSE(tabShown);
  // The sheet reaches past its parent by two scaled units at the left, right and bottom: if
  // ScaleX(2) is 2 and the parent spans 0 to 240, the sheet spans -2 to 242.
  EXPECT_EQ(placed.left, parent.left - ScaleX(2));
  EXPECT_EQ(placed.right, parent.right + ScaleX(2));
  EXPECT_EQ(placed.bottom, parent.bottom + ScaleY(2));
}

}  // namespace
