#pragma once
// The device's application buttons (key codes 0xC1 .. 0xCF): which of them the
// shell defines and the program takes, and handing them to the window that
// should get them instead of the programs the shell would start. UI thread only.
#include <cstdint>
#include <functional>
#include <string>

#include "platform/os/types.h"

inline constexpr int kFirstHardwareKey = 0xC1;
inline constexpr int kLastHardwareKey = 0xCF;

// 1: the window layer's hot keys; 0: the shell's key association. Returns the mode.
int32_t SetHotKeyGrabMode(int32_t mode);
int32_t GetHotKeyGrabMode();

// What the enumeration tells: kind 0 once before the scan (false stops it),
// kind 1 per key found (true takes it), kinds 2 and 3 the key's "Name" and "Icon".
enum HardwareKeyInfo : int32_t { kKeyScanStart = 0, kKeyFound = 1, kKeyName = 2, kKeyIcon = 3 };
using HardwareKeyCallback = std::function<bool(int32_t kind, int32_t key, const std::wstring& text)>;

// Builds the table of taken keys from the shell's key registry.
void EnumHardwareKeys(const HardwareKeyCallback& callback);
bool IsHardwareKeyTaken(int32_t key);
// Releases the keys from their holder; with grab gives every taken key the
// filter accepts (all without one) to the window. The last platform result.
bool GrabAppKeys(plat::HWND window, bool grab, const std::function<bool(int32_t key)>& filter);
plat::HWND GetHardwareKeyHolder();
