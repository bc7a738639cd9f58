#pragma once
// Whether a dialog, as it stands on the screen, is all within a pilot's
// reach: every enabled control inside the dialog's visible client area and
// clear of the soft-key bar over it, no two controls on top of each other,
// and every label's and button's text whole in its own font.
#include <string>
#include <vector>

#include "platform/os/types.h"

// One line a fault: "control ID: what is wrong" (empty: nothing wrong). The
// controls of a sheet's shown page count as the sheet's.
std::vector<std::string> CheckDialogLayout(plat::HWND dialog);
