#pragma once
// The transparency choices of area fills: 255 none .. 0 solid.
#include "app/ui/ComboTable.h"

extern const ComboTableRow kFillRows[];
