/*
 * Sets up the simulated screen the interface tests run on and takes it down again: screen size and
 * metrics, the global settings, and a main frame window. The frame's procedure notes the private
 * messages it gets in one list shared by the whole test program, and SetUp empties that list for
 * each test. Pictures are taken from the screen surface and compared with stored ones.
 */
#include "tests/app_ui/support/ui_screen.h"

#include "config/settings/Settings.h"
#include "core/screen/ScreenMetrics.h"
#include "platform/ui/gfx/png_file.h"
#include "platform/ui/message/message_queue.h"
#include "platform/ui/window/paint.h"
#include "platform/ui/window/screen.h"
#include "platform/ui/window/window.h"
#include "tests/platform/support/screen_check.h"
#include "tests/support/test_paths.h"

namespace mvtest {
namespace {

std::vector<FrameNote> g_notes;

plat::LRESULT FrameProc(plat::HWND hwnd, plat::UINT msg, plat::WPARAM wParam, plat::LPARAM lParam) {
  // Both ends of the range count. A noted message still goes on to DefWindowProc, so recording
  // changes nothing for the sender.
  if (msg >= 0x460 && msg <= 0x490) g_notes.push_back(FrameNote{msg, wParam});
  return plat::DefWindowProc(hwnd, msg, wParam, lParam);
}

}  // namespace

void UiScreenTest::UseScreen(int width, int height, int dpi) {
  plat::SetScreenConfig(plat::ScreenConfig{width, height, dpi, 26 * dpi / 96});
  InitScreenMetrics();
  plat::GetScreenSurface()->Fill(plat::RECT{0, 0, width, height}, plat::RGB(0, 0, 0));
  // The strip left free at the top grows with the dpi: 26 pixels at 96, 52 at 192, so on 800x480
  // the frame gets 428 rows. A fresh fixture has no frame yet when SetUp calls this.
  if (m_frame) plat::MoveWindow(m_frame, 0, 26 * dpi / 96, width, height - 26 * dpi / 96, plat::FALSE);
}

void UiScreenTest::SetUp() {
  CreateGlobalSettings();
  g_settings->system.pageTransitionDelay = -1;  // frames without pauses
  plat::WNDCLASS wc;
  wc.lpfnWndProc = FrameProc;
  wc.background = plat::RGB(255, 255, 255);
  wc.lpszClassName = L"UiTestFrame";
  plat::RegisterClass(wc);
  UseScreen(240, 320, 96);
  m_frame = plat::CreateWindowEx(0, L"UiTestFrame", L"mVentora", plat::WS_POPUP | plat::WS_VISIBLE, 0, 26, 240, 294,
                                 nullptr, 0);
  plat::SetMainWindow(m_frame);
  // Drops whatever the frame received while it was being created, so a test sees its own messages
  // alone.
  g_notes.clear();
}

void UiScreenTest::TearDown() {
  plat::SetMainWindow(nullptr);
  plat::DestroyWindow(m_frame);
  plat::PaintAllNow();
  DeleteGlobalSettings();
  plat::SetScreenConfig(plat::ScreenConfig{});
  InitScreenMetrics();
}

const std::vector<FrameNote>& UiScreenTest::FrameNotes() const { return g_notes; }

plat::DialogTemplate UiTemplate(int id, plat::DWORD style, const wchar_t* caption, int cx, int cy,
                                std::vector<plat::DialogItemTemplate> items) {
  plat::DialogTemplate t;
  t.id = id;
  t.style = style | plat::DS_SETFONT;
  t.cx = cx;
  t.cy = cy;
  t.caption = caption;
  t.fontFace = L"Tahoma";
  t.items = std::move(items);
  return t;
}

std::string UiScreenTest::Picture(const std::string& name) {
  // Pending paints must reach the surface first, or the picture would show an older state.
  plat::PaintAllNow();
  const std::string shot = MakeTempDir("ui_picture") + "/" + name + ".png";
  if (plat::SavePng(*plat::GetScreenSurface(), shot) != 0) return "cannot save " + shot;
  return CompareWithGolden(shot, FixturesDir() + "/ui/" + name + ".png");
}

}  // namespace mvtest
