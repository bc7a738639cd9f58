#include "render/canvas/ColorFunctions.h"

#include <algorithm>
#include <cmath>

namespace {

uint32_t Channel(uint32_t color, int shift) { return (color >> shift) & 0xFF; }

}  // namespace

uint32_t InvertColor(uint32_t color) { return (color & 0xFF000000u) | (~color & 0x00FFFFFFu); }

uint32_t ScaleTransparency(uint32_t color, double factor) {
  const double t = std::trunc(Channel(color, 24) * factor);
  const uint32_t tt = t >= 255 ? 255u : t <= 0 ? 0u : static_cast<uint32_t>(t);
  return (color & 0x00FFFFFFu) | (tt << 24);
}

uint32_t DarkenColor(uint32_t color, int amount) {
  uint32_t result = color & 0xFF000000u;
  for (int shift = 0; shift < 24; shift += 8) {
    const int c = std::clamp(static_cast<int>(Channel(color, shift)) - amount, 0, 255);
    result |= static_cast<uint32_t>(c) << shift;
  }
  return result;
}

uint32_t BlendColors(uint32_t first, uint32_t second, uint32_t percent) {
  const uint32_t p = percent & 0xFF;
  uint32_t result = 0;
  for (int shift = 0; shift < 24; shift += 8) {
    const uint32_t c = (Channel(first, shift) * p + Channel(second, shift) * (100 - std::min(p, 100u))) / 100;
    result |= std::min(c, 255u) << shift;
  }
  return result;
}
