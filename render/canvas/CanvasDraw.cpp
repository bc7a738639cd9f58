// Lines, polylines, polygons with rectangle merging, rectangles, circles and
// blits. Lines, circles and boxes come from the SDL2_gfx primitives; polygons
// are filled here with the canvas's own crossing buffer, so fills on two
// canvases on two threads share nothing.
#include <SDL2/SDL.h>
#include <SDL2/SDL2_gfxPrimitives.h>

#include <algorithm>
#include <cmath>

#include "core/geo/ClipSegment.h"
#include "render/canvas/Canvas.h"

namespace {

// Draws in two coordinate systems: callers give y growing upward, and m_maxY - y turns it into a
// surface row. Polyline and Polygon clip their points into the scratch arrays, flip them with
// FlipRows and trace them through LineToRows, ThickCopies and GfxLine; a null point array means
// the scratch already holds rows. With merging on, an axis-aligned rectangle waits in the
// m_pending fields until it is painted or the next one covers it. Pen and brush are shared state,
// so methods that swap them for a nested call put them back afterwards.
struct Rgba {
  uint8_t r, g, b, a;
};

// Red sits in the top byte and alpha in the lowest, so 0x11223380 gives r 0x11, g 0x22, b 0x33 and
// a 0x80. The tests on colour & 0xFF elsewhere therefore ask whether the colour is visible at all.
Rgba Split(uint32_t internal) {
  return Rgba{static_cast<uint8_t>(internal >> 24), static_cast<uint8_t>(internal >> 16),
              static_cast<uint8_t>(internal >> 8), static_cast<uint8_t>(internal)};
}

// The primitives take 16-bit coordinates. Stopping short of 32767 leaves room for the small
// offsets CircleOutlines adds after this test.
bool Fits16(int64_t v) { return v > -30000 && v < 30000; }

// Cuts a segment to a box well inside the 16-bit range of the primitives.
bool ClipSegment(double& x0, double& y0, double& x1, double& y1, double lo, double hi) {
  return ClipSegmentToBox(x0, y0, x1, y1, lo, lo, hi, hi);
}

void GfxLine(SDL_Renderer* r, int x0, int y0, int x1, int y1, uint32_t color, bool antialias) {
  if (!(Fits16(x0) && Fits16(y0) && Fits16(x1) && Fits16(y1))) {
    // Narrowing a far coordinate to 16 bits would wrap it, so the segment is cut along its own
    // slope first: (0,0)-(40000,20000) is drawn as (0,0)-(16000,8000).
    double a = x0, b = y0, c = x1, d = y1;
    if (!ClipSegment(a, b, c, d, -16000, 16000)) return;
    x0 = static_cast<int>(a), y0 = static_cast<int>(b), x1 = static_cast<int>(c), y1 = static_cast<int>(d);
  }
  const Rgba k = Split(color);
  if (antialias)
    aalineRGBA(r, x0, y0, x1, y1, k.r, k.g, k.b, k.a);
  else
    lineRGBA(r, x0, y0, x1, y1, k.r, k.g, k.b, k.a);
}

// Offsets of the extra copies of a wide pen: -1, +1, -2, +2, ...
int NextOffset(int d) { return d < 0 ? -d : -d - 1; }

}  // namespace

// Here m_curY is a caller's y and is flipped on use, whereas LineToRows reads the same field as a
// surface row. A run of calls must keep to one of the two after its MoveTo. A zero-length line
// draws nothing and returns 0.
int CCanvas::LineTo(int x, int y, bool antialias, bool roundEnds) {
  if (!m_surface) return 0;
  if (x == m_curX && y == m_curY) return 0;
  const int x0 = m_curX, r0 = m_maxY - m_curY, x1 = x, r1 = m_maxY - y;
  ThickCopies(x0, r0, x1, r1, antialias);
  if (roundEnds && m_penWidth > 1) RoundCaps(x0, r0, x1, r1, CapAngle(m_curX, m_curY, x, y));
  m_curX = x;
  m_curY = y;
  return 1;
}

int CCanvas::LineToRows(int x, int row, bool antialias, bool roundEnds) {
  if (!m_surface) return 0;
  if (x == m_curX && row == m_curY) return 0;
  ThickCopies(m_curX, m_curY, x, row, antialias);
  if (roundEnds && m_penWidth > 1) RoundCaps(m_curX, m_curY, x, row, CapAngle(m_curX, m_curY, x, row));
  m_curX = x;
  m_curY = row;
  return 1;
}

// Builds a wide pen from one-pixel lines: each step adds a copy shifted in x and one shifted in
// rows, so the line thickens whatever its slope. Width 3 uses the offsets 0, -1 and +1; widths 0
// and 1 draw just the base line.
void CCanvas::ThickCopies(int x0, int r0, int x1, int r1, bool antialias) {
  SDL_Renderer* r = Gfx();
  if (!r) return;
  GfxLine(r, x0, r0, x1, r1, m_penColor, antialias);
  int d = -1;
  for (uint32_t k = 1; k < m_penWidth; ++k, d = NextOffset(d)) {
    GfxLine(r, x0 + d, r0, x1 + d, r1, m_penColor, antialias);
    GfxLine(r, x0, r0 + d, x1, r1 + d, m_penColor, antialias);
  }
  // SDL may queue renderer commands. Flushing here keeps these lines in order with fills that
  // write to the surface directly.
  SDL_RenderFlush(r);
}

// The angle of a segment in the caller's coordinates, folded so that its cosine
// shrinks the cap on slanted segments.
double CCanvas::CapAngle(int x0, int y0, int x1, int y1) {
  // Horizontal segments keep 0 and vertical ones end at a multiple of a full turn or at 0, so
  // their cosine is 1. The folds bring other slopes within a quarter of pi of a full turn, which
  // keeps the cosine between about 0.71 and 1.
  double a = 0;
  if (y0 != y1) a = std::atan2(double(x0 - x1), double(y0 - y1));
  const double pi = M_PI;
  if (a > -pi / 2 && a < -pi / 4)
    a += pi / 2;
  else if (a > pi / 4 && a < pi / 2)
    a += 3 * pi / 2;
  else if (a > 3 * pi / 4 || (a > -pi && a < -3 * pi / 4))
    a += pi;
  else if (a > pi / 2)
    a += 3 * pi / 2;
  else if (a < -pi / 2)
    a += pi / 2;
  return a;
}

void CCanvas::RoundCaps(int x0, int r0, int x1, int r1, double a) {
  // The width is halved in integers before scaling. Width 8 gives trunc(4 - 0.5) = 3 on a
  // horizontal line and trunc(2.83 - 0.5) = 2 on a diagonal.
  const int radius = static_cast<int>(std::trunc((m_penWidth / 2) * std::cos(a) - 1.0 + 0.5));
  const uint32_t brush = m_brushColor, width = m_penWidth;
  m_penWidth = 0;
  // With brush equal to pen, CircleRows fills the cap in the line's colour and skips its outline,
  // which would otherwise widen the cap.
  m_brushColor = m_penColor;
  CircleRows(x0, r0, radius, false);
  CircleRows(x1, r1, radius, false);
  m_penWidth = width;
  m_brushColor = brush;
}

int CCanvas::Polyline(const plat::POINT* points, int count, bool closed, bool antialias, bool roundEnds) {
  if (!m_surface) return 0;
  if (points) {
    count = ClipPolyline(points, nullptr, count, closed, nullptr);
    FlipRows(count);
  }
  const int n = std::min(count, m_capacity);
  if (n <= 1) return 0;
  // The trace runs from the last vertex back to the first; a closed line then returns to the last
  // one. MoveTo gets a row here because LineToRows continues from it.
  MoveTo(m_sx[n - 1], m_sy[n - 1]);
  for (int i = n - 2; i >= 0; --i) LineToRows(m_sx[i], m_sy[i], antialias, roundEnds);
  if (closed) LineToRows(m_sx[n - 1], m_sy[n - 1], antialias, roundEnds);
  return 1;
}

void CCanvas::FillPending() {
  SDL_Rect r{m_pendingX, m_pendingY, m_pendingW, m_pendingH};
  SDL_FillRect(m_surface, &r, MapColor(m_pendingColor));
  m_hasPending = false;
}

int CCanvas::FlushPendingFill() {
  if (m_hasPending && m_surface) FillPending();
  m_hasPending = false;
  return 1;
}

// Expects the scratch to hold an axis-aligned rectangle in rows. Three consecutive corners include
// two opposite ones, so their extremes give the whole extent; the + 1 counts both border pixels,
// so x from 10 to 20 is 11 wide.
void CCanvas::MergeRect(int n) {
  const int16_t* x = m_sx.data();
  const int16_t* y = m_sy.data();
  const int left = std::min({x[0], x[1], x[2]}), top = std::min({y[0], y[1], y[2]});
  const int w = std::max({x[0], x[1], x[2]}) + 1 - left, h = std::max({y[0], y[1], y[2]}) + 1 - top;
  if (m_hasPending) {
    // A waiting rectangle that lies wholly under the new one would be invisible, so it is dropped
    // unpainted. Otherwise it is painted now, before its fields are overwritten.
    const bool inside = m_pendingX >= left && m_pendingY >= top && m_pendingX + m_pendingW <= left + w &&
                        m_pendingY + m_pendingH <= top + h;
    if (!inside) FillPending();
  }
  const Rgba b = Split(m_brushColor);
  m_pendingColor = plat::RGB(b.r, b.g, b.b);
  m_pendingX = left;
  m_pendingY = top;
  m_pendingW = w;
  m_pendingH = h;
  m_hasPending = true;
}

int CCanvas::Polygon(const plat::POINT* points, int count, bool mergeRects, bool antialias) {
  if (!m_surface) return 0;
  if (!mergeRects) FlushPendingFill();
  // With an invisible brush just the outline remains, so the points go to Polyline unclipped; it
  // does its own clipping and flipping.
  if (antialias && (m_brushColor & 0xFF) == 0 && points) return Polyline(points, count, true, true, false);
  if (points) {
    if (count < 2) return 0;
    count = ClipPolyline(points, nullptr, count, true, nullptr);
    FlipRows(count);
  }
  const int n = std::min(count, m_capacity);
  if (n <= 1) return 0;
  if (mergeRects && n == 4) {
    const int16_t* x = m_sx.data();
    const int16_t* y = m_sy.data();
    // The corners may start along either axis, hence two patterns: the first has its edge from
    // vertex 0 to 1 horizontal, the second vertical.
    const bool axisAligned = (x[3] == x[0] && x[2] == x[1] && y[1] == y[0] && y[2] == y[3]) ||
                             (x[1] == x[0] && x[3] == x[2] && y[3] == y[0] && y[1] == y[2]);
    if (axisAligned) {
      MergeRect(n);
      return 1;
    }
  }
  // The waiting rectangle was requested earlier and must lie beneath this polygon.
  FlushPendingFill();
  if (n > 2 && (m_pattern || (m_brushColor & 0xFF) > 0)) FillScratchPolygon(n);
  // A thin outline in the fill's own colour would add nothing, but a wide pen reaches past the
  // edge and is still drawn.
  if ((m_penColor & 0xFF) > 0 && (m_penColor != m_brushColor || m_penWidth > 1)) {
    MoveTo(m_sx[n - 1], m_sy[n - 1]);
    for (int i = n - 2; i >= 0; --i) LineToRows(m_sx[i], m_sy[i], antialias, false);
    LineToRows(m_sx[n - 1], m_sy[n - 1], antialias, false);
  }
  return 1;
}

int CCanvas::Rectangle(const plat::RECT& rect) {
  if (!m_surface) return 0;
  SDL_Renderer* r = Gfx();
  if (!r) return 0;
  const int x0 = rect.left, x1 = rect.right - 1;
  // Right and bottom are exclusive, and the flip swaps the vertical ends. With m_maxY 99, top 10
  // and bottom 20 cover rows 80 to 89.
  const int r0 = m_maxY - (rect.bottom - 1), r1 = m_maxY - rect.top;
  if (!(Fits16(x0) && Fits16(x1) && Fits16(r0) && Fits16(r1))) return 1;
  if (m_brushColor & 0xFF) {
    const Rgba b = Split(m_brushColor);
    boxRGBA(r, x0, r0, x1, r1, b.r, b.g, b.b, b.a);
  }
  if (m_penColor != m_brushColor && (m_penColor & 0xFF)) {
    const Rgba p = Split(m_penColor);
    rectangleRGBA(r, x0, r0, x1, r1, p.r, p.g, p.b, p.a);
  }
  SDL_RenderFlush(r);
  return 1;
}

void CCanvas::FillRect(const plat::RECT& rect, plat::COLORREF color) {
  if (!m_surface) return;
  SDL_Rect r{rect.left, m_maxY - rect.bottom + 1, rect.right - rect.left, rect.bottom - rect.top};
  if (r.w > 0 && r.h > 0) SDL_FillRect(m_surface, &r, MapColor(color));
}

void CCanvas::FillRectXY(int x, int y, int width, int height, plat::COLORREF color) {
  if (!m_surface || width <= 0 || height <= 0) return;
  SDL_Rect r{x, m_maxY - y - height + 1, width, height};
  SDL_FillRect(m_surface, &r, MapColor(color));
}

void CCanvas::FillRectTransparent(const plat::RECT& rect, plat::COLORREF color, int transparency) {
  const uint32_t pen = m_penColor, brush = m_brushColor;
  const uint32_t c = (color & 0xFFFFFF) | (static_cast<uint32_t>(transparency & 0xFF) << 24);
  // Equal pen and brush make Rectangle skip its border, which would blend a second time over the
  // edge pixels.
  m_penColor = m_brushColor = ToInternal(c);
  Rectangle(rect);
  m_penColor = pen;
  m_brushColor = brush;
}

// Replaces the brush alone, so the current pen can still outline the polygon. Passing false for
// merging paints a waiting rectangle first.
void CCanvas::FillPolygonTransparent(const plat::POINT* points, int count, plat::COLORREF color, int transparency) {
  const uint32_t brush = m_brushColor;
  m_brushColor = ToInternal((color & 0xFFFFFF) | (static_cast<uint32_t>(transparency & 0xFF) << 24));
  Polygon(points, count, false, true);
  m_brushColor = brush;
}

int CCanvas::Circle(int x, int y, int radius, bool antialias) { return CircleRows(x, m_maxY - y, radius, antialias); }

void CCanvas::CircleOutlines(int x, int row, int radius, bool antialias, bool shiftedCopies) {
  SDL_Renderer* r = Gfx();
  const Rgba p = Split(m_penColor);
  auto outline = [&](int cx, int cy, int rad) {
    if (rad <= 0) return;
    if (antialias)
      aacircleRGBA(r, cx, cy, rad, p.r, p.g, p.b, p.a);
    else
      circleRGBA(r, cx, cy, rad, p.r, p.g, p.b, p.a);
  };
  outline(x, row, radius);
  int d = -1;
  // Widens the ring on both sides in turn: radius 10 with width 3 draws 10, 9 and 11. The shifted
  // copies cover pixels left open between neighbouring radii.
  for (uint32_t k = 1; k < m_penWidth; ++k, d = NextOffset(d)) {
    outline(x, row, radius + d);
    if (shiftedCopies) {
      outline(x + 1, row, radius + d);
      outline(x, row + 1, radius + d);
      outline(x + 1, row + 1, radius + d);
    }
  }
}

// Takes a surface row, as RoundCaps needs. Radii up to 1 become one brush-coloured pixel, and
// values outside the 16-bit margin draw nothing yet return 1.
int CCanvas::CircleRows(int x, int row, int radius, bool antialias) {
  if (!m_surface) return 0;
  SDL_Renderer* r = Gfx();
  if (!r || !Fits16(x) || !Fits16(row) || !Fits16(radius)) return 1;
  const Rgba b = Split(m_brushColor);
  if (radius <= 1) {
    pixelRGBA(r, x, row, b.r, b.g, b.b, b.a);
  } else {
    if (b.a > 0) filledCircleRGBA(r, x, row, radius, b.r, b.g, b.b, b.a);
    if (m_penColor != m_brushColor) CircleOutlines(x, row, radius, antialias, false);
  }
  SDL_RenderFlush(r);
  return 1;
}

int CCanvas::Blit(int x, int y, int width, int height, const CCanvas& source, int sourceX, int sourceRow,
                  uint32_t rop) {
  if (!m_surface || !source.m_surface) return 0;
  // For this rop value y already is the top row; for others it is the lowest caller's y, so m_maxY
  // 99, y 10 and height 20 give row 70. The source position is in rows either way.
  const int row = rop == 0xCC0021 ? y : m_maxY - y - height + 1;
  SDL_Rect from{sourceX, sourceRow, width, height}, to{x, row, width, height};
  SDL_UpperBlit(source.m_surface, &from, m_surface, &to);
  return 1;
}

int CCanvas::StretchBlit(int x, int y, int width, int height, const CCanvas& source, int sourceX, int sourceRow,
                         int sourceWidth, int sourceHeight, uint32_t rop) {
  if (!m_surface || !source.m_surface) return 0;
  const int row = rop == 0xCC0021 ? y : m_maxY - y - height + 1;
  SDL_Rect from{sourceX, sourceRow, sourceWidth, sourceHeight}, to{x, row, width, height};
  return SDL_UpperBlitScaled(source.m_surface, &from, m_surface, &to) == 0 ? 1 : 0;
}
