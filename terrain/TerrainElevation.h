#pragma once
// The terrain interface lives in core so that subsystems built before the map
// database can ask it.
#include "core/geo/TerrainElevation.h"
