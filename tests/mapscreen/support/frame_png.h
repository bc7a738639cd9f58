#pragma once
// A canvas written as a PNG picture, to look at the frames a test drew.
#include <string>

#include "platform/ui/gfx/png_file.h"
#include "render/canvas/Canvas.h"
#include "tests/render/support/canvas_pixels.h"

namespace mvtest {

inline bool SaveCanvasPng(const CCanvas& canvas, int width, int height, const std::string& path) {
  std::unique_ptr<plat::CSurface> surface = plat::CSurface::Create(width, height);
  if (!surface) return false;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) surface->SetPixel(x, y, PixelAt(canvas, x, y));
  return plat::SavePng(*surface, path) == 0;
}

}  // namespace mvtest
