/*
 * Renders one dialog with common controls and compares it with a recorded picture, first on the
 * headless screen and then through a real SDL window on a private X server. Both tests put the
 * dialog into the same state in a first driver step and take the picture in a second one, so they
 * can share the recorded file. The second test also closes the dialog by posting stylus input to
 * the display, and has to set up and restore environment variables around the display's lifetime.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "platform/ui/display/display.h"
#include "platform/ui/gfx/png_file.h"
#include "platform/ui/gfx/surface.h"
#include "platform/ui/controls/common_control_wrappers.h"
#include "platform/ui/controls/controls.h"
#include "platform/ui/dialog/dialog.h"
#include "platform/ui/display/display_link.h"
#include "platform/ui/window/paint.h"
#include "platform/ui/window/screen.h"
#include "platform/ui/window/test_driver.h"
#include "tests/platform/support/screen_check.h"
#include "tests/platform/support/xvfb_server.h"
#include "tests/support/test_paths.h"

using namespace plat;

namespace {

constexpr int kPictureDialog = 700;

// The edit is the first item with WS_TABSTOP, which is why the headless test expects the focus on
// 1001. Moving items around would change that as well as the recorded picture.
DialogTemplate PictureTemplate() {
  DialogTemplate t;
  t.id = kPictureDialog;
  t.style = WS_POPUP | WS_CAPTION | DS_SETFONT;
  t.cx = 156;
  t.cy = 180;
  t.caption = L"Task point";
  t.fontFace = L"Tahoma";
  t.items = {
      {-1, L"STATIC", L"Name:", 4, 6, 30, 8, WS_VISIBLE, 0},
      {1001, L"EDIT", L"", 36, 4, 116, 12, WS_VISIBLE | WS_TABSTOP | WS_BORDER, 0},
      {1002, L"COMBOBOX", L"", 4, 20, 148, 60, WS_VISIBLE | WS_TABSTOP | CBS_DROPDOWNLIST, 0},
      {1003, L"BUTTON", L"Turnpoint", 4, 36, 70, 10, WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX, 0},
      {1004, L"SysListView32", L"", 4, 50, 148, 100, WS_VISIBLE | WS_BORDER | LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS, 0},
      {IDOK, L"BUTTON", L"OK", 30, 160, 44, 14, WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 0},
      {IDCANCEL, L"BUTTON", L"Cancel", 82, 160, 44, 14, WS_VISIBLE | WS_TABSTOP, 0},
  };
  return t;
}

class CPictureDialog : public CDialog {
 public:
  CPictureDialog() : CDialog(kPictureDialog) {}

 protected:
  // The strings and rows appear in the recorded picture, so they must stay as they are. Item 1 of
  // the combo box, the one both tests select, is "Sector".
  bool OnInitDialog() override {
    auto* combo = static_cast<CComboBox*>(GetDlgItem(1002));
    for (const wchar_t* s : {L"Cylinder", L"Sector", L"Line"}) combo->AddString(s);
    auto* list = static_cast<CListCtrl*>(GetDlgItem(1004));
    list->InsertColumn(0, L"Waypoint", LVCFMT_LEFT, 150);
    list->InsertColumn(1, L"km", LVCFMT_RIGHT, 60);
    for (int i = 0; i < 1000; ++i) {
      list->InsertItem(i, L"Point " + std::to_wstring(i));
      // The product is taken first, then the remainder: row 3 shows 21, row 42 shows 294 and row
      // 43 wraps to 301 % 300 = 1.
      list->SetItemText(i, 1, std::to_wstring(i * 7 % 300));
    }
    return CDialog::OnInitDialog();
  }
};

TEST(WinPicture, HeadlessTestDialogLooksAsRecorded) {
  SetScreenConfig(ScreenConfig{240, 320, 96, 0});
  RegisterDialogTemplate(PictureTemplate());
  CSurface* screen = GetScreenSurface();
  ASSERT_NE(screen, nullptr);
  screen->Fill(RECT{0, 0, 240, 320}, RGB(0, 0, 0));
  const std::string shot = mvtest::MakeTempDir("win_picture") + "/dialog.png";
  CPictureDialog dlg;
  CTestDriver driver;
  // Steps run in the order they are added, once DoModal has started the dialog; the picture is
  // taken in the second, after the controls have been set.
  driver
      .Then([] {
        EXPECT_EQ(GetFocus(), CTestDriver::Control(1001)) << "the first tab stop has the focus";
        CTestDriver::SetText(1001, L"Monte Cucco");
        CTestDriver::SelectItem(1002, 1);
        CTestDriver::Check(1003, true);
        CTestDriver::SelectItem(1004, 3);
      })
      .Then([&] {
        SetFocus(nullptr);  // no caret in the picture
        CTestDriver::PumpUntilIdle();
        // An empty list means no window of the dialog reaches beyond the screen; the comparison
        // names the offenders if there are some.
        EXPECT_EQ(mvtest::WindowsOffScreen(CTestDriver::ActiveDialog()), std::vector<std::string>{});
        ASSERT_EQ(SavePng(*GetScreenSurface(), shot), 0);
        CTestDriver::Click(IDOK);
      });
  EXPECT_EQ(dlg.DoModal(), IDOK);
  RemoveDialogTemplate(kPictureDialog);
  EXPECT_EQ(mvtest::CompareWithGolden(shot, mvtest::FixturesDir() + "/win/test_dialog_240x320.png"), "");
}

// The same dialog in the SDL window display under an X server of the test's own,
// read back from the server, and closed by a tap that comes in through the display.
TEST(WinPicture, WindowDisplayShowsTheDialogAndTakesTheStylus) {
  if (!mvtest::XvfbServer::Installed()) GTEST_SKIP() << "Xvfb is not installed";
  mvtest::XvfbServer server;
  ASSERT_TRUE(server.Start());
  const char* old = std::getenv("DISPLAY");
  // Copied at once, because the pointer from getenv may become invalid when setenv changes the
  // variable below.
  const std::string saved = old ? old : "";
  // The environment has to be in place before CreateDisplay, since SDL picks its video driver and
  // server from it. Removing the Wayland variable and naming x11 keep the window off the user's
  // own desktop session.
  setenv("DISPLAY", server.Name().c_str(), 1);
  unsetenv("WAYLAND_DISPLAY");
  setenv("SDL_VIDEODRIVER", "x11", 1);
  {
    SetScreenConfig(ScreenConfig{240, 320, 96, 0});
    DisplayConfig config;
    config.width = 240;
    config.height = 320;
    config.headless = false;
    auto display = CreateDisplay(config);
    ASSERT_NE(display, nullptr);
    ASSERT_TRUE(display->IsWindow());
    AttachDisplay(display.get());
    display->Screen().Fill(RECT{0, 0, 240, 320}, RGB(0, 0, 0));
    RegisterDialogTemplate(PictureTemplate());
    std::unique_ptr<CSurface> shot;
    CPictureDialog dlg;
    CTestDriver driver;
    driver
        .Then([] {
          CTestDriver::SetText(1001, L"Monte Cucco");
          CTestDriver::SelectItem(1002, 1);
          CTestDriver::Check(1003, true);
          CTestDriver::SelectItem(1004, 3);
        })
        .Then([&] {
          SetFocus(nullptr);
          CTestDriver::PumpUntilIdle();
          // Pushes the drawn screen to the window first, because the capture reads from the X
          // server and not from the screen surface.
          display->Present(nullptr);
          shot = server.CaptureWindow(240, 320);
          RECT ok;
          GetWindowRect(CTestDriver::Control(IDOK), &ok);
          const POINT centre{(ok.left + ok.right) / 2, (ok.top + ok.bottom) / 2};
          InputEvent down;
          down.kind = InputEvent::Kind::kStylus;
          down.stylus = StylusAction::kDown;
          down.x = centre.x;
          down.y = centre.y;
          InputEvent up = down;
          up.stylus = StylusAction::kUp;
          // Down and up are posted at the centre of OK and then pumped, so the tap takes the
          // display's input path. No Click call follows: DoModal returning IDOK is itself the
          // proof that the tap arrived.
          display->PostInput(down);
          display->PostInput(up);
          PumpDisplayInput(*display, 1000);
          // Keeps pumping with 0 until a call no longer returns a positive count, so the release
          // is handled along with the press.
          while (PumpDisplayInput(*display, 0) > 0) {
          }
        });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    RemoveDialogTemplate(kPictureDialog);
    // Detached while the display still exists; it is destroyed at the end of this block, and the
    // attached pointer would otherwise dangle.
    AttachDisplay(nullptr);
    ASSERT_NE(shot, nullptr);
    auto expected = LoadPng(mvtest::FixturesDir() + "/win/test_dialog_240x320.png");
    ASSERT_NE(expected, nullptr);
    const std::string path = mvtest::MakeTempDir("win_xvfb") + "/window.png";
    SavePng(*shot, path);
    // Unlike the headless test this one tolerates small differences. Taken over 240 x 320 = 76800
    // pixels, a share of 0.005 is 384 pixels.
    EXPECT_LT(mvtest::DifferentShare(*expected, *shot), 0.005) << "see " << path;
  }
  // Runs after the block has destroyed the display, so the window is gone before its environment
  // is. A DISPLAY that did not exist before is removed again instead of being left pointing at the
  // test's server.
  if (saved.empty()) unsetenv("DISPLAY");
  else setenv("DISPLAY", saved.c_str(), 1);
  unsetenv("SDL_VIDEODRIVER");
}

}  // namespace
