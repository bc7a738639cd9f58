#pragma once
// The frame of a waypoint symbol for a direction. The 22 symbols are icon
// strips of the map's drawing (square frames side by side, as high as the
// strip) that start-up loads and hands over here; only their frame count and
// size matter, so a strip is kept as an opaque pointer with its bitmap size.
#include <cstdint>

inline constexpr int kWaypointSymbols = 22;

struct WaypointSymbolStrip {
  const void* strip = nullptr;  // the map's icon strip
  int32_t width = 0;            // of its bitmap; 0 without one
  int32_t height = 0;
};

// Start-up hands over the loaded strips (symbol index 0 .. 21).
void SetWaypointSymbolStrip(int symbol, const WaypointSymbolStrip& strip);

// The strip, the frame for the direction (radians; a direction and its
// opposite share a frame) and the frame size; all null or 0 for a symbol
// outside 0 .. 21.
void GetWaypointSymbol(const void*& strip, int32_t& frame, int32_t& frameSize, int symbol, double direction);
