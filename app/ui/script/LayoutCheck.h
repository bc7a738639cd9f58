#pragma once
// Whether a dialog, as it stands on the screen, is all within a pilot's
// reach: every enabled control inside the dialog's visible client area and
// clear of the soft-key bar over it, no two controls on top of each other,
// every label's and button's text whole in its own font, a full-screen page
// using the screen rather than a corner of it, and every soft key on it.
#include <string>
#include <vector>

#include "platform/os/types.h"

// One line a fault: "control ID: what is wrong" (empty: nothing wrong). The
// controls of a sheet's shown page count as the sheet's.
std::vector<std::string> CheckDialogLayout(plat::HWND dialog);
