#pragma once
// Joins the window layer to a display: windows paint into the display's screen,
// painted areas are presented, and the display's stylus and keys become messages.
#include <cstdint>
#include <string>

#include "platform/ui/display/display.h"

namespace plat {

// Null goes back to the in-memory screen. The screen configuration takes the display's size.
void AttachDisplay(CDisplay* display);
// What the attached display's title bar shows; empty without a display.
std::wstring DisplayTitle();

// Turns display input into the window layer's messages.
class CDisplayInputSink : public IDisplayInput {
 public:
  void OnStylus(StylusAction action, int x, int y) override;
  void OnKey(unsigned vk, bool down, bool repeat) override;
  void OnChar(wchar_t ch) override;
  // Closing the display window ends the thread's message loop.
  void OnQuit() override;
  // The window sent to the background: the main window hears it as minimised.
  void OnMinimised() override;
};

// Delivers the display's pending input as messages (waiting up to timeoutMs for the first).
int PumpDisplayInput(CDisplay& display, uint32_t timeoutMs);

}  // namespace plat
