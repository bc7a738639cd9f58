// Rounded rectangles, ellipses, arcs and the vertical gradient.
#include <SDL2/SDL.h>
#include <SDL2/SDL2_gfxPrimitives.h>

#include <algorithm>
#include <cmath>

#include "render/canvas/Canvas.h"

namespace {

// Builds shapes from the canvas's other parts. RoundRect makes a vertex list that passes through
// ClipPolyline and FlipRows into the scratch and is drawn by Polygon, while Ellipse and Arc flip y
// themselves, call the gfx primitives and finish with a flush. FillRectGradient differs from the
// rest in taking surface rows instead of upward y.
void SplitRgba(uint32_t c, uint8_t* r, uint8_t* g, uint8_t* b, uint8_t* a) {
  *r = static_cast<uint8_t>(c >> 24);
  *g = static_cast<uint8_t>(c >> 16);
  *b = static_cast<uint8_t>(c >> 8);
  *a = static_cast<uint8_t>(c);
}

}  // namespace

int CCanvas::RoundRect(const plat::RECT& rect, int radius, const plat::RECT* clip) {
  if (!m_surface) return 0;
  const int width = rect.right - rect.left, height = rect.bottom - rect.top;
  if (width <= 0 || height <= 0) return 0;
  if (radius <= 0) return Rectangle(rect);
  // The cap of 15 keeps the vertex list within its array, as 8 * 15 = 120 of 128 slots. A radius
  // of 1 gives 0 and so a plain rectangle.
  int i = std::min(radius - 1, 15);
  if (radius != 1) {
    const int s = std::min(width, height);
    if (i + 2 == s)
      i -= 1;
    else if (i + 2 > s)
      i = 0;
  }
  if (i <= 0) return Rectangle(rect);
  const int lcx = rect.left + i, rcx = rect.right - 1 - i, ucy = rect.top + i, lcy = rect.bottom - 1 - i;
  plat::POINT slots[128];
  // Each of the eight octants owns i slots, laid out in order around the outline. The circle loop
  // fills them from alternating ends, so the vertices come out in drawing order without sorting.
  const int total = 8 * i;
  for (int k = 0; k < total; ++k) slots[k] = plat::POINT{-1, -1};
  // An integer midpoint circle: d decides whether y steps in along with x. For i = 4 the loop
  // visits (0,4), (1,4) and (2,3), filling 24 of the 32 slots.
  int x = 0, y = i, d = 3 - 2 * i;
  while (x < y) {
    slots[x] = {lcx - y, ucy - x};
    slots[2 * i - 1 - x] = {lcx - x, ucy - y};
    slots[2 * i + x] = {rcx + x, ucy - y};
    slots[4 * i - 1 - x] = {rcx + y, ucy - x};
    slots[4 * i + x] = {rcx + y, lcy + x};
    slots[6 * i - 1 - x] = {rcx + x, lcy + y};
    slots[6 * i + x] = {lcx - x, lcy + y};
    slots[8 * i - 1 - x] = {lcx - y, lcy + x};
    if (d < 0) {
      d += 4 * x + 6;
    } else {
      d += 4 * (x - y) + 10;
      y -= 1;
    }
    x += 1;
  }
  // Slot 0 is written on the loop's first turn, so packing starts at 1. The unused slots must go,
  // or the outline would run out to their marker point.
  int n = 1;
  for (int k = 1; k < total; ++k)
    if (!(slots[k].x == -1 && slots[k].y == -1)) slots[n++] = slots[k];
  n = ClipPolyline(slots, nullptr, n, true, clip);
  FlipRows(n);
  // The null pointer tells Polygon to use the scratch as it stands; passing the points again would
  // lose the caller's clip rectangle.
  Polygon(nullptr, n, false, false);
  return 1;
}

int CCanvas::Ellipse(int left, int top, int right, int bottom, bool antialias) {
  if (!m_surface) return 0;
  SDL_Renderer* r = Gfx();
  if (!r) return 0;
  const int cx = (left + right) >> 1, cy = m_maxY - ((top + bottom) >> 1);
  uint8_t br, bg, bb, ba, pr, pg, pb, pa;
  SplitRgba(m_brushColor, &br, &bg, &bb, &ba);
  SplitRgba(m_penColor, &pr, &pg, &pb, &pa);
  // Boxes under two units either way have no usable radius and become one pixel in the brush
  // colour.
  if (right - left < 2 || bottom - top < 2) {
    pixelRGBA(r, cx, cy, br, bg, bb, ba);
    SDL_RenderFlush(r);
    return 1;
  }
  const int rx = (right - left) >> 1, ry = (bottom - top) >> 1;
  // Equal radii go through the circle routines, whose outline follows the pen width; the other
  // branch draws a one-pixel outline.
  if (rx == ry) {
    if (ba > 0) filledCircleRGBA(r, cx, cy, rx, br, bg, bb, ba);
    if (m_penColor != m_brushColor) CircleOutlines(cx, cy, rx, antialias, antialias);
  } else {
    if (ba > 0) filledEllipseRGBA(r, cx, cy, rx, ry, br, bg, bb, ba);
    if (m_penColor != m_brushColor) {
      if (antialias)
        aaellipseRGBA(r, cx, cy, rx, ry, pr, pg, pb, pa);
      else
        ellipseRGBA(r, cx, cy, rx, ry, pr, pg, pb, pa);
    }
  }
  SDL_RenderFlush(r);
  return 1;
}

int CCanvas::Arc(int x, int y, int radius, double start, double end) {
  if (!m_surface) return 0;
  SDL_Renderer* r = Gfx();
  if (!r) return 0;
  const int row = m_maxY - y;
  // Angles arrive in radians and are turned back by a quarter: 0 becomes -90 and half of pi
  // becomes 0.
  const double s = start * 180.0 / M_PI - 90, e = end * 180.0 / M_PI - 90;
  // Arc angles repeat after 360 degrees, so a full turn could not be told from an empty one and is
  // drawn as a circle.
  if (e - s >= 360) {
    CircleOutlines(x, row, radius, false, false);
  } else {
    uint8_t pr, pg, pb, pa;
    SplitRgba(m_penColor, &pr, &pg, &pb, &pa);
    const int a0 = static_cast<int>(std::trunc(s)), a1 = static_cast<int>(std::trunc(e));
    arcRGBA(r, x, row, radius, a0, a1, pr, pg, pb, pa);
    int d = -1;
    for (uint32_t k = 1; k < m_penWidth; ++k, d = d < 0 ? -d : -d - 1)
      if (radius + d > 0) arcRGBA(r, x, row, radius + d, a0, a1, pr, pg, pb, pa);
  }
  SDL_RenderFlush(r);
  return 1;
}

// The colour steps follow the whole rectangle; only its part on the surface is
// written, whatever side of the surface it passes.
void CCanvas::FillRectGradient(const plat::RECT& rows, plat::COLORREF first, plat::COLORREF second) {
  if (!m_surface || rows.bottom <= rows.top || rows.right <= rows.left) return;
  if (m_surface->format->BytesPerPixel != 2) {
    // Other pixel sizes get the first colour alone. FillRect flips its rectangle, so the rows are
    // flipped beforehand: with m_maxY 99, rows 10 to 20 become 80 to 90, and FillRect starts again
    // at row 10.
    FillRect(plat::RECT{rows.left, m_maxY - rows.bottom + 1, rows.right, m_maxY - rows.top + 1}, first);
    return;
  }
  const float span = static_cast<float>(rows.bottom - rows.top);
  float c[3] = {float(plat::GetRValue(first)), float(plat::GetGValue(first)), float(plat::GetBValue(first))};
  const float step[3] = {(plat::GetRValue(second) - c[0]) / span, (plat::GetGValue(second) - c[1]) / span,
                         (plat::GetBValue(second) - c[2]) / span};
  const int left = std::max<int>(rows.left, 0), right = std::min<int>(rows.right, m_surface->w);
  // The first colour belongs to the bottom row. Going from 0 to 100 over 10 rows steps by 10, so
  // the top row gets 90 and the second colour itself is not reached.
  for (int row = rows.bottom - 1; row >= rows.top; --row) {
    if (row >= 0 && row < m_surface->h && left < right) {
      SDL_Rect line{left, row, right - left, 1};
      SDL_FillRect(m_surface, &line,
                   SDL_MapRGB(m_surface->format, static_cast<uint8_t>(c[0]), static_cast<uint8_t>(c[1]),
                              static_cast<uint8_t>(c[2])));
    }
    for (int k = 0; k < 3; ++k) c[k] += step[k];
  }
}
