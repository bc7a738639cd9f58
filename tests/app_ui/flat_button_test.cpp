/*
 * Exercises the flat button as a check box, a default button, a disabled button and a button that
 * opens a menu, all in one modal dialog. The fixture registers the template, icon and menu under
 * fixed ids, and the dialog looks them up when it starts. Steps queued on a driver click the
 * buttons while DoModal runs, and the dialog logs the commands that reach it. A second test uses a
 * button without a window to check the codes returned for bad arguments.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/ui/buttons/FlatButton.h"
#include "platform/ui/dialog/dialog.h"
#include "platform/ui/dialog/dialog_template.h"
#include "platform/ui/menu/menu.h"
#include "platform/ui/menu/resources.h"
#include "platform/ui/window/screen.h"
#include "platform/ui/window/test_driver.h"
#include "tests/app_ui/support/ui_screen.h"

using namespace plat;

namespace {

// Ids shared by the fixture's resources and the dialog that looks them up; a resource registered
// under another id would not be found.
constexpr int kFlatButtonTestTemplate = 141;
constexpr int kMenuId = 142;
constexpr int kToggle = 1411;
constexpr int kDefault = 1412;
constexpr int kDisabled = 1413;
constexpr int kTools = 1414;
constexpr int kToolCommand = 32111;
constexpr int kToolsIcon = 1420;

// A 16 x 16 icon: a blue square with a white cross and transparent corners.
MaskedImage ToolsIcon() {
  MaskedImage icon;
  icon.width = icon.height = 16;
  for (int y = 0; y < 16; ++y) {
    for (int x = 0; x < 16; ++x) {
      // Both lists grow row by row in step, one entry per pixel. A pixel is see-through only if x
      // and y are both within 2 of an edge, which makes four corners of 2 x 2: (1, 14) is
      // transparent, while (1, 7) is opaque and part of the white cross.
      icon.colors.push_back(x == 7 || x == 8 || y == 7 || y == 8 ? RGB(255, 255, 255) : RGB(0, 0, 160));
      icon.opaque.push_back((x < 2 || x > 13) && (y < 2 || y > 13) ? 0 : 1);
    }
  }
  return icon;
}

class CGridDlg : public CDialog {
 public:
  CGridDlg() : CDialog(kFlatButtonTestTemplate) {}
  CFlatButton toggle, solid, disabled, tools;
  std::vector<UINT> commands;

 protected:
  // Gives the four buttons their different looks once they are attached. The menu gets this dialog
  // as owner, which is why its command ends up in OnCommand. The solid button asks for a 24 x 24
  // image although its icon is given as 16.
  bool OnInitDialog() override {
    toggle.SubclassDlgItem(kToggle, this);
    solid.SubclassDlgItem(kDefault, this);
    disabled.SubclassDlgItem(kDisabled, this);
    tools.SubclassDlgItem(kTools, this);
    SetToggleButtonColors(toggle);
    solid.SetFlat(false);
    disabled.SetFlat(false);
    disabled.EnableWindow(false);
    tools.SetMenu(kMenuId, m_hWnd);
    tools.SetIcon(kToolsIcon, 16);
    solid.SetIcon(kToolsIcon, 16);
    solid.SetAlign(CFlatButton::kImageTop);
    solid.SetImageSize(24, 24);
    return CDialog::OnInitDialog();
  }
  // Logs before passing on, so the OK that closes the dialog is in the list too.
  bool OnCommand(WPARAM wParam, LPARAM lParam) override {
    commands.push_back(LOWORD(wParam));
    return CDialog::OnCommand(wParam, lParam);
  }
};

class FlatButtonTest : public mvtest::UiScreenTest {
 protected:
  // Everything the dialog refers to by id has to be registered before it is created.
  void SetUp() override {
    UiScreenTest::SetUp();
    RegisterDialogTemplate(mvtest::UiTemplate(kFlatButtonTestTemplate, WS_POPUP | WS_CAPTION, L"Menu", 150, 120, {{kToggle, L"BUTTON", L"Sound", 4, 4, 68, 24, WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX, 0},
               {kDefault, L"BUTTON", L"Wind", 78, 4, 68, 30, WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 0},
               {kDisabled, L"BUTTON", L"Team code", 4, 34, 68, 24, WS_VISIBLE | WS_TABSTOP, 0},
               {kTools, L"BUTTON", L"Tools", 78, 34, 68, 24, WS_VISIBLE | WS_TABSTOP | BS_LEFT, 0},
               {IDOK, L"BUTTON", L"OK", 4, 100, 40, 14, WS_VISIBLE | WS_TABSTOP, 0}}));
    RegisterImageResource(kToolsIcon, ToolsIcon());
    RegisterMenuResource(kMenuId, {MenuItemTemplate{L"Tools", 0, MF_POPUP, {MenuItemTemplate{L"Copy flight", kToolCommand, 0, {}}}}});
  }
  void TearDown() override {
    RemoveDialogTemplate(kFlatButtonTestTemplate);
    RemoveMenuResource(kMenuId);
    RemoveImageResource(kToolsIcon);
    UiScreenTest::TearDown();
  }
};

TEST_F(FlatButtonTest, CheckBoxButtonsToggleDefaultButtonsSaySoAndMenusOpenOnClick) {
  struct Case {
    int width, height, dpi;
    const char* picture;
  };
  for (const Case c : {Case{240, 320, 96, "flat_240x320"}, Case{800, 480, 192, "flat_800x480"}}) {
    UseScreen(c.width, c.height, c.dpi);
    CGridDlg dlg;
    std::string picture;
    CTestDriver driver;
    driver.Then([&] {
      EXPECT_TRUE(dlg.toggle.GetCheckBoxMode()) << "a check-box resource starts in check-box mode";
      // The type bits now say owner-drawn, so the style no longer tells a check box from a push
      // button; the button has to keep that itself.
      EXPECT_EQ(dlg.toggle.GetButtonStyle() & BS_TYPEMASK, BS_OWNERDRAW);
      // From off to on. The picture is taken in this state, and the second click after it turns
      // the button off again.
      CTestDriver::Click(kToggle);
      EXPECT_TRUE(dlg.toggle.GetCheck());
      EXPECT_TRUE(dlg.solid.IsDefaultButton());
      EXPECT_TRUE(dlg.solid.SendMessage(WM_GETDLGCODE) & DLGC_DEFPUSHBUTTON);
      EXPECT_TRUE(dlg.tools.SendMessage(WM_GETDLGCODE) & DLGC_UNDEFPUSHBUTTON);
      // This message is how a dialog takes the default mark from a button or gives it back. The
      // button has to note the change without letting the new type replace its owner-drawn one.
      dlg.solid.SendMessage(BM_SETSTYLE, BS_PUSHBUTTON, TRUE);
      EXPECT_FALSE(dlg.solid.IsDefaultButton());
      EXPECT_EQ(dlg.solid.GetButtonStyle() & BS_TYPEMASK, BS_OWNERDRAW) << "stays owner-drawn";
      // Makes it the default again, so that the picture shows it so, with the focus as well.
      dlg.solid.SendMessage(BM_SETSTYLE, BS_DEFPUSHBUTTON, TRUE);
      SetFocus(dlg.solid.m_hWnd);
      picture = Picture(c.picture);
      CTestDriver::Click(kToggle);
      EXPECT_FALSE(dlg.toggle.GetCheck()) << "each click toggles";
    });
    // The click opens the menu in a loop of its own; the next step picks from it.
    driver.Then([] { CTestDriver::Click(kTools); }).Then([&] {
      EXPECT_TRUE(ChooseTrackedMenuItem(kToolCommand));
    }).Then([] { CTestDriver::Click(IDOK); });
    dlg.DoModal();
    EXPECT_EQ(picture, "");
    // A search instead of a full comparison, because the log also holds the commands of the other
    // clicks.
    EXPECT_NE(std::find(dlg.commands.begin(), dlg.commands.end(), static_cast<UINT>(kToolCommand)), dlg.commands.end())
        << "the menu's command reaches the owner";
  }
}

TEST_F(FlatButtonTest, OutOfRangeIndicesChangeNothing) {
  // No window is attached, and the false arguments ask for no redraw.
  CFlatButton button;
  COLORREF colour = 0;
  // Zero means success and the other codes name a refusal: 3 for a colour index out of range, 4
  // for an unknown alignment and 1 for a menu that is not registered.
  EXPECT_EQ(button.SetColor(6, RGB(1, 2, 3)), 3);
  EXPECT_EQ(button.GetColor(6, colour), 3);
  EXPECT_EQ(button.SetColor(CFlatButton::kBackPressed, RGB(1, 2, 3), false), 0);
  EXPECT_EQ(button.GetColor(CFlatButton::kBackPressed, colour), 0);
  EXPECT_EQ(colour, RGB(1, 2, 3));
  EXPECT_EQ(button.SetAlign(3, false), 4);
  // The refused value left the initial alignment in place.
  EXPECT_EQ(button.GetAlign(), CFlatButton::kImageLeft);
  EXPECT_EQ(button.SetAlign(CFlatButton::kImageRight, false), 0);
  EXPECT_EQ(button.SetMenu(4711, nullptr, false), 1) << "no such menu";
  EXPECT_EQ(button.GetMenu(), nullptr);
  // The call reports success although the button stays unchecked, so the result alone does not
  // show whether the mark was set.
  EXPECT_EQ(button.SetCheck(true, false), 0);
  EXPECT_FALSE(button.GetCheck()) << "only in check-box mode";
}

}  // namespace
