/*
 * Decodes a wind tile into cells and interpolates between them. Decode checks the sizes before it
 * fills the grid, and Sample relies on the n and firstCentre it leaves behind.
 */
#include "render/datalayer/WindGrid.h"

#include <cmath>
#include <cstring>

namespace {

constexpr int kLargestGrid = 1024;  // cells per side

template <class T>
T Get(const uint8_t* p) {
  T v;
  // Copied because the bytes need not be aligned for T.
  std::memcpy(&v, p, sizeof v);
  return v;
}

}  // namespace

bool WindGrid::Decode(const std::vector<uint8_t>& bytes) {
  // Emptied first, so after a failed Decode Sample returns false.
  n = 0;
  cells.clear();
  if (bytes.size() < 8) return false;
  const int size = Get<uint16_t>(bytes.data()), b = Get<uint16_t>(bytes.data() + 2);
  const int32_t c = Get<int32_t>(bytes.data() + 4);
  // The borders must leave at least one inner cell, and c = 0 would make the spacing of the
  // centres zero.
  if (size < 2 || size > kLargestGrid || 2 * b >= size || c == 0 || c <= -4096 || c >= 4096) return false;
  // The size must match exactly: n = 2 needs 8 + 4 * 16 = 72 bytes.
  if (bytes.size() != 8 + static_cast<size_t>(size) * size * 16) return false;
  cells.resize(static_cast<size_t>(size) * size);
  for (size_t i = 0; i < cells.size(); ++i) {
    cells[i].speed = Get<double>(&bytes[8 + 16 * i]);
    cells[i].direction = Get<double>(&bytes[8 + 16 * i + 8]);
  }
  n = size;
  border = b;
  firstCentre = c;
  return true;
}

bool WindGrid::Sample(double x, double y, WindCell* out) const {
  if (n < 2 || firstCentre == 0) return false;
  // With firstCentre 64 the centres lie 128 apart, so x = 160 gives gx = 0.75.
  const double step = 2 * std::fabs(firstCentre);
  const double gx = (x - firstCentre) / step, gy = (y - firstCentre) / step;
  // Negated so that NaN is turned away too.
  if (!(gx >= 0) || !(gy >= 0)) return false;
  const double fi = std::floor(gx), fj = std::floor(gy);
  // Both indices: the last column has no right neighbour in its own row.
  if (fi + 1 >= n || fj + 1 >= n) return false;
  const int i = static_cast<int>(fi), j = static_cast<int>(fj);
  const WindCell* corner[4] = {&At(i, j), &At(i + 1, j), &At(i, j + 1), &At(i + 1, j + 1)};
  for (const WindCell* cell : corner)
    if (cell->speed == kNoWind) return false;
  const double u = gx - i, v = gy - j;
  const double w[4] = {(1 - u) * (1 - v), u * (1 - v), (1 - u) * v, u * v};
  double speed = 0, east = 0, north = 0;
  for (int k = 0; k < 4; ++k) {
    speed += w[k] * corner[k]->speed;
    const double a = corner[k]->direction * M_PI / 180.0;
    // Unit vectors, not scaled by speed: strong and light winds turn the result alike.
    east += w[k] * std::sin(a);
    north += w[k] * std::cos(a);
  }
  double direction = std::atan2(east, north) * 180.0 / M_PI;
  // atan2 gives -180 to 180; negative angles move up by a full turn.
  if (direction < 0) direction += 360.0;
  out->speed = speed;
  out->direction = direction;
  return true;
}
