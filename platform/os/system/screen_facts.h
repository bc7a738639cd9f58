#pragma once
// The screen as the program shows it, for the driver libraries' log. A library
// has no screen of its own: the program exports one function that hands over
// a copy of what it last published.
#include <cstdint>

namespace plat {

struct ScreenFacts {
  int32_t screenX = 0, screenY = 0;
  int32_t logPixelsX = 0, logPixelsY = 0;
  int32_t bitsPerPixel = 0, planes = 0, fonts = 0;
  int32_t rasterCaps = 0, curveCaps = 0, lineCaps = 0, polygonCaps = 0, textCaps = 0, clipCaps = 0;
  int32_t debugVersion = 0, mousePresent = 0;
};

// The name the programs export (drivers/host makes it visible to the libraries).
inline constexpr const char* kScreenFactsExport = "MvScreenFacts";
using ScreenFactsExport = void (*)(ScreenFacts* out);

// The loading program's facts; false, facts all zero, when it exports none
// (a test host) or has published none yet.
bool ReadProgramScreenFacts(ScreenFacts& out);

}  // namespace plat
