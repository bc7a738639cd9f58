#pragma once
// Hot keys: a key registered for a window reaches it as WM_HOTKEY (wParam the
// id, lParam the modifiers and the key) instead of going to the focused window.
#include "platform/os/types.h"

namespace plat {

inline constexpr UINT MOD_ALT = 0x0001;
inline constexpr UINT MOD_CONTROL = 0x0002;
inline constexpr UINT MOD_SHIFT = 0x0004;
inline constexpr UINT MOD_WIN = 0x0008;
inline constexpr UINT MOD_KEYUP = 0x1000;

// False when another window holds the key already or the window is not one.
BOOL RegisterHotKey(HWND hwnd, int id, UINT modifiers, UINT vk);
BOOL UnregisterHotKey(HWND hwnd, int id);
// The window holding the key and its registration, or null. Modifiers are not
// pressed on the handheld's buttons: a key is held by one window whatever they are.
HWND FindHotKey(UINT vk, int* id = nullptr, UINT* modifiers = nullptr);

}  // namespace plat
