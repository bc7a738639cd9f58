#pragma once
// The screen as the window layer sees it: size, pixels per inch, the work area
// (screen less the task bar), system metrics and the stylus button state.
#include "platform/os/types.h"

namespace plat {

inline constexpr int SM_CXSCREEN = 0;
inline constexpr int SM_CYSCREEN = 1;
inline constexpr int SM_CXVSCROLL = 2;
inline constexpr int SM_CYHSCROLL = 3;
inline constexpr int SM_CYCAPTION = 4;
inline constexpr int SM_CXBORDER = 5;
inline constexpr int SM_CYBORDER = 6;
inline constexpr int SM_CXDLGFRAME = 7;
inline constexpr int SM_CYDLGFRAME = 8;
inline constexpr int SM_CXICON = 11;
inline constexpr int SM_CYICON = 12;
inline constexpr int SM_MOUSEPRESENT = 19;
inline constexpr int SM_DEBUG = 22;
inline constexpr int SM_CXDOUBLECLK = 36;
inline constexpr int SM_CYDOUBLECLK = 37;
inline constexpr int SM_CXEDGE = 45;
inline constexpr int SM_CYEDGE = 46;
inline constexpr int SM_CXSMICON = 49;
inline constexpr int SM_CYSMICON = 50;
inline constexpr int SM_CXDRAG = 68;
inline constexpr int SM_CYDRAG = 69;
inline constexpr int SM_CYFIXEDFRAME = SM_CYDLGFRAME;

inline constexpr UINT SPI_GETWORKAREA = 48;
inline constexpr UINT SPI_SETSIPINFO = 224;
inline constexpr UINT SPI_GETSIPINFO = 225;

struct ScreenConfig {
  int width = 240;
  int height = 320;
  int dpi = 96;
  int taskBarHeight = 0;  // at the top of the screen; 0 = no task bar (the desktop has none)
};

// Sets the screen; the work area follows. Windows are not moved.
void SetScreenConfig(const ScreenConfig& config);
ScreenConfig GetScreenConfig();

int GetSystemMetrics(int index);
UINT GetDoubleClickTime();
// SPI_GETWORKAREA fills a RECT; other actions answer false.
BOOL SystemParametersInfo(UINT action, UINT param, void* data, UINT winIni);
// Dialog base units of the system font: LOWORD horizontal, HIWORD vertical.
long GetDialogBaseUnits();

// Stylus (left button) state as the input last reported it.
void SetStylusDown(bool down);
int16_t GetAsyncKeyState(int vk);

}  // namespace plat
