#pragma once
// The control a dialog gives all the room its other controls leave (a list,
// as a rule), as its layout placed it: the layout check holds the dialog to
// it. Handles are never reused, so a closed dialog's entry only waits to be
// dropped. Guarded by its own lock.
#include "platform/os/types.h"

void MarkStretchingControl(plat::HWND control);
bool IsStretchingControl(plat::HWND control);
