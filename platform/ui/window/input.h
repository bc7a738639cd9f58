#pragma once
// Input entering the window layer: the stylus (left button) and keys, as the
// display backends and the test driver deliver them. Messages are posted to
// the queue of the window they reach, as the hardware's input would be.
#include "platform/ui/display/display_input.h"
#include "platform/os/types.h"

namespace plat {

// Screen coordinates. Goes to the capturing window, else the window under the point.
void InjectStylus(StylusAction action, POINT screenPt);
// Key down/up to the focused window (else the active one); Backspace, Enter and
// Escape are followed by their WM_CHAR, printable characters come through InjectChar.
void InjectKey(UINT vk, bool down, bool repeat = false);
void InjectChar(wchar_t c);

}  // namespace plat
