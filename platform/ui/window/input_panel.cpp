/*
 * Remembers whether the input panel is up and where, and broadcasts a setting change when that is
 * updated.
 */
#include "platform/ui/window/input_panel.h"

#include <algorithm>
#include <mutex>

#include "platform/ui/message/message_queue.h"
#include "platform/ui/message/messages.h"
#include "platform/ui/window/screen.h"
#include "platform/ui/window/styles.h"

namespace plat {

namespace {

struct PanelState {
  std::mutex lock;
  bool shown = false;
  RECT rect{};
};

PanelState& Panel() {
  static PanelState state;
  return state;
}

void TellWindows() { SendMessage(HWND_BROADCAST, WM_SETTINGCHANGE, SPI_SETSIPINFO, 0); }

}  // namespace

void ShowInputPanel(const RECT& rect) {
  {
    // The lock ends with this block, before the broadcast: a window answering it may call
    // GetInputPanel, which takes the same non-recursive mutex.
    std::lock_guard hold(Panel().lock);
    Panel().shown = true;
    Panel().rect = rect;
  }
  TellWindows();
}

void HideInputPanel() {
  {
    std::lock_guard hold(Panel().lock);
    if (!Panel().shown) return;
    Panel().shown = false;
  }
  TellWindows();
}

bool GetInputPanel(RECT* rect) {
  std::lock_guard hold(Panel().lock);
  if (rect) *rect = Panel().rect;
  return Panel().shown;
}

RECT VisibleDesktop() {
  RECT work{};
  SystemParametersInfo(SPI_GETWORKAREA, 0, &work, 0);
  RECT panel{};
  // With a work area from 24 to 320, a panel top of 240 gives a bottom of 240; a panel top of 10
  // gives 24, an empty area and not a negative one.
  if (GetInputPanel(&panel)) work.bottom = std::max(work.top, std::min(work.bottom, panel.top));
  return work;
}

}  // namespace plat
