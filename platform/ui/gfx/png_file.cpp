/*
 * Saves a surface as an RGB PNG and loads a PNG into a new surface through libpng's simplified
 * API, with SDL converting the pixels on the way out.
 */
#include "platform/ui/gfx/png_file.h"

#include <SDL2/SDL.h>
#include <png.h>

#include <cstring>

namespace plat {

int SavePng(CSurface& surface, const std::string& path) {
  SDL_Surface* rgb = SDL_ConvertSurfaceFormat(surface.Sdl(), SDL_PIXELFORMAT_RGB24, 0);
  if (!rgb) return -1;
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(rgb->w);
  image.height = static_cast<png_uint_32>(rgb->h);
  image.format = PNG_FORMAT_RGB;
  // The stride is counted in components, which for 8-bit RGB equals bytes, so SDL's pitch fits as
  // it is.
  const int ok = png_image_write_to_file(&image, path.c_str(), 0, rgb->pixels, rgb->pitch, nullptr);
  SDL_FreeSurface(rgb);
  return ok ? 0 : -1;
}

std::unique_ptr<CSurface> LoadPng(const std::string& path) {
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return nullptr;
  image.format = PNG_FORMAT_BGRA;
  auto surface = CSurface::Create(static_cast<int>(image.width), static_cast<int>(image.height));
  if (!surface) {
    // After a successful begin, libpng holds read state that has to be released when the finish
    // call is not reached.
    png_image_free(&image);
    return nullptr;
  }
  png_color black{0, 0, 0};
  if (!png_image_finish_read(&image, &black, surface->Bits(), surface->Pitch(), nullptr)) {
    png_image_free(&image);
    return nullptr;
  }
  return surface;
}

}  // namespace plat
