#include "render/picture/ScreenFormat.h"

#include <SDL2/SDL.h>

#include "platform/ui/gfx/gdi.h"

namespace {

ScreenFormat Probe() {
  ScreenFormat format;
  plat::HBITMAP probe = plat::CreateCompatibleBitmap(nullptr, 1, 1);
  plat::BITMAP bm{};
  if (probe && plat::GetObject(probe, sizeof bm, &bm) && bm.bmBitsPixel > 0 && bm.bmBitsPixel < 16)
    format.bitsPerPixel = bm.bmBitsPixel;  // palette screens keep their depth
  if (probe) plat::DeleteObject(probe);
  if (format.bitsPerPixel < 16) format.red = format.green = format.blue = 0;
  return format;
}

// SDL shares one format object among all surfaces of a pixel code, frees it
// with the last of them, and the next surface makes it anew in whichever thread
// comes first; its fields are then written by one thread and read by others
// with only SDL's own lock between them. The screen's format is therefore made
// once, with the probe, and kept for the life of the program: every canvas
// surface gets this one object, made before any thread draws.
SDL_PixelFormat* KeepScreenPixelFormat(const ScreenFormat& f) {
  const uint32_t code = SDL_MasksToPixelFormatEnum(f.bitsPerPixel, f.red, f.green, f.blue, 0);
  // Palette formats are not shared: each surface has its own.
  if (code == SDL_PIXELFORMAT_UNKNOWN || SDL_ISPIXELFORMAT_INDEXED(code)) return nullptr;
  return SDL_AllocFormat(code);
}

}  // namespace

const ScreenFormat& GetScreenFormatRecord() {
  static const ScreenFormat format = Probe();
  static const SDL_PixelFormat* const kept = KeepScreenPixelFormat(format);
  (void)kept;
  return format;
}

int GetScreenBitsPerPixel() { return GetScreenFormatRecord().bitsPerPixel; }

void GetScreenFormat(int* bitsPerPixel, uint32_t* red, uint32_t* green, uint32_t* blue, uint32_t* alpha) {
  const ScreenFormat& f = GetScreenFormatRecord();
  if (bitsPerPixel) *bitsPerPixel = f.bitsPerPixel;
  if (red) *red = f.red;
  if (green) *green = f.green;
  if (blue) *blue = f.blue;
  if (alpha) *alpha = 0;
}

SDL_Surface* CreateScreenSurface(int width, int height) {
  if (width <= 0 || height <= 0) return nullptr;
  const ScreenFormat& f = GetScreenFormatRecord();
  return SDL_CreateRGBSurface(0, width, height, f.bitsPerPixel, f.red, f.green, f.blue, 0);
}

SDL_Surface* CreateScreenSurfaceFrom(int width, int height, void* pixels, uint32_t length) {
  if (width <= 0 || height <= 0 || !pixels) return nullptr;
  const ScreenFormat& f = GetScreenFormatRecord();
  const int pitch = ((width * f.bitsPerPixel + 31) / 32) * 4;
  if (static_cast<uint64_t>(pitch) * height > length) return nullptr;
  return SDL_CreateRGBSurfaceFrom(pixels, width, height, f.bitsPerPixel, pitch, f.red, f.green, f.blue, 0);
}

bool IsScreenFormat(const SDL_Surface* surface, uint32_t* formatCode) {
  if (!surface) return false;
  const ScreenFormat& f = GetScreenFormatRecord();
  const uint32_t screen = SDL_MasksToPixelFormatEnum(f.bitsPerPixel, f.red, f.green, f.blue, 0);
  if (formatCode) *formatCode = surface->format->format;
  return screen == SDL_PIXELFORMAT_UNKNOWN || screen == surface->format->format;
}

uint16_t PackRgb565(int red, int green, int blue) {
  return static_cast<uint16_t>(((red >> 3) << 11) | ((green & 0xFC) << 3) | (blue >> 3));
}

uint16_t UnpackRgb565(uint16_t pixel, uint8_t* red, uint8_t* green, uint8_t* blue) {
  *red = static_cast<uint8_t>((pixel >> 8) & 0xF8);
  *green = static_cast<uint8_t>((pixel >> 3) & 0xFC);
  *blue = static_cast<uint8_t>((pixel << 3) & 0xFF);
  return pixel;
}
