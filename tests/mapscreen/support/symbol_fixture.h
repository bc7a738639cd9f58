#pragma once
// Map symbols on a page of their own settings, drawn on a canvas of the
// screen's size; the screen scale set for a test and put back after it.
#include <functional>
#include <string>

#include "core/style/ScreenScale.h"
#include "render/canvas/Canvas.h"
#include "tests/mapscreen/support/frame_png.h"
#include "tests/mapscreen/support/screen_fixture.h"

namespace mvtest {

// The screen measured as width x height for the guard's life.
class ScreenScaleGuard {
 public:
  ScreenScaleGuard(int width, int height) { SetScreenMeasurement(GetVerticalDpi(), width, height); }
  ~ScreenScaleGuard() { SetScreenMeasurement(GetVerticalDpi(), 240, 320); }
  ScreenScaleGuard(const ScreenScaleGuard&) = delete;
  ScreenScaleGuard& operator=(const ScreenScaleGuard&) = delete;
};

// Pixels of the rectangle for which the test holds.
inline int CountPixels(const CCanvas& canvas, const plat::RECT& r, const std::function<bool(plat::COLORREF)>& test) {
  int n = 0;
  for (int y = std::max<int>(r.top, 0); y < std::min<int>(r.bottom, canvas.GetHeight()); ++y)
    for (int x = std::max<int>(r.left, 0); x < std::min<int>(r.right, canvas.GetWidth()); ++x)
      if (test(PixelAt(canvas, x, y))) ++n;
  return n;
}

inline int CountColour(const CCanvas& canvas, const plat::RECT& r, plat::COLORREF colour) {
  return CountPixels(canvas, r, [colour](plat::COLORREF c) { return NearColour(c, colour); });
}

// Neither the background nor white: something drawn in colour or black.
inline bool Inked(plat::COLORREF c, plat::COLORREF background) {
  return !NearColour(c, background) && !NearColour(c, kWhite);
}

class SymbolsTest : public ScreenItemsTest {
 protected:
  static constexpr plat::COLORREF kGround = 0x60A060;  // a green map under the symbols
  // A fresh canvas of the map's colour.
  CCanvas& Fresh(int width, int height) {
    canvas.Create(width, height);
    canvas.FillRect({0, 0, width, height}, kGround);
    return canvas;
  }
  CCanvas canvas;
};

}  // namespace mvtest
