// The two-pass clipper: cuts polylines and polygons to a band two pen widths
// around the clip rectangle, first across x, then across y, and leaves the
// vertices in the canvas's scratch arrays.
#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>

#include "render/canvas/Canvas.h"

namespace {

struct Vertex {
  int32_t a, b;  // a: the axis being clipped, b: the other one
  uint32_t value;
};

// Differences of two int32 values need 33 bits: the projection clamps far
// points to the int32 limits, and both ends may be far.
int64_t Diff(int32_t a, int32_t b) { return int64_t(a) - b; }

// Crossing of the first pass in single precision, rounded half away from zero.
int32_t CrossFloat(const Vertex& from, const Vertex& to, int32_t bound) {
  const float t = static_cast<float>(Diff(bound, from.a)) / static_cast<float>(Diff(to.a, from.a));
  const long b = std::lround(static_cast<float>(from.b) + t * static_cast<float>(Diff(to.b, from.b)));
  return static_cast<int32_t>(std::clamp<long>(b, INT32_MIN, INT32_MAX));  // float rounds INT32_MAX up
}

// Crossing of the second pass in integers truncated toward zero. The product
// stays within 64 bits: the first pass has cut the other axis to its band.
int32_t CrossInt(const Vertex& from, const Vertex& to, int32_t bound) {
  return static_cast<int32_t>(from.b + Diff(to.b, from.b) * Diff(bound, from.a) / Diff(to.a, from.a));
}

// One pass over n input vertices against [lo, hi]; emit(a, b, value) takes each
// output vertex. At most two vertices per edge come out.
template <class In, class Cross, class Emit>
void ClipPass(In in, int n, bool closed, int32_t lo, int32_t hi, Cross cross, Emit emit) {
  const int edges = closed ? n : n - 1;
  bool endedInside = false;
  for (int e = 0; e < edges; ++e) {
    const Vertex p = in(e), c = in((e + 1) % n);
    endedInside = false;
    if (c.a < p.a) {
      if (p.a < lo || c.a > hi) continue;
      if (p.a > hi)
        emit(hi, cross(p, c, hi), p.value);
      else
        emit(p.a, p.b, p.value);
      if (c.a < lo)
        emit(lo, cross(c, p, lo), c.value);
      else
        endedInside = true;
    } else {
      if (c.a < lo || p.a > hi) continue;
      if (p.a < lo)
        emit(lo, cross(p, c, lo), p.value);
      else
        emit(p.a, p.b, p.value);
      if (c.a > hi)
        emit(hi, cross(c, p, hi), c.value);
      else
        endedInside = true;
    }
  }
  if (!closed && endedInside) {
    const Vertex last = in(n - 1);
    emit(last.a, last.b, last.value);
  }
}

int16_t To16(int32_t v) { return static_cast<int16_t>(std::clamp<int32_t>(v, INT16_MIN, INT16_MAX)); }

}  // namespace

bool CCanvas::GrowScratch(int count) {
  // Each pass can double the vertices: the first pass gets 2 x count, the
  // second (whose output is the scratch) 4 x count.
  const size_t first = size_t(2) * count, second = size_t(4) * count;
  if (m_capacity >= static_cast<int32_t>(second) && m_fx.size() >= first) return true;
  m_fx.assign(first, 0);
  m_fy.assign(first, 0);
  m_fv.assign(first, 0);
  m_sx.assign(second, 0);
  m_sy.assign(second, 0);
  m_sv.assign(second, 0);
  m_capacity = static_cast<int32_t>(second);
  return true;
}

int CCanvas::ClipPolyline(const plat::POINT* points, const uint32_t* values, int count, bool closed,
                          const plat::RECT* clip) {
  if (!m_surface || !points || count < 2 || count > (INT32_MAX / 4)) return 0;
  if (!GrowScratch(count)) return 0;
  const int32_t m = 2 * static_cast<int32_t>(m_penWidth);
  int32_t left, top, right, bottom;
  if (clip) {
    left = clip->left - m;
    right = clip->right + m;
    top = clip->top - m;
    bottom = clip->bottom + m;
  } else {
    const SDL_Rect& r = m_surface->clip_rect;
    left = r.x - m;
    right = r.x + r.w + m;
    top = r.y - m;
    bottom = r.y + r.h + m;
  }
  int first = 0;
  ClipPass([&](int i) { return Vertex{points[i].x, points[i].y, values ? values[i] : 0u}; }, count, closed, left, right,
           CrossFloat, [&](int32_t x, int32_t y, uint32_t v) {
             m_fx[first] = x;
             m_fy[first] = y;
             m_fv[first] = v;
             ++first;
           });
  if (first < 2) return first;
  int out = 0;
  ClipPass([&](int i) { return Vertex{m_fy[i], m_fx[i], m_fv[i]}; }, first, closed, top, bottom, CrossInt,
           [&](int32_t y, int32_t x, uint32_t v) {
             m_sx[out] = To16(x);
             m_sy[out] = To16(y);
             m_sv[out] = v;
             ++out;
           });
  return out;
}

void CCanvas::FlipRows(int count) {
  count = std::min(count, m_capacity);
  for (int i = 0; i < count; ++i) m_sy[i] = static_cast<int16_t>(m_maxY - m_sy[i]);
}

void CCanvas::Midpoint(int index, plat::POINT* out) const {
  if (index < 0 || index + 1 >= m_capacity) return;
  out->x = (m_sx[index] + m_sx[index + 1]) / 2;
  out->y = (m_sy[index] + m_sy[index + 1]) / 2;
}

void CCanvas::LoadFlipped(const plat::POINT* points, int count) {
  if (count <= 0 || !points) return;
  if (m_capacity < count) GrowScratch((count + 3) / 4);
  for (int i = 0; i < count; ++i) {
    m_sx[i] = To16(points[i].x);
    m_sy[i] = To16(m_maxY - points[i].y);
  }
}

void CCanvas::EnsureScratch(int16_t** x, int16_t** y, int count) {
  if (m_capacity < count) GrowScratch((count + 3) / 4);
  *x = m_sx.data();
  *y = m_sy.data();
}

int CCanvas::IsQuadOffSurface(int count) const {
  if (count != 4 || m_capacity < 4 || !m_surface) return 0;
  const int w = static_cast<int>(m_penWidth);
  for (int i = 0; i < 4; ++i) {
    const bool xIn = m_sx[i] > -w && m_sx[i] < m_surface->w + w;
    const bool yIn = m_sy[i] > -w && m_sy[i] < m_surface->h + w;
    if (xIn || yIn) return 0;
  }
  return 1;
}
