/*
 * Implements the pixel surface as an owner of one SDL surface, created with its own memory or laid
 * over the caller's. Colours come in and go out as COLORREF and are converted through the SDL
 * pixel format, so the same calls serve 32, 24, 16 and 8-bit pixels. Bounds are handled inside:
 * reads test the coordinates, writes rely on SDL's clipping. A software renderer over the same
 * pixels is made only when asked for.
 */
#include "platform/ui/gfx/surface.h"

#include <SDL2/SDL.h>

#include "platform/ui/gfx/gdi_types.h"

namespace plat {
namespace {

uint32_t SdlFormat(PixelFormat format) {
  switch (format) {
    case PixelFormat::kRgb565: return SDL_PIXELFORMAT_RGB565;
    case PixelFormat::kBgr24: return SDL_PIXELFORMAT_BGR24;
    case PixelFormat::kIndex8: return SDL_PIXELFORMAT_INDEX8;
    case PixelFormat::kXrgb8888: break;
  }
  // SDL's RGB888 is four bytes per pixel with the top byte unused; the packed three-byte format is
  // BGR24.
  return SDL_PIXELFORMAT_RGB888;
}

}  // namespace

std::unique_ptr<CSurface> CSurface::Create(int width, int height, PixelFormat format) {
  if (width <= 0 || height <= 0) return nullptr;
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, width, height, 0, SdlFormat(format));
  if (!s) return nullptr;
  return std::unique_ptr<CSurface>(new CSurface(s, format));
}

std::unique_ptr<CSurface> CSurface::Wrap(void* bits, int width, int height, int pitch, PixelFormat format) {
  if (!bits || width <= 0 || height <= 0 || pitch <= 0) return nullptr;
  // SDL does not copy these pixels, and freeing the surface leaves them to the caller.
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(bits, width, height, 0, pitch, SdlFormat(format));
  if (!s) return nullptr;
  return std::unique_ptr<CSurface>(new CSurface(s, format));
}

CSurface::~CSurface() {
  // The renderer draws into the surface, so it has to go first.
  if (m_renderer) SDL_DestroyRenderer(m_renderer);
  SDL_FreeSurface(m_surface);
}

int CSurface::Width() const { return m_surface->w; }
int CSurface::Height() const { return m_surface->h; }
int CSurface::Pitch() const { return m_surface->pitch; }
int CSurface::BitsPerPixel() const { return m_surface->format->BitsPerPixel; }
void* CSurface::Bits() { return m_surface->pixels; }

SDL_Renderer* CSurface::Renderer() {
  // A failed creation leaves null, so the next call tries again.
  if (!m_renderer) m_renderer = SDL_CreateSoftwareRenderer(m_surface);
  return m_renderer;
}

uint32_t CSurface::MapColor(COLORREF color) const {
  return SDL_MapRGB(m_surface->format, GetRValue(color), GetGValue(color), GetBValue(color));
}

COLORREF CSurface::GetPixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= m_surface->w || y >= m_surface->h) return CLR_INVALID;
  // Rows are stepped by pitch, not width times pixel size, because rows may be padded.
  const auto* row = static_cast<const uint8_t*>(m_surface->pixels) + y * m_surface->pitch;
  const int bpp = m_surface->format->BytesPerPixel;
  const uint8_t* p = row + x * bpp;
  uint32_t value = 0;
  switch (bpp) {
    case 1: value = *p; break;
    case 2: value = *reinterpret_cast<const uint16_t*>(p); break;
    case 3: value = p[0] | (p[1] << 8) | (p[2] << 16); break;
    default: value = *reinterpret_cast<const uint32_t*>(p); break;
  }
  uint8_t r = 0, g = 0, b = 0;
  // Undoes the format's packing: 5 and 6-bit channels are widened to 8 bits, and an 8-bit value is
  // looked up in the palette.
  SDL_GetRGB(value, m_surface->format, &r, &g, &b);
  return RGB(r, g, b);
}

void CSurface::SetPixel(int x, int y, COLORREF color) {
  // A one-pixel fill; SDL clips it away when the point lies outside.
  Fill(RECT{x, y, x + 1, y + 1}, color);
}

void CSurface::Fill(const RECT& rect, COLORREF color) {
  if (rect.right <= rect.left || rect.bottom <= rect.top) return;
  SDL_Rect r{rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top};
  SDL_FillRect(m_surface, &r, MapColor(color));
}

void CSurface::SetPalette(const COLORREF* colors, int count) {
  SDL_Palette* palette = m_surface->format->palette;
  if (!palette || !colors || count <= 0) return;
  // An 8-bit surface has 256 palette entries, so this also keeps the loop within the local array.
  if (count > palette->ncolors) count = palette->ncolors;
  SDL_Color entries[256];
  for (int i = 0; i < count; ++i)
    entries[i] = SDL_Color{GetRValue(colors[i]), GetGValue(colors[i]), GetBValue(colors[i]), 255};
  SDL_SetPaletteColors(palette, entries, 0, count);
}

}  // namespace plat
