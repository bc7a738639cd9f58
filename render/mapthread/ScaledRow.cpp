#include "render/mapthread/ScaledRow.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cstring>

namespace {

int64_t FloorDiv(int64_t a, int64_t b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }  // b > 0

// The columns [first, end) of a row whose source start + i * step, in 20.12
// fixed point, falls on a pixel in [0, limit): the row crosses the source once.
void ClipSpan(int64_t start, int64_t step, int limit, int& first, int& end) {
  const int64_t top = (int64_t(limit) << 12) - 1;
  int64_t lo = 0, hi = end - 1;
  if (step == 0) {
    if (start < 0 || start > top) hi = -1;
  } else if (step > 0) {
    lo = -FloorDiv(start, step);  // ceil(-start / step)
    hi = FloorDiv(top - start, step);
  } else {
    lo = -FloorDiv(top - start, -step);
    hi = FloorDiv(start, -step);
  }
  first = static_cast<int>(std::clamp<int64_t>(std::max<int64_t>(lo, first), 0, end));
  end = static_cast<int>(std::clamp<int64_t>(hi + 1, first, end));
}

// The pixel size known when compiled: each pixel is a few moves, not a call.
template <int kBytes>
void CopyRow(const SDL_Surface& s, const SScaledRow& row, uint8_t* out) {
  int first = 0, end = row.count;
  ClipSpan(row.sx, row.dx, s.w, first, end);
  ClipSpan(row.sy, row.dy, s.h, first, end);
  if (row.fill && first > 0) std::memset(out, 0xFF, static_cast<size_t>(first) * kBytes);
  if (row.fill && end < row.count)
    std::memset(out + static_cast<size_t>(end) * kBytes, 0xFF, static_cast<size_t>(row.count - end) * kBytes);
  // Surface rows hold the picture upside down.
  const auto at = [&s](int64_t sx, int64_t sy) {
    return static_cast<const uint8_t*>(s.pixels) + (s.h - 1 - (sy >> 12)) * s.pitch + (sx >> 12) * kBytes;
  };
  int64_t sx = row.sx + first * row.dx, sy = row.sy + first * row.dy;
  if (row.dx == 4096 && row.dy == 0) {  // neither turned nor scaled: one source row
    if (end > first) std::memcpy(out + static_cast<size_t>(first) * kBytes, at(sx, sy), size_t(end - first) * kBytes);
    return;
  }
  for (int i = first; i < end; ++i, sx += row.dx, sy += row.dy)
    std::memcpy(out + static_cast<size_t>(i) * kBytes, at(sx, sy), kBytes);
}

}  // namespace

void CopyScaledRow(const SDL_Surface& source, const SScaledRow& row, uint8_t* out) {
  switch (source.format->BytesPerPixel) {
    case 2: CopyRow<2>(source, row, out); break;
    case 3: CopyRow<3>(source, row, out); break;
    case 4: CopyRow<4>(source, row, out); break;
    default: break;
  }
}
