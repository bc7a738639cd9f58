#pragma once
// A rectangle of pixels that the drawing layer paints into: the screen, a
// window's back buffer, a memory bitmap or a DIB section over caller-visible bits.
#include <cstdint>
#include <memory>

#include "platform/os/types.h"

struct SDL_Surface;
struct SDL_Renderer;

namespace plat {

enum class PixelFormat { kXrgb8888, kRgb565, kBgr24, kIndex8 };

class CSurface {
 public:
  // Top-down rows; memory owned by the surface. Null on bad sizes.
  static std::unique_ptr<CSurface> Create(int width, int height, PixelFormat format = PixelFormat::kXrgb8888);
  // Over memory the caller keeps alive (DIB sections); pitch in bytes, top-down rows.
  static std::unique_ptr<CSurface> Wrap(void* bits, int width, int height, int pitch, PixelFormat format);
  ~CSurface();
  CSurface(const CSurface&) = delete;
  CSurface& operator=(const CSurface&) = delete;

  int Width() const;
  int Height() const;
  int Pitch() const;
  int BitsPerPixel() const;
  PixelFormat Format() const { return m_format; }
  void* Bits();

  // Colours as 0x00BBGGRR; reads and writes outside the surface are ignored
  // (a read gives CLR_INVALID).
  COLORREF GetPixel(int x, int y) const;
  void SetPixel(int x, int y, COLORREF color);
  void Fill(const RECT& rect, COLORREF color);
  // Palette of an 8-bit surface (count entries of 0x00BBGGRR).
  void SetPalette(const COLORREF* colors, int count);

  // The drawing layer's view of the surface; the renderer is created on first use.
  SDL_Surface* Sdl() const { return m_surface; }
  SDL_Renderer* Renderer();
  uint32_t MapColor(COLORREF color) const;

 private:
  CSurface(SDL_Surface* surface, PixelFormat format) : m_surface(surface), m_format(format) {}
  SDL_Surface* m_surface;
  SDL_Renderer* m_renderer = nullptr;
  PixelFormat m_format;
};

}  // namespace plat
