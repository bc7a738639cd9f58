/*
 * Connects the window layer to one display at a time. Attaching routes painting and titles to the
 * display and copies its size into the screen configuration; pumping sends its events through a
 * short-lived sink into injected input and messages. The display is not owned, yet the callbacks
 * keep its pointer, so it has to outlive its attachment.
 */
#include "platform/ui/display/display_link.h"

#include "platform/ui/display/screen_publish.h"
#include "platform/ui/window/input.h"
#include "platform/ui/message/message_queue.h"
#include "platform/ui/window/paint.h"
#include "platform/ui/window/screen.h"
#include "platform/ui/window/title_target.h"
#include "platform/ui/window/window.h"

#include <atomic>

namespace plat {

namespace {
std::atomic<CDisplay*> g_attached{nullptr};
}

std::wstring DisplayTitle() {
  CDisplay* display = g_attached.load();
  return display ? display->Title() : std::wstring();
}

void AttachDisplay(CDisplay* display) {
  g_attached = display;
  if (!display) {
    SetPaintTarget(nullptr, nullptr);
    SetTitleTarget(nullptr);
    return;
  }
  SetTitleTarget([display](const std::wstring& title) { display->SetTitle(title); });
  // A main window that already exists hands over its title now, without waiting for a change.
  if (HWND main = GetMainWindow()) display->SetTitle(GetWindowText(main));
  ScreenConfig config = GetScreenConfig();
  config.width = display->Width();
  config.height = display->Height();
  SetScreenConfig(config);
  SetPaintTarget(&display->Screen(), [display](const RECT& area) { display->Present(&area); });
  // Comes after the size and paint target are set, since it queries the screen's capabilities.
  PublishScreenFacts();
  for (HWND top : GetTopLevelWindows()) InvalidateRect(top, nullptr, TRUE);
}

void CDisplayInputSink::OnStylus(StylusAction action, int x, int y) { InjectStylus(action, POINT{x, y}); }
void CDisplayInputSink::OnKey(unsigned vk, bool down, bool repeat) { InjectKey(vk, down, repeat); }
void CDisplayInputSink::OnChar(wchar_t ch) { InjectChar(ch); }
void CDisplayInputSink::OnQuit() { PostQuitMessage(0); }
void CDisplayInputSink::OnMinimised() {
  if (HWND main = GetMainWindow()) SendMessage(main, WM_SIZE, SIZE_MINIMIZED, 0);
}

int PumpDisplayInput(CDisplay& display, uint32_t timeoutMs) {
  CDisplayInputSink sink;
  return display.PumpInput(sink, timeoutMs);
}

}  // namespace plat
