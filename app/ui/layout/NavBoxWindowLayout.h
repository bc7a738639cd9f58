#pragma once
// The navbox flow layout over a window's client area.
#include "config/items/NavBoxLayout.h"

// False without a window; else the area is its client area and the cursor
// starts at the bottom left.
bool BeginNavBoxLayoutForWindow(plat::HWND window);
