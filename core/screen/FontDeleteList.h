#pragma once
// Font handles that could not be deleted yet (still selected into a device
// context). One list per process; the main frame's timer purges it.
#include <cstddef>

#include "platform/ui/gfx/gdi_types.h"

// Parks a handle with age 0; safe from any thread.
void ParkFontHandle(plat::HFONT font);
// At most once a minute: deletes the parked handles that can go now and
// forgets those that failed on 61 passes.
void PurgeFontDeleteList();
size_t FontDeleteListSize();
