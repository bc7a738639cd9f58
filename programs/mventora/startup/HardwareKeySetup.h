#pragma once
// The device's hardware buttons: those the shell defines are taken (with the
// names it gives them in the key tables), and grabbed by the method the
// profile's "AlternateHWKey" names when set (0: the shell's key association,
// above 0: hot keys), else by the system's. UI thread, before the key
// assignment table is built.
#include <cstdint>

// The grab method the setting asks for, or the system's when it is negative.
int32_t HotKeyGrabModeFor(int32_t alternateSetting, int32_t systemMode);
void TakeHardwareKeys();
