// Scan-line polygon fill over the scratch vertices (surface rows): solid,
// translucent or from the brush pattern. Crossings are 16.16 fixed point kept
// in the canvas's own buffer.
#include <SDL2/SDL.h>

#include <algorithm>

#include "render/canvas/Canvas.h"

namespace {

// Fills the polygon held in the scratch arrays row by row. FillScratchPolygon collects where the
// edges cross each row, sorts the crossings and hands each pair to DrawSpan, which writes pattern,
// solid or blended pixels. The pixel helpers check no bounds: rows are limited by
// FillScratchPolygon and columns by DrawSpan, and both limits must hold before a pixel is touched.
uint32_t ReadPixel(const SDL_Surface* s, int x, int y) {
  const uint8_t* p = static_cast<const uint8_t*>(s->pixels) + y * s->pitch + x * s->format->BytesPerPixel;
  switch (s->format->BytesPerPixel) {
    case 1: return *p;
    case 2: return *reinterpret_cast<const uint16_t*>(p);
    case 3: return p[0] | (p[1] << 8) | (p[2] << 16);
    default: return *reinterpret_cast<const uint32_t*>(p);
  }
}

void WritePixel(SDL_Surface* s, int x, int y, uint32_t v) {
  uint8_t* p = static_cast<uint8_t*>(s->pixels) + y * s->pitch + x * s->format->BytesPerPixel;
  switch (s->format->BytesPerPixel) {
    case 1: *p = static_cast<uint8_t>(v); break;
    case 2: *reinterpret_cast<uint16_t*>(p) = static_cast<uint16_t>(v); break;
    case 3:
      p[0] = static_cast<uint8_t>(v);
      p[1] = static_cast<uint8_t>(v >> 8);
      p[2] = static_cast<uint8_t>(v >> 16);
      break;
    default: *reinterpret_cast<uint32_t*>(p) = v; break;
  }
}

}  // namespace

// Both ends are inclusive, and a span wholly beside the surface ends up reversed and is skipped. A
// pattern takes precedence over the brush colour.
void CCanvas::DrawSpan(int x0, int x1, int row) {
  SDL_Surface* s = m_surface;
  x0 = std::max(x0, 0);
  x1 = std::min(x1, s->w - 1);
  if (x0 > x1) return;
  if (m_pattern) {
    SDL_Surface* t = m_pattern;
    const bool same = t->format->format == s->format->format;
    // Tiling counts from the surface origin, not from the polygon, so the pattern runs on unbroken
    // across neighbouring shapes.
    const int ty = row % t->h;
    for (int x = x0; x <= x1; ++x) {
      uint32_t v = ReadPixel(t, x % t->w, ty);
      if (!same) {
        uint8_t r, g, b;
        SDL_GetRGB(v, t->format, &r, &g, &b);
        v = SDL_MapRGB(s->format, r, g, b);
      }
      WritePixel(s, x, row, v);
    }
    return;
  }
  const uint8_t r = static_cast<uint8_t>(m_brushColor >> 24), g = static_cast<uint8_t>(m_brushColor >> 16),
                b = static_cast<uint8_t>(m_brushColor >> 8), a = static_cast<uint8_t>(m_brushColor);
  if (a == 255) {
    SDL_Rect span{x0, row, x1 - x0 + 1, 1};
    SDL_FillRect(s, &span, SDL_MapRGB(s->format, r, g, b));
    return;
  }
  for (int x = x0; x <= x1; ++x) {
    uint8_t dr, dg, db;
    SDL_GetRGB(ReadPixel(s, x, row), s->format, &dr, &dg, &db);
    // Moves the old value towards the brush by a/255, truncating: 200 over 100 with alpha 128
    // gives 100 + 12800 / 255 = 150.
    auto mix = [a](int src, int dst) { return static_cast<uint8_t>(dst + ((src - dst) * a) / 255); };
    WritePixel(s, x, row, SDL_MapRGB(s->format, mix(r, dr), mix(g, dg), mix(b, db)));
  }
}

void CCanvas::FillScratchPolygon(int n) {
  const int16_t* vx = m_sx.data();
  const int16_t* vy = m_sy.data();
  int minY = vy[0], maxY = vy[0];
  for (int i = 1; i < n; ++i) {
    minY = std::min<int>(minY, vy[i]);
    maxY = std::max<int>(maxY, vy[i]);
  }
  // An edge adds at most one crossing per row, so n entries are enough.
  if (static_cast<int>(m_scan.size()) < n) m_scan.resize(n);
  const bool locked = SDL_MUSTLOCK(m_surface) && SDL_LockSurface(m_surface) == 0;
  const int from = std::max(minY, 0), to = std::min(maxY, m_surface->h - 1);
  for (int y = from; y <= to; ++y) {
    int count = 0;
    for (int i = 0; i < n; ++i) {
      const int prev = i ? i - 1 : n - 1;
      int x1 = vx[prev], y1 = vy[prev], x2 = vx[i], y2 = vy[i];
      if (y1 == y2) continue;
      if (y1 > y2) {
        std::swap(x1, x2);
        std::swap(y1, y2);
      }
      // Taking the upper end but not the lower counts a vertex shared by two edges once, which
      // keeps the crossings paired. On the polygon's last row the rule is reversed, or that row
      // would get no crossings.
      if ((y >= y1 && y < y2) || (y == maxY && y > y1 && y <= y2))
        m_scan[count++] =
            static_cast<int32_t>((int64_t(y - y1) << 16) / (y2 - y1) * (x2 - x1) + (int64_t(x1) << 16));
    }
    std::sort(m_scan.begin(), m_scan.begin() + count);
    for (int i = 0; i + 1 < count; i += 2) {
      // Rounds to whole pixels with halves going inward: 2.5 becomes 3 as a left end but 2 as a
      // right end, so spans meeting there share no pixel. Whole values stay as they are.
      int xa = m_scan[i] + 1, xb = m_scan[i + 1] - 1;
      xa = (xa >> 16) + ((xa & 32768) >> 15);
      xb = (xb >> 16) + ((xb & 32768) >> 15);
      DrawSpan(xa, xb, y);
    }
  }
  if (locked) SDL_UnlockSurface(m_surface);
}
