/*
 * Handles a label's messages: it holds one image value for the caller, redraws when image or text
 * changes, and reports taps to the parent only with SS_NOTIFY.
 */
#include "platform/ui/controls/static_control.h"

#include <utility>

namespace plat::ctl {

LRESULT StaticControl::Handle(UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case STM_SETIMAGE: {
      // The previous picture goes back to the caller, who deletes it.
      const LPARAM old = std::exchange(m_image, lParam);
      Redraw();
      return old;
    }
    case STM_GETIMAGE: return m_image;
    case WM_GETDLGCODE: return DLGC_STATIC;
    case WM_SETTEXT: {
      // Default stores the text first, so the redraw shows it.
      const LRESULT r = Default(msg, wParam, lParam);
      Redraw();
      return r;
    }
    case WM_LBUTTONUP:
      if (Style() & SS_NOTIFY) NotifyCommand(0);
      return 0;
    default: return Default(msg, wParam, lParam);
  }
}

}  // namespace plat::ctl
