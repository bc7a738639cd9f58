#pragma once
// Turning the display: the orientation asked of the display settings turns the
// screen the window layer reports (width and height swap at 90 and 270 degrees)
// from the orientation it had when first asked.
#include "platform/os/types.h"

namespace plat {

inline constexpr DWORD DM_DISPLAYORIENTATION = 0x00800000;
inline constexpr DWORD DM_DISPLAYQUERYORIENTATION = 0x01000000;
inline constexpr DWORD DMDO_0 = 0;
inline constexpr DWORD DMDO_90 = 1;
inline constexpr DWORD DMDO_180 = 2;
inline constexpr DWORD DMDO_270 = 4;
inline constexpr DWORD CDS_TEST = 0x00000002;
inline constexpr LONG DISP_CHANGE_SUCCESSFUL = 0;
inline constexpr LONG DISP_CHANGE_BADMODE = -2;
inline constexpr LONG DISP_CHANGE_BADPARAM = -5;

struct DEVMODE {
  WORD dmSize = sizeof(DEVMODE);
  DWORD dmFields = 0;
  // DM_DISPLAYORIENTATION: the angle (DMDO_*); DM_DISPLAYQUERYORIENTATION
  // answers the mask of the angles the display can take.
  DWORD dmDisplayOrientation = 0;
};

// With CDS_TEST the mode is only read back into mode; otherwise the
// orientation is applied.
LONG ChangeDisplaySettingsEx(const wchar_t* device, DEVMODE* mode, HWND, DWORD flags, void*);

}  // namespace plat
