/*
 * Compares a drawn canvas with a stored reference picture. CompareGolden turns the canvas upright,
 * loads the PNG of the given name and counts the pixels that differ clearly; an empty string means
 * a match and other text says what went wrong. With the update variable set, it writes the
 * reference instead of comparing.
 */
#include "tests/render/support/golden.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <sstream>

#include "platform/ui/gfx/png_file.h"
#include "render/canvas/Canvas.h"
#include "tests/support/test_paths.h"

namespace mvtest {
namespace {

// The canvas as the picture it shows: surface rows turned back upright.
std::unique_ptr<plat::CSurface> Picture(const CCanvas& canvas) {
  SDL_Surface* s = canvas.GetSurface();
  auto out = plat::CSurface::Create(s->w, s->h);
  for (int row = 0; row < s->h; ++row)
    for (int x = 0; x < s->w; ++x) {
      const uint8_t* p = static_cast<const uint8_t*>(s->pixels) + row * s->pitch + x * s->format->BytesPerPixel;
      uint32_t v = s->format->BytesPerPixel == 2 ? *reinterpret_cast<const uint16_t*>(p)
                                                  : *reinterpret_cast<const uint32_t*>(p);
      uint8_t r, g, b;
      SDL_GetRGB(v, s->format, &r, &g, &b);
      out->SetPixel(x, s->h - 1 - row, plat::RGB(r, g, b));
    }
  return out;
}

}  // namespace

std::string CompareGolden(const CCanvas& canvas, const std::string& name) {
  const std::string path = FixturesDir() + "/render/" + name + ".png";
  auto actual = Picture(canvas);
  const char* update = std::getenv("MV_UPDATE_GOLDEN");
  // Only the first character is looked at. In this mode the result is empty, so the calling test
  // passes whatever was drawn.
  if (update && *update == '1') {
    plat::SavePng(*actual, path);
    return {};
  }
  auto expected = plat::LoadPng(path);
  if (!expected) return "missing reference " + path + " (MV_UPDATE_GOLDEN=1 writes it)";
  if (expected->Width() != actual->Width() || expected->Height() != actual->Height()) return "size differs";
  int differing = 0;
  for (int y = 0; y < actual->Height(); ++y)
    for (int x = 0; x < actual->Width(); ++x) {
      const plat::COLORREF a = actual->GetPixel(x, y), e = expected->GetPixel(x, y);
      // The largest difference in any one channel decides. A channel at 100 against 112 still
      // passes, against 113 the pixel counts as differing.
      const int d = std::max({std::abs(plat::GetRValue(a) - plat::GetRValue(e)),
                              std::abs(plat::GetGValue(a) - plat::GetGValue(e)),
                              std::abs(plat::GetBValue(a) - plat::GetBValue(e))});
      if (d > 12) ++differing;
    }
  // A few pixels may move with the library's rasterisation; shapes may not.
  const int allowed = actual->Width() * actual->Height() / 200;
  if (differing <= allowed) return {};
  std::ostringstream text;
  text << differing << " pixels differ from " << path << " (allowed " << allowed << ")";
  // The drawn picture goes to the build folder, to be held beside the reference.
  plat::SavePng(*actual, BinaryDir() + "/" + name + ".actual.png");
  return text.str();
}

}  // namespace mvtest
