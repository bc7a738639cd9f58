#include "platform/ui/display/display_link.h"

#include "platform/ui/display/screen_publish.h"
#include "platform/ui/window/input.h"
#include "platform/ui/message/message_queue.h"
#include "platform/ui/window/paint.h"
#include "platform/ui/window/screen.h"
#include "platform/ui/window/window.h"

namespace plat {

void AttachDisplay(CDisplay* display) {
  if (!display) {
    SetPaintTarget(nullptr, nullptr);
    return;
  }
  ScreenConfig config = GetScreenConfig();
  config.width = display->Width();
  config.height = display->Height();
  SetScreenConfig(config);
  SetPaintTarget(&display->Screen(), [display](const RECT& area) { display->Present(&area); });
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
