/*
 * Tests a frame window with a menu bar on top and a picture tool bar at the bottom. A menu
 * resource is turned into buttons, taps on them become commands, and CBarFrame records each
 * command with the handle that came with it. The fixture opens a new frame for a given screen, so
 * the same scenario runs at two sizes and resolutions. Pictures of the screen are compared with
 * stored ones.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/gfx/gdi.h"
#include "platform/ui/gfx/png_file.h"
#include "platform/ui/gfx/surface.h"
#include "platform/ui/display/display_link.h"
#include "platform/ui/window/frame_wnd.h"
#include "platform/ui/menu/menu.h"
#include "platform/ui/window/paint.h"
#include "platform/ui/window/screen.h"
#include "platform/ui/window/test_driver.h"
#include "platform/ui/menu/toolbar.h"
#include "tests/platform/support/screen_check.h"
#include "tests/support/test_paths.h"

using namespace plat;

namespace {

constexpr int kBarMenu = 310;
constexpr UINT kStatistics = 32010;
constexpr UINT kDelete = 32011;
constexpr UINT kFilterItem = 32012;
constexpr UINT kFilter = 33000;

// Holds one top-level entry of each kind the tests need: a plain command, a sub-menu and a greyed
// command. The separator takes a row of the sub-menu, which makes "Filter names" its fourth.
void RegisterBarMenu() {
  RegisterMenuResource(kBarMenu, {
      {L"&OK", 1, 0, {}},
      {L"Tools", 0, MF_POPUP, {
          {L"Statistics", kStatistics, MF_CHECKED, {}},
          {L"Delete", kDelete, MF_GRAYED, {}},
          {L"", 0, MF_SEPARATOR, {}},
          {L"Filter names", kFilterItem, 0, {}},
      }},
      {L"Filter", kFilter, MF_GRAYED, {}},
  });
}

// Records the commands that reach it with their control handle.
class CBarFrame : public CFrameWnd {
 public:
  std::vector<std::pair<UINT, LPARAM>> commands;
  CCeCommandBar bar;
  CToolBar tools;

 protected:
  // The low word is the command and lParam the control's window, or 0 for a menu choice. Returning
  // true marks the command as handled.
  bool OnCommand(WPARAM wParam, LPARAM lParam) override {
    commands.emplace_back(LOWORD(wParam), lParam);
    return true;
  }
};

// Five 16x15 button pictures on the light grey that shows as the button face.
HBITMAP ToolStrip() {
  HBITMAP strip = CreateCompatibleBitmap(nullptr, 5 * 16, 15);
  CSurface* s = GetBitmapSurface(strip);
  s->Fill(RECT{0, 0, 80, 15}, RGB(192, 192, 192));
  const COLORREF colours[] = {RGB(200, 0, 0), RGB(0, 140, 0), RGB(0, 0, 200), RGB(200, 150, 0), RGB(120, 0, 160)};
  // Each top edge lies one pixel lower than the one before, so the pictures differ in shape as
  // well as colour. Picture 2 fills x from 35 up to 45 and y from 4 up to 13.
  for (int i = 0; i < 5; ++i) s->Fill(RECT{i * 16 + 3, 2 + i, i * 16 + 13, 13}, colours[i]);
  return strip;
}

// The index is the button's position, with separators counted, not its command. The rectangle
// comes in the bar's client coordinates and is converted because taps are given in screen
// coordinates.
POINT ButtonCentre(HWND bar, int index) {
  RECT r;
  SendMessage(bar, TB_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&r));
  POINT p{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
  ClientToScreen(bar, &p);
  return p;
}

class CommandBarTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterBarMenu();
    Open(ScreenConfig{240, 320, 96, 0});
  }
  void TearDown() override {
    Close();
    RemoveMenuResource(kBarMenu);
    // A test may have left the screen at 800x480 and 192 dpi; later tests start from the usual
    // one.
    SetScreenConfig(ScreenConfig{240, 320, 96, 0});
  }
  // A frame over the whole screen with the menu bar along its top.
  void Open(const ScreenConfig& screen) {
    SetScreenConfig(screen);
    // The frame must be on the heap, because a frame window deletes its object when the window is
    // destroyed.
    frame = new CBarFrame();
    ASSERT_TRUE(frame->LoadFrame(0, WS_VISIBLE));
    ASSERT_TRUE(frame->bar.Create(frame));
    ASSERT_TRUE(frame->bar.InsertMenuBar(kBarMenu));
  }
  // Destroying the window frees the frame as well, so the pointer is only cleared here and never
  // deleted. Without a frame the call does nothing, which lets a test close early and TearDown
  // call it again.
  void Close() {
    if (frame) frame->DestroyWindow();
    frame = nullptr;
  }
  CBarFrame* frame = nullptr;
};

// A bottom tool bar with picture buttons, then a sub-menu of the top bar opened, drawn and chosen from.
void ShowToolsAndChooseFromTheMenu(CBarFrame& f, const std::string& golden) {
  CBarFrame* frame = &f;
  frame->tools.Create(frame, WS_CHILD | WS_VISIBLE | CBRS_ALIGN_BOTTOM);
  frame->tools.SetSizes(SIZE{28, 24}, SIZE{16, 15});
  // The separator takes position 2 but no picture: positions 0, 1, 3, 4 and 5 use pictures 0 to 4.
  // Position 4 below is therefore command 103.
  const UINT ids[] = {100, 101, ID_SEPARATOR, 102, 103, 104};
  ASSERT_TRUE(frame->tools.SetButtons(ids, 6));
  HBITMAP strip = ToolStrip();
  ASSERT_TRUE(frame->tools.SetBitmap(strip));
  frame->tools.SetButtonStyle(1, TBBS_CHECKBOX | TBBS_CHECKED);
  frame->tools.SetButtonStyle(4, TBBS_BUTTON | TBBS_DISABLED);
  EXPECT_EQ(frame->tools.GetButtonStyle(1), TBBS_CHECKBOX | TBBS_CHECKED);
  EXPECT_EQ(frame->tools.GetButtonStyle(4), TBBS_BUTTON | TBBS_DISABLED);
  const wchar_t* tips[] = {L"Zoom in", L"Zoom out"};
  EXPECT_TRUE(frame->bar.AddToolTips(2, tips));
  EXPECT_EQ(CommandBar_GetToolTips(frame->bar), (std::vector<std::wstring>{L"Zoom in", L"Zoom out"}));
  RECT tools;
  frame->tools.GetWindowRect(&tools);
  EXPECT_EQ(tools.bottom, GetScreenConfig().height) << "a bottom bar sits on the frame's lower edge";

  CTestDriver::TapAt(ButtonCentre(frame->tools, 1));
  EXPECT_EQ(frame->tools.GetButtonStyle(1), TBBS_CHECKBOX) << "a check button toggles on a tap";
  // The bar reads its strip when painting: its owner redraws the pictures in place.
  GetBitmapSurface(strip)->Fill(RECT{64, 0, 80, 15}, RGB(0, 0, 0));

  // Drawing into the strip sends the bar no message, so the windows are marked for repainting by
  // hand. The black fill covers picture 4, the one of command 104.
  for (HWND w : {frame->m_hWnd, frame->bar.m_hWnd, frame->tools.m_hWnd}) InvalidateRect(w, nullptr, TRUE);
  const std::string shot = mvtest::MakeTempDir("win_command_bar") + "/" + golden + ".png";
  HWND bar = frame->bar.m_hWnd;
  RECT button;
  SendMessage(bar, TB_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&button));
  // The lower left corner of the "Tools" button, turned into screen coordinates below, is where
  // the sub-menu's upper left corner has to be.
  POINT below{button.left, button.bottom};
  ClientToScreen(bar, &below);
  // The step is queued before the tap that opens the menu, because it has to run while the menu is
  // up.
  CTestDriver driver;
  driver
      .Then([&] {
        HWND popup = FindWindow(kPopupMenuClass, L"");
        ASSERT_NE(popup, nullptr);
        RECT r;
        GetWindowRect(popup, &r);
        EXPECT_EQ((POINT{r.left, r.top}), below) << "the menu opens below the button of a top bar";
        // A refused choice leaves the menu open, which the picture and the tap after it rely on.
        EXPECT_FALSE(ChooseTrackedMenuItem(kDelete)) << "greyed";
        CTestDriver::PumpUntilIdle();
        ASSERT_EQ(SavePng(*GetScreenSurface(), shot), 0);
        // The fourth row is "Filter names".
        const int row = (r.bottom - r.top - 2) / 4;
        // Three rows are skipped, and the separator counts as a full one. With a height of 90, row
        // is (90 - 2) / 4 = 22 and the tap lands 1 + 66 + 11 = 78 pixels below the top.
        CTestDriver::TapAt(POINT{(r.left + r.right) / 2, r.top + 1 + 3 * row + row / 2});
      });
  CTestDriver::TapAt(ButtonCentre(bar, 1));
  CTestDriver::PumpUntilIdle();
  // Without this check, a menu that never opened would leave the step unrun and its expectations
  // silently skipped.
  EXPECT_TRUE(driver.Done());
  using Command = std::pair<UINT, LPARAM>;
  // The tool bar's tap carries the bar's window and the menu's choice carries 0. The refused
  // "Delete" leaves no entry.
  EXPECT_EQ(frame->commands, (std::vector<Command>{{101, reinterpret_cast<LPARAM>(frame->tools.m_hWnd)}, {kFilterItem, 0}}));
  EXPECT_EQ(mvtest::CompareWithGolden(shot, mvtest::FixturesDir() + "/win/" + golden + ".png"), "");
  DeleteObject(strip);
}

}  // namespace

TEST_F(CommandBarTest, MenuItemsBecomeButtonsThatFollowTheirStatesAndPostTheirCommands) {
  CToolBarCtrl& buttons = frame->bar.GetToolBarCtrl();
  ASSERT_EQ(buttons.GetButtonCount(), 3);
  // A button that opens a sub-menu has no command of its own in the menu, so it gets
  // kCommandBarPopupCommand plus its position, here 1.
  const int expected[] = {1, static_cast<int>(kCommandBarPopupCommand) + 1, static_cast<int>(kFilter)};
  for (int i = 0; i < 3; ++i) EXPECT_EQ(frame->bar.GetItemID(i), static_cast<UINT>(expected[i]));
  TBBUTTON first;
  buttons.GetButton(0, &first);
  // iString holds the address of the text as an integer, hence the cast.
  EXPECT_STREQ(reinterpret_cast<const wchar_t*>(first.iString), L"OK") << "the access mark is not shown";
  EXPECT_FALSE(buttons.IsButtonEnabled(kFilter)) << "greyed in the menu";
  EXPECT_EQ(frame->bar.Height(), 26);

  CTestDriver::TapAt(ButtonCentre(frame->bar, 2));
  EXPECT_TRUE(frame->commands.empty()) << "a greyed item does nothing";
  HMENU menu = frame->bar.GetMenu();
  // Only the menu is changed here; the button has to show the new state without a further call to
  // the bar.
  EnableMenuItem(menu, kFilter, MF_ENABLED);
  CheckMenuItem(menu, kFilter, MF_CHECKED);
  EXPECT_TRUE(buttons.IsButtonEnabled(kFilter));
  EXPECT_TRUE(buttons.IsButtonChecked(kFilter));
  CTestDriver::TapAt(ButtonCentre(frame->bar, 2));
  CTestDriver::TapAt(ButtonCentre(frame->bar, 0));
  using Command = std::pair<UINT, LPARAM>;
  EXPECT_EQ(frame->commands, (std::vector<Command>{{kFilter, 0}, {1, 0}})) << "posted as menu commands, without a control";
  EXPECT_TRUE(buttons.IsButtonChecked(kFilter)) << "the menu keeps the check, not the tap";
}

TEST_F(CommandBarTest, SubMenuOpensBelowATopBarAndItsChoiceReachesTheFrame) {
  struct Case {
    ScreenConfig screen;
    const char* golden;
  };
  for (const Case& c : {Case{{240, 320, 96, 0}, "command_bar_240x320"}, Case{{800, 480, 192, 0}, "command_bar_800x480"}}) {
    SCOPED_TRACE(c.golden);
    // SetUp or the round before has left a frame open; it goes before the screen changes its size.
    Close();
    Open(c.screen);
    ShowToolsAndChooseFromTheMenu(*frame, c.golden);
  }
}
