#pragma once
// The screen orientation option of the application settings store
// ("GlobalUI"/"ScreenOrientation"), kept for the programs built on this
// library; the navigator itself does not turn the screen.
#include <cstdint>

// -1 without a value or without a store.
int32_t GetScreenOrientationOption();
// False without a store.
bool SetScreenOrientationOption(int32_t value);
