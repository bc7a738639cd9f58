#pragma once
// The handheld's Bluetooth manager program on this system: the desktop's own,
// looked for once at start-up among known program names on PATH. The menu
// offers "Bluetooth" (command 32102) only when one was found; the command
// starts it, and without one does nothing.
#include <cstdint>

// Looks once and marks the menu item present or missing; true when found.
bool FindBluetoothManagerAtStart();
// False for another command.
bool RunBluetoothCommand(int32_t id);
