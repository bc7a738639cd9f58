#pragma once
// The global style of warned airspaces ("AirspaceWarnFill"): the settings'
// when they exist, else a red frame with a red translucent fill.
#include "core/style/PenBrush.h"

CPenBrush AirspaceWarnFill();
