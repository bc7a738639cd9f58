/*
 * Tints a polygon on a 16-bit surface, with a strength for each pixel taken from a grid of bytes.
 * FillPolygonFromGrid projects three corners of the grid to the screen and derives from them a
 * rotation and two scales. It then finds the polygon's spans line by line, turns each pixel into a
 * grid position, has SampleGrid interpolate there and blends the tint into the pixel.
 */
#include "render/labels/GridFill.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "render/projection/Projection.h"

namespace {

// Does no range check: callers must keep column and row inside the grid.
int At(const ByteGrid& g, int column, int row) { return g.data[row * g.width + column]; }

// f counts in 1/256, and 256 gives b exactly. Lerp(100, 200, 128) is 150.
int Lerp(int a, int b, int f) { return ((b - a) * f + a * 256) >> 8; }

// Each thread fills with its own crossing buffer.
std::vector<int32_t>& Crossings() {
  // Keeps its memory between calls, so repeated fills rarely allocate.
  thread_local std::vector<int32_t> crossings;
  return crossings;
}

// Widens a channel to 8 bits by repeating its top bits at the bottom, so that full stays full: 5
// bits of 31 give 7 + 248 = 255. A plain shift would stop at 248.
uint8_t Expand(uint32_t pixel, uint32_t mask, uint8_t shift, uint8_t loss) {
  const uint32_t v = (pixel & mask) >> shift;
  return static_cast<uint8_t>((v >> (8 - 2 * loss)) + (v << loss));
}

}  // namespace

float VectorLength(const float v[2]) { return static_cast<float>(std::sqrt(double(v[0]) * v[0] + double(v[1]) * v[1])); }

// The input must not be of zero length, as its inverse scales both parts.
void NormalizeVector(const float in[2], float out[2]) {
  const float k = 1.0f / VectorLength(in);
  out[0] = in[0] * k;
  out[1] = in[1] * k;
}

int SampleGrid(const ByteGrid& g, int x, int y) {
  if (g.width <= 0 || g.height <= 0 || !g.data) return -16384;
  // Positions are in 1/256 of a cell: x = 384 is column 1 with fx = 129. The added 1 makes the
  // fractions run from 1 to 256, the range in which Lerp can reach its second value.
  const int cx = x >> 8, cy = y >> 8, fx = (x & 0xFF) + 1, fy = (y & 0xFF) + 1;
  const int lastX = g.width - 1, lastY = g.height - 1;
  // The last column and row already count as outside, because they have no further neighbour to
  // interpolate with.
  const bool left = x < 0, right = cx >= lastX, above = y < 0, below = cy >= lastY;
  if (!left && !right && !above && !below) {
    const int top = Lerp(At(g, cx, cy), At(g, cx + 1, cy), fx);
    const int bottom = Lerp(At(g, cx, cy + 1), At(g, cx + 1, cy + 1), fx);
    return Lerp(top, bottom, fy);
  }
  // Beside the grid the edge column continues outwards, interpolated only along its length.
  if ((left || right) && !above && !below) {
    const int column = left ? 0 : lastX;
    return Lerp(At(g, column, cy), At(g, column, cy + 1), fy);
  }
  if ((above || below) && !left && !right) {
    const int row = above ? 0 : lastY;
    return Lerp(At(g, cx, row), At(g, cx + 1, row), fx);
  }
  // Beyond a corner, the corner's own value holds.
  if (left && above) return At(g, 0, 0);
  if (right && above) return At(g, lastX, 0);
  if (left && below) return At(g, 0, lastY);
  if (right && below) return At(g, lastX, lastY);
  return -16384;
}

int FillPolygonFromGrid(SDL_Surface* surface, const plat::POINT* points, int count, const ByteGrid& grid) {
  // Nothing to fill counts as success (0), whereas an unusable polygon or pixel format gives -1.
  if (!surface || grid.width <= 0 || grid.height <= 0 || !grid.data || !grid.projection) return 0;
  const SDL_Rect clip = surface->clip_rect;
  if (clip.w <= 0 || clip.h <= 0) return 0;
  if (count < 3 || !points || surface->format->BytesPerPixel != 2) return -1;
  int minX = points[0].x, maxX = minX, minY = points[0].y, maxY = minY;
  for (int i = 1; i < count; ++i) {
    minX = std::min<int>(minX, points[i].x);
    maxX = std::max<int>(maxX, points[i].x);
    minY = std::min<int>(minY, points[i].y);
    maxY = std::max<int>(maxY, points[i].y);
  }
  if (minX == maxX || minY == maxY) return -1;
  std::vector<int32_t>& crossings = Crossings();
  // An edge crosses a line at most once, so one place for each edge is enough.
  crossings.resize(count);
  double p0[2], p1[2], p2[2];
  grid.projection->WorldToScreenD(grid.firstLon, grid.firstLat, &p0[0], &p0[1]);
  grid.projection->WorldToScreenD(grid.secondLon, grid.firstLat, &p1[0], &p1[1]);
  grid.projection->WorldToScreenD(grid.firstLon, grid.secondLat, &p2[0], &p2[1]);
  const float ex[2] = {float(p1[0] - p0[0]), float(p1[1] - p0[1])}, ey[2] = {float(p2[0] - p0[0]), float(p2[1] - p0[1])};
  // rot holds the cosine and the negated sine of the angle of the grid's first axis. The products
  // in the pixel loop thus project a pixel onto that axis and onto the one at right angles to it;
  // ey supplies only a length.
  const float flipped[2] = {ex[0], -ex[1]};
  float rot[2];
  NormalizeVector(flipped, rot);
  // Grid units per pixel: 11 columns across 100 pixels give 10 * 256 / 100 = 25.6.
  const float sx = (grid.width - 1) * 256.0f / VectorLength(ex), sy = (grid.height - 1) * 256.0f / VectorLength(ey);
  const bool locked = SDL_MUSTLOCK(surface);
  if (locked && SDL_LockSurface(surface) != 0) return -1;
  const SDL_PixelFormat* f = surface->format;
  const int from = std::max<int>(clip.y, minY), to = std::min<int>(maxY, clip.y + clip.h - 1);
  for (int y = from; y <= to; ++y) {
    // The points count y from the bottom, the surface its rows from the top: with height 100, y =
    // 0 is row 99.
    const int row = surface->h - 1 - y;
    if (row < 0 || row >= surface->h) continue;
    int n = 0;
    for (int i = 0; i < count; ++i) {
      const int prev = i ? i - 1 : count - 1;
      int x1 = points[prev].x, y1 = points[prev].y, x2 = points[i].x, y2 = points[i].y;
      if (y1 == y2) continue;
      if (y1 > y2) {
        std::swap(x1, x2);
        std::swap(y1, y2);
      }
      // An edge leaves out its upper end, so a vertex between two edges isn't counted twice. Line
      // maxY takes that end in, or it would find no crossings at all.
      if ((y >= y1 && y < y2) || (y == maxY && y > y1 && y <= y2))
        crossings[n++] = static_cast<int32_t>((int64_t(y - y1) << 16) / (y2 - y1) * (x2 - x1) + (int64_t(x1) << 16));
    }
    // Sorted, the crossings pair up as start and end of the spans inside the polygon.
    std::sort(crossings.begin(), crossings.begin() + n);
    auto* line = reinterpret_cast<uint16_t*>(static_cast<uint8_t*>(surface->pixels) + row * surface->pitch);
    for (int i = 0; i + 1 < n; i += 2) {
      // Crossings are in 1/65536 pixel and rounded to the nearest pixel, with the end left out.
      // The 1 added and taken off settles exact halves inwards: 10.5 to 20.5 fills pixels 11 to
      // 19.
      int xa = crossings[i] + 1, xb = crossings[i + 1] - 1;
      xa = std::max<int>((xa >> 16) + ((xa & 32768) >> 15), clip.x);
      xb = std::min<int>((xb >> 16) + ((xb & 32768) >> 15), clip.x + clip.w);
      for (int x = xa; x < xb; ++x) {
        const float dx = float(x - p0[0]), dy = float(y - p0[1]);
        const int gx = static_cast<int>(sx * (rot[0] * dx - rot[1] * dy));
        const int gy = static_cast<int>(sy * (rot[1] * dx + rot[0] * dy));
        // A byte of 0 to 255 becomes a weight of 1 to 256, so 255 replaces the pixel's colour with
        // the tint entirely.
        const int w = SampleGrid(grid, gx, gy) + 1;
        const uint32_t pixel = line[x];
        const uint8_t c[3] = {Expand(pixel, f->Rmask, f->Rshift, f->Rloss), Expand(pixel, f->Gmask, f->Gshift, f->Gloss),
                              Expand(pixel, f->Bmask, f->Bshift, f->Bloss)};
        const int t[3] = {plat::GetRValue(grid.tint), plat::GetGValue(grid.tint), plat::GetBValue(grid.tint)};
        const uint8_t loss[3] = {f->Rloss, f->Gloss, f->Bloss}, shift[3] = {f->Rshift, f->Gshift, f->Bshift};
        // Starts with the alpha bits set, so the pixel is opaque in formats that have alpha.
        uint32_t out = f->Amask;
        for (int k = 0; k < 3; ++k) {
          const int v = (((t[k] - c[k]) * w + c[k] * 256) >> 8) & 0xFF;
          out |= static_cast<uint32_t>(v >> loss[k]) << shift[k];
        }
        line[x] = static_cast<uint16_t>(out);
      }
    }
  }
  if (locked) SDL_UnlockSurface(surface);
  return 0;
}
