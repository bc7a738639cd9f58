/*
 * Asks the shell whether a press is a tap-and-hold, and sets the focus.
 */
#include "app/ui/shell/Gesture.h"

#include "core/screen/ShellCompat.h"
#include "platform/ui/window/window.h"

bool RecognizeTapAndHold(plat::HWND window, int x, int y, bool notifyParent) {
  SHRGINFO info;
  info.hwndClient = window;
  info.ptDown = plat::POINT{x, y};
  info.dwFlags = SHRG_RETURNCMD;
  if (CompatSHRecognizeGesture(&info) != kGestureContextMenu) return false;
  if (notifyParent) {
    // The first call only returned the answer; this one, for the same point, sends the notice.
    info.dwFlags = SHRG_NOTIFYPARENT;
    CompatSHRecognizeGesture(&info);
  }
  return true;
}

void SetFocusTo(plat::HWND window) { plat::SetFocus(window); }
