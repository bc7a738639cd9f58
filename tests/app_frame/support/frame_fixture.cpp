/*
 * Runs a real main frame on a configurable screen, with the tick counter frozen so that time
 * passes only when a test says so. SetUp builds the global state the frame works on, and OpenFrame
 * then creates the frame around a recording pane. Advance moves the clock and delivers the beat
 * directly, while Pump dispatches posted messages and paints. A test that checks the effect of a
 * posted message or the pixels therefore needs Pump after Advance.
 */
#include "tests/app_frame/support/frame_fixture.h"

#include "app/frame/FrameMessages.h"
#include "app/ui/commands/CommandTable.h"
#include "app/ui/commands/KeyTable.h"
#include "config/settings/Settings.h"
#include "core/geo/UnitConverter.h"
#include "core/screen/ScreenMetrics.h"
#include "platform/ui/gfx/surface.h"
#include "platform/os/thread/sync.h"
#include "platform/ui/window/paint.h"
#include "platform/ui/window/screen.h"
#include "platform/ui/window/test_driver.h"
#include "platform/ui/window/window.h"

namespace mvtest {

void FrameTest::SetUp() {
  TempDeviceRoot::SetUp();
  plat::SetScreenConfig(plat::ScreenConfig{240, 320, 96, 0});
  InitScreenMetrics();
  CreateGlobalSettings();
  g_activeUnits = new CUnitConverter;
  g_activeUnits->SetMetricUnits();
  FreeKeyAssignmentTable();
  int32_t type = 0;
  SetCommandTable(type, kMapCommands);
  plat::FreezeTicks(true);
  m_offset = 0;
  plat::SetTickOffset(0);
}

void FrameTest::TearDown() {
  // The frame goes first, while the settings and units still exist.
  CloseFrame();
  plat::FreezeTicks(false);
  plat::SetTickOffset(0);
  FreeKeyAssignmentTable();
  delete g_activeUnits;
  g_activeUnits = nullptr;
  DeleteGlobalSettings();
  plat::SetScreenConfig(plat::ScreenConfig{});
  InitScreenMetrics();
  TempDeviceRoot::TearDown();
}

void FrameTest::OpenFrame(int width, int height, int taskBar, int dpi) {
  CloseFrame();
  const plat::ScreenConfig old = plat::GetScreenConfig();
  plat::SetScreenConfig(plat::ScreenConfig{width, height, dpi, taskBar});
  InitScreenMetrics();
  // Settings made before the call survive when the screen stays the same, as menu ids added before
  // opening at 240 x 320 do; another size or dpi resets them.
  if (old.width != width || old.height != height || old.dpi != dpi) {
    // The settings' screen-dependent defaults (fonts) are made for the screen.
    DeleteGlobalSettings();
    CreateGlobalSettings();
  }
  plat::GetScreenSurface()->Fill(plat::RECT{0, 0, width, height}, plat::RGB(0, 0, 0));
  app.jobs.clear();
  auto owned = std::make_unique<RecordingPane>(app.jobs, &lines);
  // Taken before the move: the frame owns the pane from then on, and this pointer only observes
  // it.
  pane = owned.get();
  frame = new CMainFrame(app, std::move(owned));
  ASSERT_TRUE(frame->CreateFrame(L"mVentora"));
  hwnd = frame->m_hWnd;
  plat::SetMainWindow(hwnd);
  plat::SetForegroundWindow(hwnd);
  ASSERT_EQ(plat::SendMessage(hwnd, WM_MV_START, 0, 0), 0);
  Pump();
}

void FrameTest::CloseFrame() {
  if (!hwnd) return;
  if (plat::IsWindow(hwnd)) plat::DestroyWindow(hwnd);
  hwnd = nullptr;
  frame = nullptr;
  pane = nullptr;
  Pump();
  // The main window's end asks the loop to quit; no loop runs here.
  plat::MSG quit;
  // A quit message left in the queue would make the next frame's Pump stop early.
  while (plat::PeekMessage(&quit, nullptr, plat::WM_QUIT, plat::WM_QUIT, plat::PM_REMOVE)) {
  }
}

// Sends one timer message however long the step is, so 250 ms arrives as a single late beat.
void FrameTest::Advance(uint32_t ms) {
  m_offset += ms;
  plat::SetTickOffset(m_offset);
  if (hwnd) plat::SendMessage(hwnd, plat::WM_TIMER, kFrameTimerId, 0);
}

void FrameTest::Pump() {
  plat::MSG msg;
  while (plat::PeekMessage(&msg, nullptr, 0, 0, plat::PM_REMOVE)) {
    if (msg.message == plat::WM_QUIT) {
      // Posted again so that the quit request stays visible to whoever looks at the queue next.
      plat::PostQuitMessage(static_cast<int>(msg.wParam));
      break;
    }
    if (msg.message == plat::WM_TIMER) continue;  // only Advance delivers the timer
    plat::DispatchMessage(&msg);
  }
  plat::PaintAllNow();
}

plat::RECT FrameTest::FrameRect() const {
  plat::RECT r{};
  plat::GetWindowRect(hwnd, &r);
  return r;
}

}  // namespace mvtest
