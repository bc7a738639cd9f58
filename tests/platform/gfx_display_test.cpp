/*
 * Sends drawing and input through a display kept in memory and through a real window. Pictures are
 * drawn on the display's own surface and passed on by Present; input is queued by PostInput and
 * handed to a sink when the display is pumped. Recorder is that sink and turns each call into
 * text, so order and values can be compared at once. The window test starts its own X server and
 * reads the pixels back from there.
 */
#include <SDL2/SDL_error.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "platform/ui/controls/control_classes.h"
#include "platform/ui/display/display.h"
#include "platform/ui/display/display_link.h"
#include "platform/ui/window/cwnd.h"
#include "platform/ui/window/styles.h"
#include "platform/ui/window/window.h"
#include "platform/ui/gfx/gdi.h"
#include "platform/ui/gfx/png_file.h"
#include "tests/platform/support/xvfb_server.h"
#include "tests/support/test_paths.h"

using namespace plat;

namespace {

// Remembers what a display delivered.
class Recorder : public IDisplayInput {
 public:
  // The action is logged as its number, so a press at 5,6 reads "stylus0@5,6 "; moves are 1 and
  // releases 2.
  void OnStylus(StylusAction action, int x, int y) override {
    log += "stylus" + std::to_string(static_cast<int>(action)) + "@" + std::to_string(x) + "," + std::to_string(y) + " ";
  }
  void OnKey(unsigned vk, bool down, bool) override { log += "key" + std::to_string(vk) + (down ? "d " : "u "); }
  void OnChar(wchar_t ch) override { log += "char" + std::to_string(static_cast<int>(ch)) + " "; }
  void OnQuit() override { log += "quit "; }
  void OnMinimised() override { log += "minimised "; }
  std::string log;
};

// The kind is not set: the tests rely on a new event being a stylus event by default.
InputEvent Stylus(StylusAction action, int x, int y) {
  InputEvent e;
  e.stylus = action;
  e.x = x;
  e.y = y;
  return e;
}

// Draws one known scene for both kinds of display: a red block over x 10 to 49 and y 20 to 39 on
// white, with a line of text below it.
void Paint(CDisplay& display) {
  HDC dc = CreateSurfaceDC(&display.Screen(), POINT{}, RECT{0, 0, display.Width(), display.Height()});
  const RECT all{0, 0, display.Width(), display.Height()};
  FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
  const RECT block{10, 20, 50, 40};
  FillRect(dc, &block, red);
  SetBkMode(dc, TRANSPARENT);
  RECT text{0, 60, display.Width(), 100};
  DrawText(dc, L"Final glide", -1, &text, DT_CENTER | DT_SINGLELINE);
  DeleteDC(dc);
  DeleteObject(red);
}

}  // namespace

TEST(HeadlessDisplay, KeepsTheScreenInMemoryAndSavesIt) {
  auto display = CreateHeadlessDisplay(240, 320);
  ASSERT_NE(display, nullptr);
  EXPECT_FALSE(display->IsWindow());
  Paint(*display);
  display->Present(nullptr);
  const std::string path = mvtest::MakeTempDir("headless") + "/screen.png";
  ASSERT_EQ(display->SaveScreen(path), 0);
  auto shot = LoadPng(path);
  ASSERT_NE(shot, nullptr);
  EXPECT_EQ(shot->GetPixel(10, 20), RGB(255, 0, 0));
  // The block's right and bottom edges are left out, so 50,40 is the first pixel diagonally past
  // it and still white.
  EXPECT_EQ(shot->GetPixel(50, 40), RGB(255, 255, 255));
  EXPECT_EQ(display->Resize(320, 240), 0);  // turned to landscape
  EXPECT_EQ(display->Width(), 320);
  // A refused size must leave the screen as it was, which the unchanged width shows.
  EXPECT_EQ(display->Resize(0, 10), -1);
  EXPECT_EQ(display->Width(), 320);
  EXPECT_EQ(CreateHeadlessDisplay(0, 320), nullptr);
}

TEST(HeadlessDisplay, DeliversPostedInputInOrder) {
  auto display = CreateHeadlessDisplay(240, 320);
  Recorder sink;
  // With an empty queue and no waiting time the pump returns at once.
  EXPECT_EQ(display->PumpInput(sink, 0), 0);
  display->PostInput(Stylus(StylusAction::kDown, 5, 6));
  display->PostInput(Stylus(StylusAction::kMove, 7, 8));
  InputEvent key;
  key.kind = InputEvent::Kind::kKey;
  // 0xC1 is 193 in decimal, hence "key193d" in the log.
  key.vk = 0xC1;
  key.down = true;
  display->PostInput(key);
  InputEvent minimised;
  minimised.kind = InputEvent::Kind::kMinimised;
  display->PostInput(minimised);
  EXPECT_EQ(display->PumpInput(sink, 0), 4);
  EXPECT_EQ(sink.log, "stylus0@5,6 stylus1@7,8 key193d minimised ");
}

// The window sent to the background reaches the main window as minimised,
// where the program tells the pilot that it still runs.
TEST(HeadlessDisplay, AMinimisedWindowReachesTheMainWindowAsMinimised) {
  struct Main : CWnd {
    LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override {
      // Noted before the base class handles the message, and still passed on, so the window
      // behaves as usual.
      if (msg == WM_SIZE) sizes.push_back(wParam);
      return CWnd::WindowProc(msg, wParam, lParam);
    }
    std::vector<WPARAM> sizes;
  } main;
  // The window below is of class Static, so the control classes must be registered before it is
  // created.
  RegisterControlClasses();
  ASSERT_TRUE(main.CreateEx(0, L"Static", L"", WS_POPUP | WS_VISIBLE, 0, 0, 240, 320, nullptr, 0));
  SetMainWindow(main.m_hWnd);
  // Creating the window may itself send size messages; they are dropped so that only the one from
  // the display counts.
  main.sizes.clear();
  auto display = CreateHeadlessDisplay(240, 320);
  InputEvent minimised;
  minimised.kind = InputEvent::Kind::kMinimised;
  display->PostInput(minimised);
  EXPECT_EQ(PumpDisplayInput(*display, 0), 1);
  EXPECT_EQ(main.sizes, std::vector<WPARAM>{SIZE_MINIMIZED});
  // The main window is unset before it is destroyed, so no later pump can reach a window that is
  // gone.
  SetMainWindow(nullptr);
  main.DestroyWindow();
}

TEST(HeadlessDisplay, WaitingPumpReturnsOnInputFromAnotherThread) {
  auto display = CreateHeadlessDisplay(240, 320);
  Recorder sink;
  // The post may come before or during the wait. A pump can also return with nothing delivered, so
  // the loop goes on until the event has arrived.
  std::thread poster([&] { display->PostInput(Stylus(StylusAction::kUp, 1, 2)); });
  int delivered = 0;
  while (delivered == 0) delivered = display->PumpInput(sink, 60000);
  poster.join();
  EXPECT_EQ(sink.log, "stylus2@1,2 ");
  std::thread waker([&] { display->Wake(); });
  // Wake ends the wait without any input, so the count is 0; without it the call could last the
  // full 60 seconds.
  EXPECT_EQ(display->PumpInput(sink, 60000), 0);
  waker.join();
}

TEST(DisplayChoice, HeadlessWhenAskedOrWithoutADisplay) {
  const char* args[] = {"mventora", "--root", "x", "--headless"};
  EXPECT_TRUE(HasHeadlessFlag(4, args));
  // With a count of 3 the flag at index 3 is out of reach and must not be seen.
  EXPECT_FALSE(HasHeadlessFlag(3, args));
  DisplayConfig config;
  config.headless = true;
  EXPECT_FALSE(CreateDisplay(config)->IsWindow());
}

TEST(WindowDisplay, ShowsTheScreenUnderXvfb) {
  if (!mvtest::XvfbServer::Installed()) GTEST_SKIP() << "Xvfb is not installed";
  mvtest::XvfbServer server;
  ASSERT_TRUE(server.Start());
  const char* old = std::getenv("DISPLAY");
  // Copied into a string because setenv may make the pointer from getenv invalid.
  const std::string saved = old ? old : "";
  setenv("DISPLAY", server.Name().c_str(), 1);
  // Removing the Wayland name and forcing the x11 driver keep the window on the test's server, not
  // on the desktop of whoever runs the test.
  unsetenv("WAYLAND_DISPLAY");
  setenv("SDL_VIDEODRIVER", "x11", 1);
  {
    // The display lives in this inner block, so the window closes before the variables are
    // restored and the server ends.
    DisplayConfig config;
    config.width = 120;
    config.height = 160;
    config.headless = false;
    config.zoom = 2;
    auto display = CreateDisplay(config);
    ASSERT_NE(display, nullptr);
    ASSERT_TRUE(display->IsWindow()) << SDL_GetError();
    Paint(*display);
    display->Present(nullptr);
    // Twice the 120 by 160 screen, because of the zoom of 2.
    auto shot = server.CaptureWindow(240, 320);
    ASSERT_NE(shot, nullptr);
    ASSERT_EQ(SavePng(*shot, mvtest::MakeTempDir("xvfb") + "/window.png"), 0);
    // Each screen pixel fills a 2 by 2 block of the window, and 2x+1, 2y+1 is the block's lower
    // right pixel: screen 3,3 is read at 7,7.
    for (int y = 0; y < 160; y += 3)
      for (int x = 0; x < 120; x += 3)
        ASSERT_EQ(shot->GetPixel(2 * x + 1, 2 * y + 1), display->Screen().GetPixel(x, y)) << x << "," << y;

    Recorder sink;
    display->PostInput(Stylus(StylusAction::kDown, 3, 4));
    // A real window may bring events of its own, so the count is a minimum and the stylus entry is
    // searched for, not compared with the whole log.
    EXPECT_GE(display->PumpInput(sink, 1000), 1);
    EXPECT_NE(sink.log.find("stylus0@3,4"), std::string::npos);
  }
  if (saved.empty()) unsetenv("DISPLAY");
  else setenv("DISPLAY", saved.c_str(), 1);
  unsetenv("SDL_VIDEODRIVER");
}
