/*
 * Turns a terrain view into two layers of pixels: 16-bit elevations written on the canvas's own
 * surface, then one brightness byte per pixel worked out from the height differences between
 * neighbours. The shading reads its heights back from that surface, so the elevations have to be
 * on it first. Both sample at a power-of-two pixel step and fill the pixels between with bilinear
 * integer weights, so that shifts and masks do the dividing. The shading keeps its samples in the
 * corner of the output buffer, blurs them there and spreads them in place; the scratch buffer
 * serves only the blur.
 */
#include "render/terrain/TerrainRaster.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "render/canvas/Canvas.h"
#include "terrain/TerrainElevation.h"

namespace {

int Log2Floor(int v) {
  int e = 0;
  while ((2 << e) <= v) ++e;
  return e;
}

uint16_t* Row(SDL_Surface* s, int row) {
  return reinterpret_cast<uint16_t*>(static_cast<uint8_t*>(s->pixels) + row * s->pitch);
}

}  // namespace

bool RenderElevationRaster(CCanvas& canvas, const GeoBox& a, const ITerrainElevation& terrain, double spacingLon,
                           double spacingLat, const std::function<void()>& drawLandMask) {
  SDL_Surface* s = canvas.GetSurface();
  if (!s || s->format->BytesPerPixel != 2 || a.east == a.west || a.north == a.south) return false;
  const int width = s->w, height = s->h;
  const double mx = std::trunc(spacingLon * width / (a.east - a.west));
  const double my = std::trunc(spacingLat * height / (a.north - a.south));
  if (!(mx > 3 && my > 3) || width <= 1 || height <= 1) return false;
  // Called only after the checks, so a false return leaves the canvas untouched.
  drawLandMask();
  // The grid step in pixels is a power of two from 8 to 4096: 37 pixels per sample give i = 5 and
  // B = 32.
  const int i = Log2Floor(static_cast<int>(std::min(std::max(mx, 8.0), 4096.0)));
  const int j = Log2Floor(static_cast<int>(std::min(std::max(my, 8.0), 4096.0)));
  const int B = 1 << i, C = 1 << j;
  // One grid line past the last pixel, because the blend reads c + 1 and b + 1: width 800 with B =
  // 32 gives 26 columns, and x = 799 uses columns 24 and 25.
  const int columns = (width + B - 1) / B + 1, rows = (height + C - 1) / C + 1;
  // Land at or below sea level, and a point without elevation, is 1.
  std::vector<uint16_t> grid(static_cast<size_t>(columns) * rows);
  for (int b = 0; b < rows; ++b)
    for (int c = 0; c < columns; ++c) {
      const double lon = a.west + double(c) * B * (a.east - a.west) / (width - 1);
      const double lat = a.north + double(b) * C * (a.south - a.north) / (height - 1);
      const double e = terrain.GetElevation(lon, lat);
      // Capped before the cast to 16 bits; 0 stays reserved for the sea.
      grid[b * columns + c] = e == kNoElevation || e < 1.0 ? 1 : static_cast<uint16_t>(std::min(e, 65535.0));
    }
  // Bilinear: each row's grid rows blended once, then across the row.
  std::vector<int64_t> blend(static_cast<size_t>(columns));
  for (int y = 0; y < height; ++y) {
    // y counts from the north edge, while the surface's memory begins with the southernmost row.
    uint16_t* row = Row(s, height - 1 - y);
    const int b = y >> j, v = y & (C - 1);
    const uint16_t* upper = &grid[static_cast<size_t>(b) * columns];
    const uint16_t* lower = upper + columns;
    // The weights add up to C here and to B below, so the shift by i + j brings the sum back to
    // metres. At the largest step 65535 * 4096 * 4096 needs more than 32 bits.
    for (int c = 0; c < columns; ++c) blend[c] = int64_t(C - v) * upper[c] + int64_t(v) * lower[c];
    for (int x = 0; x < width; ++x) {
      if (row[x] == 0) continue;  // sea
      const int c = x >> i, u = x & (B - 1);
      const int64_t value = ((B - u) * blend[c] + u * blend[c + 1]) >> (i + j);
      row[x] = static_cast<uint16_t>(std::max<int64_t>(1, value));
    }
  }
  return true;
}

// Running sums over w cells, from x - h to x + h - 1: with shift 2, cell 5 becomes the mean of
// cells 3 to 6. The row pass writes to scratch and the column pass reads from there, so neither
// averages cells it has already changed.
void BlurShadeGrid(std::vector<uint8_t>& grid, std::vector<uint8_t>& scratch, int shift, int n, int m, int rowWidth) {
  const int w = 1 << shift, h = w / 2;
  scratch.assign(static_cast<size_t>(n) * m, 0);
  for (int y = 0; y < m; ++y) {
    const uint8_t* from = &grid[static_cast<size_t>(y) * rowWidth];
    uint8_t* to = &scratch[static_cast<size_t>(y) * n];
    std::copy(from, from + n, to);
    if (h >= n - h) continue;
    int sum = 0;
    // Starts one cell short of a window; the loop adds the leading cell, stores the mean, then
    // drops the trailing one.
    for (int x = 0; x < w - 1; ++x) sum += from[x];
    for (int x = h; x < n - h; ++x) {
      sum += from[x + h - 1];
      to[x] = static_cast<uint8_t>(sum >> shift);
      sum -= from[x - h];
    }
  }
  if (h >= m - h) return;
  for (int x = 0; x < n; ++x) {
    int sum = 0;
    for (int y = 0; y < w - 1; ++y) sum += scratch[static_cast<size_t>(y) * n + x];
    for (int y = h; y < m - h; ++y) {
      sum += scratch[static_cast<size_t>(y + h - 1) * n + x];
      grid[static_cast<size_t>(y) * rowWidth + x] = static_cast<uint8_t>(sum >> shift);
      sum -= scratch[static_cast<size_t>(y - h) * n + x];
    }
  }
}

namespace {

// The grid of one shade every 2^e pixels, packed in the top left corner, spread
// bilinearly over the whole picture. Rows are filled from the bottom: a row's
// coarse rows lie at or above it and are read before it is written.
void ExpandShadeGrid(std::vector<uint8_t>& shades, int e, int packedColumns, int packedRows, int width, int height) {
  const int P = 1 << e;
  std::vector<int> column(static_cast<size_t>(packedColumns) + 1);
  for (int y = height - 1; y >= 0; --y) {
    const int u = y & (P - 1), gy = y >> e;
    const uint8_t* upper = &shades[static_cast<size_t>(std::min(gy, packedRows - 1)) * width];
    const uint8_t* lower = &shades[static_cast<size_t>(std::min(gy + 1, packedRows - 1)) * width];
    // Both coarse rows are folded into column before out is written, since one of them can be row
    // y itself. In row 0 the lower one is already overwritten, but u is 0 there and gives it no
    // weight.
    for (int gx = 0; gx < packedColumns; ++gx) column[gx] = (P - u) * upper[gx] + u * lower[gx];
    column[packedColumns] = column[packedColumns - 1];
    uint8_t* out = &shades[static_cast<size_t>(y) * width];
    for (int x = 0; x < width; ++x) {
      const int gx = std::min(x >> e, packedColumns - 1), v = x & (P - 1);
      const int value = ((P - v) * column[gx] + v * column[gx + 1]) >> (2 * e);
      out[x] = static_cast<uint8_t>(std::min(127, value));
    }
  }
}

}  // namespace

const std::vector<uint8_t>* ComputeShading(CCanvas& canvas, std::vector<uint8_t>& shades,
                                           std::vector<uint8_t>& scratch, double metresPerPixel, double spacingLat,
                                           double light) {
  SDL_Surface* s = canvas.GetSurface();
  if (!s || s->format->BytesPerPixel != 2 || !(metresPerPixel >= 20.0)) return nullptr;
  const int width = s->w, height = s->h;
  shades.assign(static_cast<size_t>(width) * height, 64);
  const int a = static_cast<int>(1024 * std::sin(light)), c = static_cast<int>(1024 * std::cos(light));
  const int F = static_cast<int>(metresPerPixel);
  const double r = spacingLat * 6370775.019839136 / metresPerPixel;
  // r is the sample spacing in pixels, and the step P stays at or below it from 2 up: r = 5 gives
  // e = 2, one shade every 4 pixels.
  const int e = r < 2 ? 0 : r < 4 ? 1 : r < 8 ? 2 : r < 16 ? 3 : 4;
  const int P = 1 << e;
  int computedRows = 0;
  for (int y = 1, m = 1; y < height - 1; y += P, ++m) {
    const uint16_t* up = Row(s, y - 1);
    const uint16_t* here = Row(s, y);
    const uint16_t* down = Row(s, y + 1);
    for (int x = 1, k = 1; x < width - 1; x += P, ++k) {
      const int L = here[x - 1], R = here[x + 1], U = up[x], D = down[x];
      int shade = 64;
      if (U != D || L != R) {
        // The factors carry 1024, so after the shift t is 64 times the rise along the light, then
        // divided by the pixel size: with light 0, D - U = 50 and F = 100, t is 32 and the shade
        // 96.
        int t = ((R - L) * a + (D - U) * c) >> 4;
        t /= F;
        shade = t >= 64 ? 127 : std::max(0, t + 64);
      }
      shades[static_cast<size_t>(m) * width + k] = static_cast<uint8_t>(shade);
    }
    computedRows = m;
  }
  // Samples are packed from row and column 1; row 0 and column 0 stay flat at 64.
  const int packedColumns = std::max(1, width >> e), packedRows = std::min(height, 1 + computedRows);
  BlurShadeGrid(shades, scratch, 2, packedColumns, packedRows, width);
  if (e > 0) ExpandShadeGrid(shades, e, packedColumns, packedRows, width, height);
  return &shades;
}
