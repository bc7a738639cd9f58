#pragma once
// Reading a canvas back in picture coordinates.
#include <SDL2/SDL.h>

#include <cstring>

#include "render/canvas/Canvas.h"

namespace mvtest {

inline plat::COLORREF PixelAt(const CCanvas& canvas, int x, int y) {
  SDL_Surface* s = canvas.GetSurface();
  const int row = s->h - 1 - y;
  const uint8_t* p = static_cast<const uint8_t*>(s->pixels) + row * s->pitch + x * s->format->BytesPerPixel;
  const uint32_t v = s->format->BytesPerPixel == 2 ? *reinterpret_cast<const uint16_t*>(p)
                                                    : *reinterpret_cast<const uint32_t*>(p);
  uint8_t r, g, b;
  SDL_GetRGB(v, s->format, &r, &g, &b);
  return plat::RGB(r, g, b);
}

inline bool SamePixels(const CCanvas& a, const CCanvas& b) {
  SDL_Surface *s = a.GetSurface(), *t = b.GetSurface();
  if (s->w != t->w || s->h != t->h || s->pitch != t->pitch) return false;
  return std::memcmp(s->pixels, t->pixels, static_cast<size_t>(s->pitch) * s->h) == 0;
}

constexpr plat::COLORREF kWhite = 0xFFFFFF;
constexpr plat::COLORREF kBlack = 0;

}  // namespace mvtest
