#pragma once
// One row of a view copied from a map layer turned and scaled: the layer's
// pixel under each of the row's pixels, or white where the row leaves it.
#include <cstdint>

struct SDL_Surface;

// The row's first pixel's place in the layer and a column's step, in 20.12
// fixed point; count pixels; fill: white outside the layer, else left as is.
struct SScaledRow {
  int64_t sx, sy, dx, dy;
  int count;
  bool fill;
};

// source: 2, 3 or 4 bytes a pixel, rows upside down; out: count pixels of that size.
void CopyScaledRow(const SDL_Surface& source, const SScaledRow& row, uint8_t* out);
