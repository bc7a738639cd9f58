// The frame on the three screen sizes the program runs on: the map view's
// place and a complete command bar, every button drawn inside its cell; the
// buttons follow the key assignments and the current command table.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/frame/ButtonBar.h"
#include "app/ui/commands/CommandTable.h"
#include "app/ui/commands/KeyTable.h"
#include "config/settings/Settings.h"
#include "platform/ui/gfx/png_file.h"
#include "platform/ui/gfx/surface.h"
#include "platform/ui/controls/common_controls.h"
#include "platform/ui/window/paint.h"
#include "platform/ui/menu/toolbar.h"
#include "platform/ui/window/window.h"
#include "tests/app_frame/support/frame_fixture.h"
#include "tests/platform/support/screen_check.h"
#include "tests/support/test_paths.h"

namespace {

bool IsInk(plat::COLORREF c) {
  return plat::GetRValue(c) + plat::GetGValue(c) + plat::GetBValue(c) < 3 * 96;
}

class FrameScreens : public mvtest::FrameTest {
 protected:
  plat::RECT ButtonRect(int index) {
    plat::RECT r{};
    plat::SendMessage(Bar(), plat::TB_GETITEMRECT, static_cast<plat::WPARAM>(index), reinterpret_cast<plat::LPARAM>(&r));
    plat::POINT origin{0, 0};
    plat::ClientToScreen(Bar(), &origin);
    return plat::RECT{r.left + origin.x, r.top + origin.y, r.right + origin.x, r.bottom + origin.y};
  }
  // Dark pixels of the column x from top to bottom (exclusive).
  static int InkInColumn(plat::CSurface& s, int x, int top, int bottom) {
    int ink = 0;
    for (int y = top; y < bottom; ++y) ink += IsInk(s.GetPixel(x, y)) ? 1 : 0;
    return ink;
  }
};

TEST_F(FrameScreens, TheCommandBarIsCompleteAndNothingIsCutOffOnEveryScreen) {
  struct Size {
    int width;
    int height;
    int dpi;  // the handheld's: large screens have the doubled system bars
  };
  const std::string dir = mvtest::MakeTempDir("frame_screens");
  for (const Size& size : {Size{240, 320, 96}, Size{480, 272, 192}, Size{800, 480, 192}}) {
    const std::string name = std::to_string(size.width) + "x" + std::to_string(size.height);
    OpenFrame(size.width, size.height, 0, size.dpi);
    pane->SetLines({L"mVentora", L"No GPS data!"});
    Advance(400);
    Pump();
    const std::string shot = dir + "/frame_" + name + ".png";
    ASSERT_EQ(plat::SavePng(*plat::GetScreenSurface(), shot), 0);
    SCOPED_TRACE(name + ", see " + shot);

    EXPECT_TRUE(mvtest::WindowsOffScreen(hwnd).empty());
    plat::RECT bar{};
    plat::GetWindowRect(Bar(), &bar);
    EXPECT_TRUE(plat::IsWindowVisible(Bar()));
    EXPECT_EQ(bar.bottom, size.height);
    EXPECT_EQ(bar.Width(), size.width);
    plat::RECT view{};
    plat::GetWindowRect(pane->m_hWnd, &view);
    EXPECT_EQ(view.bottom, bar.top) << "the map view's place ends at the bar";

    plat::CSurface& screen = *plat::GetScreenSurface();
    ASSERT_EQ(plat::SendMessage(Bar(), plat::TB_BUTTONCOUNT, 0, 0), kToolButtonCount);
    for (int i = 0; i < kToolButtonCount; ++i) {
      const plat::RECT b = ButtonRect(i);
      EXPECT_GE(b.left, bar.left) << "button " << i;
      EXPECT_LE(b.right, bar.right) << "button " << i;
      EXPECT_LE(b.bottom, bar.bottom) << "button " << i;
      // The label is drawn: dark pixels inside, none on the inner edges where a cut text would touch.
      int ink = 0;
      for (int x = b.left + 3; x < b.right - 3; ++x) ink += InkInColumn(screen, x, b.top + 3, b.bottom - 3);
      EXPECT_GT(ink, 8) << "button " << i << " shows its label";
      EXPECT_EQ(InkInColumn(screen, b.left + 3, b.top + 3, b.bottom - 3), 0) << "button " << i << " left edge";
      EXPECT_EQ(InkInColumn(screen, b.right - 4, b.top + 3, b.bottom - 3), 0) << "button " << i << " right edge";
    }
    // The pane shows its lines near its top left.
    int paneInk = 0;
    for (int x = view.left + 2; x < view.left + 60; ++x) paneInk += InkInColumn(screen, x, view.top + 1, view.top + 14);
    EXPECT_GT(paneInk, 10);
  }
}

TEST_F(FrameScreens, ButtonsCarryTheAssignedCommandsOfTheCurrentTable) {
  OpenFrame(240, 320);
  EXPECT_EQ(frame->ButtonCommands(), (std::vector<int32_t>{30300, 30323, 30307, 30303, 30315}));
  EXPECT_EQ(frame->ButtonLabels()[2], L"Goto");
  for (int i = 0; i < kToolButtonCount; ++i) {
    EXPECT_EQ(static_cast<int32_t>(frame->CommandBar().GetItemID(i)), frame->ButtonCommands()[static_cast<size_t>(i)]);
  }

  int32_t type = 0;
  SetCommandTable(type, kTaskEditCommands);
  frame->Relayout();
  EXPECT_EQ(frame->ButtonCommands(), (std::vector<int32_t>{30300, 31000, 31001, 31002, 31003}));
  SetCommandTable(type, kMapCommands);

  // A toggle shows its state; a command the current table lacks leaves the button empty.
  std::vector<uint16_t> assignments;
  for (const KeyRow& row : MapKeyTable()) assignments.push_back(static_cast<uint16_t>(row.action));
  assignments[20] = 30312;  // tool button 1: "Toggle map"
  assignments[21] = 31000;  // tool button 2: task editing's "OK"
  g_settings->dialogs.assignments = assignments;
  BuildKeyAssignmentTable();
  CMapPage* page = nullptr;
  g_settings->GetCurrentPage(page);
  page->showMap = true;
  frame->Relayout();
  EXPECT_EQ(frame->ButtonCommands()[0], 30312);
  EXPECT_TRUE(frame->CommandBar().GetButtonStyle(0) & TBBS_CHECKBOX);
  EXPECT_TRUE(frame->CommandBar().GetButtonStyle(0) & TBBS_CHECKED);
  EXPECT_EQ(frame->ButtonCommands()[1], 0);
  EXPECT_EQ(frame->ButtonLabels()[1], L"");
  EXPECT_FALSE(frame->CommandBar().GetButtonStyle(1) & TBBS_CHECKED);
  plat::SendMessage(hwnd, plat::WM_COMMAND, frame->CommandBar().GetItemID(0), 0);
  EXPECT_FALSE(page->showMap) << "the button runs its command";
  EXPECT_FALSE(frame->CommandBar().GetButtonStyle(0) & TBBS_CHECKED) << "and shows the new state";
}

// While the "Map" thread has the scale change pending the zoom text is drawn in
// the pending colour; the buttons are laid out again once it is done.
TEST_F(FrameScreens, AStaleZoomTextIsDrawnAgainWhenTheMapThreadCatchesUp) {
  OpenFrame(240, 320);
  const plat::COLORREF red = plat::RGB(255, 0, 0);
  g_settings->styles[kStylePending].SetBrushColor(red);
  auto redPixels = [&] {
    Pump();
    const plat::RECT b = ButtonRect(0);
    int count = 0;
    for (int y = b.top; y < b.bottom; ++y) {
      for (int x = b.left; x < b.right; ++x) count += plat::GetScreenSurface()->GetPixel(x, y) == red ? 1 : 0;
    }
    return count;
  };
  EXPECT_EQ(redPixels(), 0);
  app.pendingBits = kScaleChangeBits;
  frame->Relayout();
  EXPECT_GT(redPixels(), 0);
  Advance(100);
  EXPECT_GT(redPixels(), 0) << "still pending";
  app.pendingBits = 0;
  Advance(100);
  EXPECT_EQ(redPixels(), 0);
}

}  // namespace
