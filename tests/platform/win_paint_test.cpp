/*
 * Checks which windows repaint, how often, and which pixels end up on the screen when windows
 * overlap, are hidden or have redraw switched off. The fixture registers three coloured classes
 * that share one window procedure, which counts WM_PAINT per window in a map the tests compare and
 * clear. Tests create children under one top window, call PaintAllNow to settle the first paints,
 * then invalidate something and paint again, so the counts and pixels belong to that last change.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "platform/ui/controls/control_messages.h"
#include "platform/ui/gfx/gdi.h"
#include "platform/ui/gfx/surface.h"
#include "platform/ui/message/message_queue.h"
#include "platform/ui/window/paint.h"
#include "platform/ui/window/screen.h"
#include "platform/ui/window/window.h"

using namespace plat;

namespace {

constexpr COLORREF kWinPaintTestWhite = RGB(255, 255, 255);
constexpr COLORREF kWinPaintTestRed = RGB(255, 0, 0);
constexpr COLORREF kWinPaintTestBlue = RGB(0, 0, 255);
constexpr COLORREF kWinPaintTestGreen = RGB(0, 255, 0);

// A window procedure is a plain function without access to the fixture, so the running test
// publishes its map here. While it is null, nothing is counted.
thread_local std::map<HWND, int>* t_paints = nullptr;

LRESULT WinPaintTestCountingProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_PAINT && t_paints) ++(*t_paints)[hwnd];
  return DefWindowProc(hwnd, msg, wParam, lParam);
}

// Windows that erase to their class colour and count their paints.
class WinPaintTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetScreenConfig(ScreenConfig{240, 320, 96, 0});
    for (auto [name, colour] : {std::pair{L"PaintWhite", kWinPaintTestWhite}, std::pair{L"PaintRed", kWinPaintTestRed},
                                std::pair{L"PaintBlue", kWinPaintTestBlue}}) {
      WNDCLASS wc;
      wc.lpfnWndProc = WinPaintTestCountingProc;
      wc.background = colour;
      wc.lpszClassName = name;
      RegisterClass(wc);
    }
    // Set before the first window is created, so that no paint escapes the count.
    t_paints = &m_paints;
    m_top = CreateWindowEx(0, L"PaintWhite", L"", WS_POPUP | WS_VISIBLE, 0, 0, 100, 100, nullptr, 0);
  }
  // The pointer is cleared last: the map is a fixture member, and a later paint must not reach it
  // once the fixture is gone.
  void TearDown() override {
    DestroyWindow(m_top);
    PaintAllNow();
    t_paints = nullptr;
  }
  // Coordinates are relative to the parent; with none given, the child goes into the top window,
  // which sits at the screen origin, so they are screen coordinates too.
  HWND Child(const wchar_t* cls, DWORD style, int x, int y, int cx, int cy, HWND parent = nullptr) {
    return CreateWindowEx(0, cls, L"", WS_CHILD | WS_VISIBLE | style, x, y, cx, cy, parent ? parent : m_top, 0);
  }
  static COLORREF At(int x, int y) { return GetScreenSurface()->GetPixel(x, y); }
  std::map<HWND, int> m_paints;
  HWND m_top = nullptr;
};

// A lower sibling repainted alone, and a parent drawing over its whole client:
// the clip styles keep what lies over them.
TEST_F(WinPaintTest, ClipStylesKeepSiblingsAboveAndChildren) {
  struct Case {
    DWORD lowerStyle;
    DWORD parentStyle;
    COLORREF overlap;      // where the upper sibling covers the lower one
    COLORREF childCorner;  // inside the upper sibling's own child
  };
  for (const Case c : {Case{0, 0, kWinPaintTestRed, kWinPaintTestGreen}, Case{WS_CLIPSIBLINGS, 0, kWinPaintTestBlue, kWinPaintTestGreen},
                       Case{WS_CLIPSIBLINGS, WS_CLIPCHILDREN, kWinPaintTestBlue, kWinPaintTestRed}}) {
    HWND lower = Child(L"PaintRed", c.lowerStyle, 10, 10, 50, 50);
    HWND upper = Child(L"PaintBlue", c.parentStyle, 30, 30, 50, 50);
    // At 40, 40 within the upper window, which starts at 30, 30, this child covers screen pixels
    // 70 to 74 in both directions.
    Child(L"PaintRed", 0, 40, 40, 5, 5, upper);
    PaintAllNow();
    InvalidateRect(lower, nullptr, TRUE);
    // Clears whatever is pending on the top window, so the lower sibling is repainted by itself.
    ValidateRect(m_top, nullptr);
    PaintAllNow();
    // The point lies in both siblings: lower spans 10 to 59 and upper 30 to 79. Without
    // WS_CLIPSIBLINGS the lower one paints its red over it; with the style the blue stays.
    EXPECT_EQ(At(40, 40), c.overlap) << c.lowerStyle;
    // The upper window draws over its whole client through its own context.
    HDC dc = GetDC(upper);
    HBRUSH green = CreateSolidBrush(kWinPaintTestGreen);
    const RECT all{0, 0, 50, 50};
    FillRect(dc, &all, green);
    ReleaseDC(upper, dc);
    DeleteObject(green);
    EXPECT_EQ(At(72, 72), c.childCorner) << c.parentStyle;
    // Just outside the small child but still inside the upper window, so it is green in all three
    // cases and shows that the fill took place.
    EXPECT_EQ(At(75, 75), kWinPaintTestGreen);
    DestroyWindow(lower);
    DestroyWindow(upper);
    PaintAllNow();
  }
}

TEST_F(WinPaintTest, APaintReachesOnlyWhatIsInvalid) {
  std::vector<HWND> children;
  // Ten columns of width 10 and twenty rows of height 5 tile the 100 x 100 top window. Child 150,
  // for example, lies at x = 0, y = 75.
  for (int i = 0; i < 200; ++i) children.push_back(Child(L"PaintRed", 0, i % 10 * 10, i / 10 * 5, 10, 5));
  HWND hidden = CreateWindowEx(0, L"PaintBlue", L"", WS_CHILD, 0, 0, 10, 10, m_top, 0);
  PaintAllNow();
  m_paints.clear();
  InvalidateRect(children[150], nullptr, TRUE);
  InvalidateRect(hidden, nullptr, TRUE);
  PaintAllNow();
  // Comparing the whole map also proves that neither the siblings, the parent nor the invalidated
  // hidden window was painted.
  EXPECT_EQ(m_paints, (std::map<HWND, int>{{children[150], 1}}));
  // Shown later, the hidden window paints then; a destroyed invalid one never does.
  m_paints.clear();
  InvalidateRect(children[3], nullptr, TRUE);
  DestroyWindow(children[3]);
  ShowWindow(hidden, SW_SHOW);
  PaintAllNow();
  // Uses count because operator[] would insert an entry for the destroyed window.
  EXPECT_EQ(m_paints.count(children[3]), 0u);
  EXPECT_EQ(m_paints[hidden], 1);
  EXPECT_FALSE(IsWindowInvalid(hidden));
}

TEST_F(WinPaintTest, NoPaintWhileRedrawIsOffThenOne) {
  // The edit has its own window procedure and never shows up in the map, so it is checked through
  // IsWindowInvalid instead.
  HWND edit = CreateWindowEx(0, L"Edit", L"", WS_CHILD | WS_VISIBLE, 0, 0, 60, 16, m_top, 5);
  HWND counted = Child(L"PaintRed", 0, 0, 20, 10, 10);
  PaintAllNow();
  m_paints.clear();
  SendMessage(counted, WM_SETREDRAW, FALSE, 0);
  SendMessage(edit, WM_SETREDRAW, FALSE, 0);
  for (int i = 0; i < 50; ++i) {
    SetWindowText(edit, std::to_wstring(i));
    InvalidateRect(counted, nullptr, TRUE);
  }
  PaintAllNow();
  EXPECT_FALSE(IsWindowInvalid(edit));
  EXPECT_TRUE(m_paints.empty());
  SendMessage(counted, WM_SETREDRAW, TRUE, 0);
  SendMessage(edit, WM_SETREDRAW, TRUE, 0);
  EXPECT_TRUE(IsWindowInvalid(edit));
  PaintAllNow();
  // Fifty invalidations made while redraw was off end in a single paint.
  EXPECT_EQ(m_paints, (std::map<HWND, int>{{counted, 1}}));
}

// A check box's text on one line beside its mark, or, with BS_MULTILINE,
// broken over lines that reach the box's top and bottom parts.
TEST_F(WinPaintTest, AMultiLineCheckBoxBreaksItsTextOverLines) {
  const COLORREF ink = GetSysColor(COLOR_BTNTEXT);
  // Text pixels right of the mark in rows [top, bottom).
  const auto inkIn = [&](int top, int bottom) {
    int n = 0;
    for (int y = top; y < bottom; ++y)
      for (int x = 20; x < 100; ++x) n += At(x, y) == ink;
    return n;
  };
  // The box is 48 pixels high and is examined in three bands: 0 to 15, 16 to 32 and 33 to 47. A
  // single centred line leaves ink in the middle band only, while broken text reaches all three.
  for (const bool multi : {false, true}) {
    HWND check = CreateWindowEx(0, L"Button", L"Transmit my position to KESTRA devices",
                                WS_CHILD | WS_VISIBLE | BS_AUTOCHECKBOX | (multi ? BS_MULTILINE : 0), 0, 0, 100, 48,
                                m_top, 7);
    PaintAllNow();
    EXPECT_EQ(inkIn(0, 16) > 0, multi) << multi;
    EXPECT_EQ(inkIn(33, 48) > 0, multi) << multi;
    EXPECT_GT(inkIn(16, 33), 0) << multi;
    DestroyWindow(check);
    PaintAllNow();
  }
}

}  // namespace
