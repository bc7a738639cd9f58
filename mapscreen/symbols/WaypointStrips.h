#pragma once
// The pictures of the 22 waypoint styles, drawn once at the screen's scale
// into icon strips and handed to the waypoint symbol table: the landable
// styles in eight frames turned with the runway (a direction and its opposite
// share a frame), every other style in one frame. What is not symbol is the
// strips' colour key, so the map shows through.
#include "platform/os/types.h"

inline constexpr plat::COLORREF kWaypointStripKey = 0xFFFF00;  // cyan

// Makes the strips (again, at the current screen scale) and registers them.
void MakeWaypointSymbolStrips();
// Made strips are made again when the screen's scale changed since (the
// frame measures the screen after start-up made them); none stay none.
void RefreshWaypointSymbolStrips();
// Unregisters and frees them.
void FreeWaypointSymbolStrips();
