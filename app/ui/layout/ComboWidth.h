#pragma once
// A combo box narrower than its longest row grows to the right into the room
// beside it (up to the next control of its row, its group box's or the
// dialog's edge), then to the left into the unused width of its label: a
// choice shown as "Transp" for "Transparent" cannot be read.
// Run once the rows are in and the controls stand where they stay.
#include "platform/os/types.h"

#include <string>

void WidenCombosToRows(plat::HWND dialog);
// The text of a combo box's row (empty for a row without one).
std::wstring ComboRowText(plat::HWND combo, int index);
