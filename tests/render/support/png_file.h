/*
 * Saves an image through libpng, converting each 16-bit line to three bytes per pixel. It returns
 * false for other depths, when the file cannot be opened, or when libpng reports an error.
 */
#pragma once
// Writes a 16-bit screen-format picture as a PNG file, for looking at what a
// test drew.
#include <png.h>

#include <cstdio>
#include <string>
#include <vector>

#include "render/picture/DibImage.h"

namespace mvtest {

inline bool WritePng(const CDibImage& image, const std::string& path) {
  if (image.GetBitsPerPixel() != 16) return false;
  FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  // libpng reports an error by jumping back to this point, where setjmp then returns non-zero and
  // the clean-up runs.
  if (!info || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, info ? &info : nullptr);
    std::fclose(file);
    return false;
  }
  png_init_io(png, file);
  const int w = image.GetWidth(), h = image.GetHeight();
  png_set_IHDR(png, info, w, h, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  std::vector<png_byte> row(static_cast<size_t>(w) * 3);
  for (int y = 0; y < h; ++y) {
    const auto* line = reinterpret_cast<const uint16_t*>(image.Line(y));
    for (int x = 0; x < w; ++x) {
      const uint16_t p = line[x];
      // The 5, 6 and 5 bits move to the top of their bytes and the low bits stay zero, so white
      // comes out as 248, 252, 248.
      row[x * 3] = static_cast<png_byte>((p >> 11) << 3);
      row[x * 3 + 1] = static_cast<png_byte>(((p >> 5) & 63) << 2);
      row[x * 3 + 2] = static_cast<png_byte>((p & 31) << 3);
    }
    png_write_row(png, row.data());
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  // Buffered data may reach the disk only now, so a failed close counts as a failed write.
  return std::fclose(file) == 0;
}

}  // namespace mvtest
