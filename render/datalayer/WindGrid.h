#pragma once
// A decoded wind tile: an n x n grid of cells (speed, direction in degrees),
// with a border of b cells on every side shared with the neighbouring tiles.
// Cell i's centre lies at c + 2|c| i in 1/4096 of the tile.
//
// Decoded layout (little-endian): u16 n, u16 b, i32 c, then n x n cells of two
// doubles, row by row.
#include <cstddef>
#include <cstdint>
#include <vector>

inline constexpr double kNoWind = -16384.0;

struct WindCell {
  double speed = kNoWind;
  double direction = kNoWind;
};

struct WindGrid {
  int n = 0;
  int border = 0;
  double firstCentre = 0;
  std::vector<WindCell> cells;

  // False for bytes that are no such grid.
  bool Decode(const std::vector<uint8_t>& bytes);
  // Bilinear sample at (x, y) in 1/4096 of the tile; false outside the cell
  // centres or next to a cell without value. Directions are interpolated as
  // vectors, so 350 and 10 degrees give 0, not 180.
  bool Sample(double x, double y, WindCell* out) const;
  const WindCell& At(int column, int row) const { return cells[static_cast<size_t>(row) * n + column]; }
};
