#pragma once
// The three shell functions the item's dialog imports, over the window layer:
// a full-screen dialog covers the work area; this screen has no input panel or
// navigation bar to hand activation and setting changes to.
#include "platform/os/types.h"

inline constexpr plat::DWORD SHIDIF_DONEBUTTON = 0x1;
inline constexpr plat::DWORD SHIDIF_SIZEDLGFULLSCREEN = 0x4;
inline constexpr plat::DWORD SHIDIF_SIPDOWN = 0x8;

plat::BOOL TodaySHInitDialog(plat::HWND dialog, plat::DWORD flags);
plat::BOOL TodaySHHandleWMActivate(plat::HWND dialog, plat::WPARAM wParam, plat::LPARAM lParam);
plat::BOOL TodaySHHandleWMSettingChange(plat::HWND dialog, plat::WPARAM wParam, plat::LPARAM lParam);
