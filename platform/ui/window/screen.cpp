/*
 * Holds the screen's configuration and the stylus state, and answers system queries from them.
 * Metrics are computed from a fresh copy of the configuration at each call, so a new one takes
 * effect at once, but values fetched earlier do not follow it.
 */
#include "platform/ui/window/screen.h"

#include <atomic>
#include <mutex>

namespace plat {
namespace {

std::mutex g_screenMutex;
ScreenConfig g_config;
std::atomic<bool> g_stylusDown{false};

// Multiplies before dividing, to keep the fraction of the scale: 13 at 120 dpi gives 1560 / 96 =
// 16, while 120 / 96 first would give 1 and leave 13.
int ScreenScaled(int reference, const ScreenConfig& c) { return reference * c.dpi / 96; }

}  // namespace

void SetScreenConfig(const ScreenConfig& config) {
  std::lock_guard lock(g_screenMutex);
  g_config = config;
}

ScreenConfig GetScreenConfig() {
  std::lock_guard lock(g_screenMutex);
  return g_config;
}

int GetSystemMetrics(int index) {
  const ScreenConfig c = GetScreenConfig();
  switch (index) {
    case SM_CXSCREEN: return c.width;
    case SM_CYSCREEN: return c.height;
    case SM_CXVSCROLL:
    case SM_CYHSCROLL: return ScreenScaled(13, c);
    case SM_CYCAPTION: return ScreenScaled(24, c);
    case SM_CXBORDER:
    case SM_CYBORDER: return 1;
    case SM_CXDLGFRAME:
    case SM_CYDLGFRAME:
    case SM_CXEDGE:
    case SM_CYEDGE: return 2;
    case SM_CXICON:
    case SM_CYICON: return ScreenScaled(32, c);
    case SM_CXSMICON:
    case SM_CYSMICON: return ScreenScaled(16, c);
    case SM_MOUSEPRESENT: return 1;
    case SM_DEBUG: return 0;
    case SM_CXDRAG:
    case SM_CYDRAG: return ScreenScaled(4, c);
    case SM_CXDOUBLECLK:
    case SM_CYDOUBLECLK: return ScreenScaled(8, c);
    default: return 0;
  }
}

UINT GetDoubleClickTime() { return 500; }

BOOL SystemParametersInfo(UINT action, UINT, void* data, UINT) {
  if (action != SPI_GETWORKAREA || data == nullptr) return FALSE;
  // The task bar lies along the top: a height of 24 on a 320 high screen gives a work area from 24
  // to 320.
  const ScreenConfig c = GetScreenConfig();
  *static_cast<RECT*>(data) = RECT{0, c.taskBarHeight, c.width, c.height};
  return TRUE;
}

long GetDialogBaseUnits() {
  const ScreenConfig c = GetScreenConfig();
  // Width in the low word, height in the high word: 0x000D0005 at 96 dpi.
  return static_cast<long>(MAKELONG(static_cast<WORD>(ScreenScaled(5, c)), static_cast<WORD>(ScreenScaled(13, c))));
}

void SetStylusDown(bool down) { g_stylusDown = down; }

int16_t GetAsyncKeyState(int vk) {
  // The high bit means "down now", which makes the 16-bit result negative; other keys read as up.
  if (vk == static_cast<int>(0x01) && g_stylusDown) return static_cast<int16_t>(0x8000);
  return 0;
}

}  // namespace plat
