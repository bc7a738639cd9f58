#pragma once
// The shell's tap-and-hold test (emulated when the shell is absent) and focus.
#include "platform/os/types.h"

// True when a press at (x, y) of the window's client area is a tap-and-hold;
// with notifyParent the shell also sends its context-menu notice to the parent.
bool RecognizeTapAndHold(plat::HWND window, int x, int y, bool notifyParent);
void SetFocusTo(plat::HWND window);
