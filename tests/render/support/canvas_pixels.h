/*
 * Lets tests look at a canvas as the picture it shows, although its surface stores the bottom row
 * first. PixelAt turns the row round and converts the stored value to a colour, and WriteCanvasPng
 * builds an upright picture from it.
 */
#pragma once
// Reading a canvas back in picture coordinates.
#include <SDL2/SDL.h>

#include <cstring>
#include <string>

#include "platform/ui/gfx/png_file.h"
#include "render/canvas/Canvas.h"
#include "tests/support/test_paths.h"

namespace mvtest {

inline plat::COLORREF PixelAt(const CCanvas& canvas, int x, int y) {
  SDL_Surface* s = canvas.GetSurface();
  const int row = s->h - 1 - y;
  const uint8_t* p = static_cast<const uint8_t*>(s->pixels) + row * s->pitch + x * s->format->BytesPerPixel;
  // Two-byte formats are read as 16 bits and anything else as 32, so a three-byte surface does not
  // fit here.
  const uint32_t v = s->format->BytesPerPixel == 2 ? *reinterpret_cast<const uint16_t*>(p)
                                                    : *reinterpret_cast<const uint32_t*>(p);
  uint8_t r, g, b;
  SDL_GetRGB(v, s->format, &r, &g, &b);
  return plat::RGB(r, g, b);
}

inline bool SamePixels(const CCanvas& a, const CCanvas& b) {
  SDL_Surface *s = a.GetSurface(), *t = b.GetSurface();
  // The pitch has to match because the comparison below runs over whole rows, including any
  // padding after the last pixel.
  if (s->w != t->w || s->h != t->h || s->pitch != t->pitch) return false;
  return std::memcmp(s->pixels, t->pixels, static_cast<size_t>(s->pitch) * s->h) == 0;
}

// The canvas, upright, as a PNG in the build folder; its path, empty when it cannot be written.
inline std::string WriteCanvasPng(const CCanvas& canvas, const std::string& name) {
  SDL_Surface* s = canvas.GetSurface();
  auto picture = plat::CSurface::Create(s->w, s->h);
  for (int py = 0; py < s->h; ++py)
    for (int px = 0; px < s->w; ++px) picture->SetPixel(px, py, PixelAt(canvas, px, py));
  const std::string path = BinaryDir() + "/" + name;
  return plat::SavePng(*picture, path) == 0 ? path : std::string();
}

constexpr plat::COLORREF kWhite = 0xFFFFFF;
constexpr plat::COLORREF kBlack = 0;

}  // namespace mvtest
