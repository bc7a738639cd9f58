/*
 * Exercises the shell functions' built-in replacements: input panel information, full-screen
 * switching, tap-and-hold, menu bars and dialog sizing. The tests create real windows of one
 * recording class, drive them with posted messages or simulated taps, and then compare return
 * values, window rectangles, screen pixels and the recorded notifications and commands. Screen
 * configuration, stylus state, the gesture feedback object and the text measuring function are
 * global, so the fixture sets a known screen before each test and removes the hooks afterwards.
 * Menu resources are global too, and the tests that register one remove it themselves.
 */
#include <gtest/gtest.h>

#include <vector>

#include "core/screen/ShellCompat.h"
#include "platform/os/registry/registry.h"
#include "platform/os/thread/sync.h"
#include "platform/ui/controls/common_control_wrappers.h"
#include "platform/ui/window/cwnd.h"
#include "platform/ui/gfx/surface.h"
#include "platform/ui/menu/menu.h"
#include "platform/ui/window/paint.h"
#include "platform/ui/window/screen.h"
#include "platform/ui/window/test_driver.h"
#include "platform/ui/window/text_measure.h"
#include "tests/support/temp_device_root.h"

using namespace plat;

namespace {

LRESULT RecordNotifyProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
// Both lists collect from any window of the test class, in order of arrival, and are emptied in
// SetUp so that a test sees only its own messages.
std::vector<int> g_notifyCodes;
std::vector<int> g_commands;

LRESULT RecordNotifyProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  // For WM_NOTIFY, lParam carries a pointer to the NMHDR, valid only during the call, so just the
  // code is copied out. The low word of wParam in WM_COMMAND is the command id.
  if (msg == WM_NOTIFY) g_notifyCodes.push_back(reinterpret_cast<NMHDR*>(lParam)->code);
  if (msg == WM_COMMAND) g_commands.push_back(LOWORD(wParam));
  return DefWindowProc(hwnd, msg, wParam, lParam);
}

void RegisterTestClass() {
  WNDCLASS wc;
  wc.lpfnWndProc = RecordNotifyProc;
  wc.lpszClassName = L"ShellTestWnd";
  RegisterClass(wc);
}

// Coordinates are relative to the parent's client area for a WS_CHILD window and to the screen
// otherwise; the gesture tests depend on this offset.
HWND MakeWindow(const wchar_t* title, DWORD style, HWND parent, int x = 0, int y = 0, int cx = 240, int cy = 320) {
  return CreateWindowEx(0, L"ShellTestWnd", title, style, x, y, cx, cy, parent, 5);
}

class ShellCompatTest : public mvtest::TempDeviceRoot {
 protected:
  void SetUp() override {
    TempDeviceRoot::SetUp();
    SetScreenConfig(ScreenConfig{240, 320, 96, 0});
    SetShellScale(1.0, 1.0);
    RegisterTestClass();
    g_notifyCodes.clear();
    g_commands.clear();
  }
  void TearDown() override {
    SetStylusDown(false);
    // The feedback object lives on the stack of the test that installed it and is gone by now, so
    // the global pointer must be cleared before another gesture runs.
    SetGestureFeedback(nullptr);
    SetTextExtentFunction(nullptr);
    // Drains messages still queued, so that they don't run during the next test.
    CTestDriver::PumpUntilIdle();
    TempDeviceRoot::TearDown();
  }
};

TEST_F(ShellCompatTest, DisabledInTheRegistryLoadsNothingAndEveryWrapperFallsBack) {
  RegKey key;
  ASSERT_EQ(key.Create(RegHive::LocalMachine, L"SOFTWARE\\Skarvel\\CeMfc"), kRegOk);
  // This value alone is what makes the load below refuse, which leaves the wrappers on their
  // fallback results.
  ASSERT_EQ(key.SetDword(L"DisableAygLoad", 1), kRegOk);
  EXPECT_FALSE(LoadShellLibraries(false));
  EXPECT_FALSE(IsShellLoaded());
  EXPECT_EQ(CompatSHSetAppKeyWndAssoc(0xC1, nullptr), FALSE);
  EXPECT_EQ(CompatSHSipPreference(nullptr, 1), TRUE);
  EXPECT_EQ(CompatSHDoneButton(nullptr, 0), TRUE);
  SIPINFO sip;
  sip.cbSize = 48;
  SetScreenConfig(ScreenConfig{240, 320, 96, 26});
  ASSERT_EQ(CompatSHSipInfo(SPI_GETSIPINFO, 0, &sip, 0), TRUE);
  EXPECT_EQ(sip.fdwFlags, SIPF_DOCKED);
  // The 26-pixel task bar sits at the top, so the visible desktop starts at y = 26. With no panel
  // shown, the panel rectangle is the same as the visible one.
  EXPECT_EQ(sip.rcVisibleDesktop, (RECT{0, 26, 240, 320}));
  EXPECT_EQ(sip.rcSipRect, sip.rcVisibleDesktop);
  sip.cbSize = 20;
  // The size field is checked before anything is filled in: 48 was accepted above, 20 is refused.
  EXPECT_EQ(CompatSHSipInfo(SPI_GETSIPINFO, 0, &sip, 0), FALSE);
  EXPECT_EQ(CompatSHSipInfo(SPI_GETWORKAREA, 0, &sip, 0), FALSE);
  // Filled with a non-zero value to show that the failing call still clears the flags.
  sip.fdwFlags = 7;
  EXPECT_EQ(CompatSipGetInfo(&sip), FALSE);
  EXPECT_EQ(sip.fdwFlags, 0u);
  EXPECT_EQ(CompatSHInitDialog(nullptr), FALSE);
}

TEST_F(ShellCompatTest, FullScreenShowsAndHidesTheInputPanelButton) {
  // This window has only the title, not the class, so a lookup by both does not match it; the
  // button created below matches both.
  HWND sip = MakeWindow(L"MS_SIPBUTTON", WS_POPUP | WS_VISIBLE, nullptr);
  SetWindowLong(sip, GWL_STYLE, GetWindowLong(sip, GWL_STYLE));
  // Found by class and title: give it the class name it is looked up by.
  WNDCLASS wc;
  wc.lpfnWndProc = DefWindowProc;
  wc.lpszClassName = L"MS_SIPBUTTON";
  RegisterClass(wc);
  HWND button = CreateWindowEx(0, L"MS_SIPBUTTON", L"MS_SIPBUTTON", WS_POPUP | WS_VISIBLE, 0, 0, 10, 10, nullptr, 0);
  EXPECT_EQ(CompatSHFullScreen(nullptr, SHFS_HIDESIPBUTTON | SHFS_HIDETASKBAR), TRUE);
  EXPECT_FALSE(IsWindowVisible(button));
  CompatSHFullScreen(nullptr, SHFS_SHOWSIPBUTTON);
  EXPECT_TRUE(IsWindowVisible(button));
  // Hiding only the task bar must leave the button's visibility as it was.
  CompatSHFullScreen(nullptr, SHFS_HIDETASKBAR);
  EXPECT_TRUE(IsWindowVisible(button));
  DestroyWindow(button);
  DestroyWindow(sip);
}

// Stands in for drawing on the screen: it records the calls, so a test can check that one save is
// paired with one restore.
class RecordingFeedback : public IGestureFeedback {
 public:
  void SaveSquare(const RECT& r) override { saved.push_back(r); }
  void InvertSquare(const RECT&) override { ++inverts; }
  void RestoreSquare() override { ++restores; }
  std::vector<RECT> saved;
  int inverts = 0;
  int restores = 0;
};

TEST_F(ShellCompatTest, TapAndHoldAnswersTheContextGestureAndRestoresTheScreen) {
  HWND parent = MakeWindow(L"p", WS_POPUP | WS_VISIBLE, nullptr);
  HWND list = MakeWindow(L"c", WS_CHILD | WS_VISIBLE, parent, 20, 30, 100, 100);
  RecordingFeedback feedback;
  SetGestureFeedback(&feedback);
  SetStylusDown(true);
  SHRGINFO info;
  info.hwndClient = list;
  // In client coordinates of the child window. The child lies at (20, 30), so the tap is at (30,
  // 40) on the screen, which is the centre of the square saved below.
  info.ptDown = POINT{10, 10};
  info.dwFlags = SHRG_RETURNCMD;
  const uint32_t start = GetTickCount();
  EXPECT_EQ(CompatSHRecognizeGesture(&info), static_cast<DWORD>(kGestureContextMenu));
  // The call blocks until the hold time has passed. The unsigned difference stays right even if
  // the tick counter wraps in between.
  EXPECT_GE(GetTickCount() - start, 400u);
  ASSERT_EQ(feedback.saved.size(), 1u);
  EXPECT_EQ(feedback.saved[0], (RECT{30 - 17, 40 - 17, 30 + 17, 40 + 17}));  // half size 14 + 3 around the tap
  // The number of inversions depends on timing, so only the fact that some took place is checked.
  EXPECT_GT(feedback.inverts, 0);
  EXPECT_EQ(feedback.restores, 1);
  // SHRG_RETURNCMD reports the gesture through the return value only; the parent must not hear of
  // it.
  EXPECT_TRUE(g_notifyCodes.empty());
  // The follow-up call notifies the parent at once, timed from the first call's start.
  info.dwFlags = SHRG_NOTIFYPARENT;
  EXPECT_EQ(CompatSHRecognizeGesture(&info), static_cast<DWORD>(kGestureContextMenu));
  EXPECT_EQ(g_notifyCodes, std::vector<int>{kGestureContextMenu});
  DestroyWindow(parent);
}

TEST_F(ShellCompatTest, TapAndHoldOnTheScreenPutsThePictureBack) {
  HWND parent = MakeWindow(L"p", WS_POPUP | WS_VISIBLE, nullptr);
  // Pending paints must run before the screen is filled, or they could later draw over the test
  // picture.
  CTestDriver::PumpUntilIdle();
  CSurface* screen = GetScreenSurface();
  screen->Fill(RECT{0, 0, 240, 320}, RGB(10, 200, 30));
  // A red pixel on the green ground shows that the saved picture comes back, not just a uniform
  // colour. The pixel at (40, 50) checked below also lies inside the 17-pixel half square around
  // the tap.
  screen->SetPixel(50, 60, RGB(250, 0, 0));
  SetStylusDown(true);
  SHRGINFO info;
  info.hwndClient = parent;
  info.ptDown = POINT{50, 60};
  info.dwFlags = SHRG_RETURNCMD;
  EXPECT_EQ(CompatSHRecognizeGesture(&info), static_cast<DWORD>(kGestureContextMenu));
  EXPECT_EQ(screen->GetPixel(50, 60), RGB(250, 0, 0));
  EXPECT_EQ(screen->GetPixel(40, 50), RGB(10, 200, 30));
  DestroyWindow(parent);
}

TEST_F(ShellCompatTest, InvertRectFrameTakesTheRightAndBottomEdges) {
  CSurface* screen = GetScreenSurface();
  screen->Fill(RECT{0, 0, 240, 320}, RGB(0, 0, 0));
  HDC dc = GetDC(nullptr);
  // Right and bottom are normally exclusive, which would end the frame at 19. Here pixel (20, 20)
  // must turn from black to white while (21, 21) stays black.
  InvertRectFrame(dc, RECT{10, 10, 20, 20});
  ReleaseDC(nullptr, dc);
  EXPECT_EQ(screen->GetPixel(20, 20), RGB(255, 255, 255));
  EXPECT_EQ(screen->GetPixel(10, 10), RGB(255, 255, 255));
  EXPECT_EQ(screen->GetPixel(21, 21), RGB(0, 0, 0));
}

TEST_F(ShellCompatTest, TapAndHoldEndsOnLiftOrOnAMoveOfTwelvePixels) {
  struct Case {
    UINT message;
    int dx;
    DWORD expected;
  };
  const Case cases[] = {
      {WM_LBUTTONUP, 0, 0},
      {WM_MOUSEMOVE, 11, static_cast<DWORD>(kGestureContextMenu)},  // small move: still held
      {WM_MOUSEMOVE, 12, 0},
      {WM_MOUSEMOVE, -6, static_cast<DWORD>(kGestureContextMenu)},
  };
  HWND parent = MakeWindow(L"p", WS_POPUP | WS_VISIBLE, nullptr);
  HWND list = MakeWindow(L"c", WS_CHILD | WS_VISIBLE, parent, 20, 30, 100, 100);
  for (const Case& c : cases) {
    SetStylusDown(true);
    // Posted before the call because the recognizer keeps control while it waits and must find the
    // message in the queue. Distance counts from ptDown: x = 51 is 11 pixels away and still a
    // hold, x = 52 ends it.
    PostMessage(list, c.message, MK_LBUTTON, MAKELPARAM(40 + c.dx, 40));
    SHRGINFO info;
    info.hwndClient = list;
    info.ptDown = POINT{40, 40};
    info.dwFlags = SHRG_RETURNCMD;
    EXPECT_EQ(CompatSHRecognizeGesture(&info), c.expected) << c.message << " " << c.dx;
    // Removes whatever the recognizer left in the queue, so that one case can't affect the next.
    CTestDriver::PumpUntilIdle();
  }
  DestroyWindow(parent);
}

// Fixed text sizes make the expected layout independent of the installed fonts: 7 pixels per
// character here, 5 in Narrow, both 16 high.
SIZE SixteenHigh(HFONT, std::wstring_view text) { return SIZE{static_cast<LONG>(text.size()) * 7, 16}; }
SIZE Narrow(HFONT, std::wstring_view text) { return SIZE{static_cast<LONG>(text.size()) * 5, 16}; }

TEST_F(ShellCompatTest, MenuBarHeightFromTheTextHeightWithItsMinimum) {
  SetTextExtentFunction(&SixteenHigh);
  EXPECT_EQ(ComputeMenuBarHeight(nullptr, -1.0), 26);  // 24 raised to the minimum
  // The text height 16 is multiplied by the factor: 2.0 gives 32, while 1.0 gives only 16 and is
  // raised to 26. The negative factor above selects a default, whose 24 equals 1.5 times the text
  // height.
  EXPECT_EQ(ComputeMenuBarHeight(nullptr, 2.0), 32);
  EXPECT_EQ(ComputeMenuBarHeight(nullptr, 1.0), 26);
  // Returns the result of the latest computation, not the largest one.
  EXPECT_EQ(GetMenuBarHeight(), 26);
}

constexpr int kBarMenu = 178;

TEST_F(ShellCompatTest, EmulatedMenuBarHasTheItemsCommandsAndOpensPopupsAboveTheButton) {
  SetScreenConfig(ScreenConfig{240, 320, 96, 26});
  RegisterMenuResource(kBarMenu, {{L"&OK", 1, 0, {}},
                                  {L"Tools", 0, MF_POPUP, {{L"Copy", 32001, 0, {}}, {L"Paste", 32002, 0, {}}}},
                                  {L"Cancel", 2, 0, {}}});
  HWND parent = MakeWindow(L"dialog", WS_POPUP | WS_VISIBLE, nullptr);
  ComputeMenuBarHeight(nullptr, -1.0);
  // The hook belongs to this parent and is set before the bar is created, since the button texts
  // are made during creation. Labels it doesn't know pass through unchanged.
  SetMenuBarLabelHook(parent, [](const std::wstring& s) { return s == L"Cancel" ? std::wstring(L"Abbrechen") : s; });
  SHMENUBARINFO info;
  info.hwndParent = parent;
  info.nToolBarId = kBarMenu;
  ASSERT_EQ(CompatSHCreateMenuBar(&info), TRUE);
  ASSERT_NE(info.hwndMB, nullptr);
  EXPECT_EQ(GetClassName(info.hwndMB), kMenuBarClass);
  RECT bar;
  GetWindowRect(info.hwndMB, &bar);
  // The bar reaches one pixel beyond the screen on both sides, from -1 to 241, and ends at the
  // bottom edge.
  EXPECT_EQ(bar, (RECT{-1, 320 - GetMenuBarHeight(), 241, 320}));
  auto* toolbar = static_cast<CToolBarCtrl*>(CWnd::FromHandle(GetDlgItem(info.hwndMB, kMenuBarToolbarId)));
  ASSERT_NE(toolbar, nullptr);
  ASSERT_EQ(toolbar->GetButtonCount(), 3);
  // The popup entry has id 0 in the resource, so its button needs a generated command:
  // kMenuBarPopupCommand + 1 for the button at index 1. Plain entries keep their resource ids.
  const int expected[] = {1, static_cast<int>(kMenuBarPopupCommand) + 1, 2};
  const wchar_t* texts[] = {L"OK", L"Tools", L"Abbrechen"};
  for (int i = 0; i < 3; ++i) {
    TBBUTTON b;
    toolbar->GetButton(i, &b);
    EXPECT_EQ(b.idCommand, expected[i]);
    // The button's iString holds a pointer to the text. The "&" of "&OK" is gone, and "Cancel" has
    // been through the label hook.
    EXPECT_STREQ(reinterpret_cast<const wchar_t*>(b.iString), texts[i]);
  }
  // A second call for the same parent keeps the bar.
  SHMENUBARINFO again = info;
  // Cleared so that the handle compared below must come from the second call and not from the
  // copied struct.
  again.hwndMB = nullptr;
  EXPECT_EQ(CompatSHCreateMenuBar(&again), TRUE);
  EXPECT_EQ(again.hwndMB, info.hwndMB);

  RECT button;
  toolbar->GetItemRect(1, &button);
  POINT corner{button.left, button.top};
  // GetItemRect answers in toolbar coordinates, but the popup's window rectangle is in screen
  // coordinates.
  ClientToScreen(toolbar->m_hWnd, &corner);
  CTestDriver driver;
  // The step is queued before the tap because it examines the popup that the tap opens, and it
  // closes the popup by choosing "Paste". The popup's bottom left corner must meet the button's
  // top left, so the menu opens upwards.
  driver.Then([&] {
    HWND popup = FindWindow(kPopupMenuClass, L"");
    ASSERT_NE(popup, nullptr);
    RECT r;
    GetWindowRect(popup, &r);
    EXPECT_EQ(r.left, corner.x);
    EXPECT_EQ(r.bottom, corner.y);
    EXPECT_TRUE(ChooseTrackedMenuItem(32002));
  });
  POINT centre{(button.left + button.right) / 2, (button.top + button.bottom) / 2};
  ClientToScreen(toolbar->m_hWnd, &centre);
  CTestDriver::TapAt(centre);
  CTestDriver::PumpUntilIdle();
  // Only the chosen item reaches the parent; the generated command of the popup button must not
  // appear.
  EXPECT_EQ(g_commands, std::vector<int>{32002});
  // A plain button's command goes to the parent too.
  toolbar->GetItemRect(0, &button);
  centre = POINT{(button.left + button.right) / 2, (button.top + button.bottom) / 2};
  ClientToScreen(toolbar->m_hWnd, &centre);
  CTestDriver::TapAt(centre);
  EXPECT_EQ(g_commands, (std::vector<int>{32002, 1}));
  DestroyWindow(parent);
  // The bar goes away together with its parent and needs no destroy call of its own.
  EXPECT_FALSE(IsWindow(info.hwndMB));
  RemoveMenuResource(kBarMenu);
}

TEST_F(ShellCompatTest, MenuBarWithoutItsMenuResourceIsNotCreated) {
  HWND parent = MakeWindow(L"dialog", WS_POPUP | WS_VISIBLE, nullptr);
  SHMENUBARINFO info;
  info.hwndParent = parent;
  info.nToolBarId = 4711;
  EXPECT_EQ(CompatSHCreateMenuBar(&info), FALSE);
  // The failed call must not leave a half-built bar window behind.
  EXPECT_EQ(FindWindow(kMenuBarClass, L""), nullptr);
  DestroyWindow(parent);
}

TEST_F(ShellCompatTest, SpreadButtonsShareTheWidth) {
  RegisterMenuResource(kBarMenu, {{L" OK ", 1, 0, {}}, {L"Cancel", 2, 0, {}}, {L"Keyb", 3, 0, {}}});
  // 241 does not divide by three, so the layout has to place a leftover pixel; the first button
  // gets it, and 81 + 80 + 80 fills the bar.
  HWND parent = MakeWindow(L"dialog", WS_POPUP | WS_VISIBLE, nullptr, 0, 0, 241, 320);
  SetTextExtentFunction(&Narrow);
  ComputeMenuBarHeight(nullptr, -1.0);  // eight letters: 40 px, less than a fifth of 241
  SetMenuBarLabelHook(parent, nullptr);
  SHMENUBARINFO info;
  info.hwndParent = parent;
  info.nToolBarId = kBarMenu;
  ASSERT_EQ(CompatSHCreateMenuBar(&info), TRUE);
  auto* toolbar = static_cast<CToolBarCtrl*>(CWnd::FromHandle(GetDlgItem(info.hwndMB, kMenuBarToolbarId)));
  int widths[3];
  for (int i = 0; i < 3; ++i) {
    RECT r;
    toolbar->GetItemRect(i, &r);
    widths[i] = r.Width();
  }
  EXPECT_EQ(widths[0], 81);  // 241 / 3 = 80 rest 1
  EXPECT_EQ(widths[1], 80);
  EXPECT_EQ(widths[2], 80);
  TBBUTTON b;
  toolbar->GetButton(0, &b);
  EXPECT_STREQ(reinterpret_cast<const wchar_t*>(b.iString), L"OK");  // trimmed when spread
  DestroyWindow(parent);
  RemoveMenuResource(kBarMenu);
}

TEST_F(ShellCompatTest, FullScreenDialogCoversTheWorkArea) {
  struct Case {
    int taskBar;
    RECT expected;
    bool captionKept;
  };
  // Without a task bar the left edge is pushed off the screen by one scaled pixel.
  for (const Case c : {Case{0, RECT{-1, 0, 240, 320}, true}, Case{26, RECT{0, 26, 240, 320}, false}}) {
    SetScreenConfig(ScreenConfig{240, 320, 96, c.taskBar});
    CWnd dialog;
    ASSERT_TRUE(dialog.CreateEx(WS_EX_WINDOWEDGE, L"ShellTestWnd", L"d", WS_POPUP | WS_CAPTION | WS_VISIBLE, 10, 10, 100, 100, nullptr, 0));
    SHINITDLGINFO init;
    init.hDlg = dialog.m_hWnd;
    init.dwFlags = SHIDIF_SIZEDLGFULLSCREEN;
    EXPECT_EQ(CompatSHInitDialog(&init), TRUE);
    RECT r;
    dialog.GetWindowRect(&r);
    EXPECT_EQ(r, c.expected);
    // WS_CAPTION consists of two style bits, so the test compares with the full mask; a non-zero
    // result alone could mean just a border.
    EXPECT_EQ((dialog.GetStyle() & WS_CAPTION) == WS_CAPTION, c.captionKept);
    // The window edge style must be replaced by the tool window style, whichever case runs.
    EXPECT_EQ(dialog.GetExStyle() & (WS_EX_WINDOWEDGE | WS_EX_TOOLWINDOW), WS_EX_TOOLWINDOW);
    dialog.DestroyWindow();
  }
}

TEST_F(ShellCompatTest, ValidWindowExcludesZeroAndMinusOne) {
  HWND w = MakeWindow(L"w", WS_POPUP, nullptr);
  EXPECT_TRUE(IsValidWindow(w));
  EXPECT_FALSE(IsValidWindow(nullptr));
  // Minus one is not null, so a plain null check would let it through. A handle whose window has
  // been destroyed is refused as well.
  EXPECT_FALSE(IsValidWindow(reinterpret_cast<HWND>(-1)));
  DestroyWindow(w);
  EXPECT_FALSE(IsValidWindow(w));
}

}  // namespace
