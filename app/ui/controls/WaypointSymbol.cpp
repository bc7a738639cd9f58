/*
 * Keeps one table of symbol strips for the whole program and picks a strip's frame for a
 * direction, its frames being spread over half a turn.
 */
#include "app/ui/controls/WaypointSymbol.h"

#include <array>
#include <numbers>

#include "core/text/NumberText.h"

namespace {

std::array<WaypointSymbolStrip, kWaypointSymbols>& Strips() {
  static std::array<WaypointSymbolStrip, kWaypointSymbols> strips;
  return strips;
}

}  // namespace

void SetWaypointSymbolStrip(int symbol, const WaypointSymbolStrip& strip) {
  if (symbol >= 0 && symbol < kWaypointSymbols) Strips()[static_cast<size_t>(symbol)] = strip;
}

void GetWaypointSymbol(const void*& strip, int32_t& frame, int32_t& frameSize, int symbol, double direction) {
  strip = nullptr;
  frame = 0;
  frameSize = 0;
  if (symbol < 0 || symbol >= kWaypointSymbols) return;
  const WaypointSymbolStrip& s = Strips()[static_cast<size_t>(symbol)];
  strip = s.strip;
  const int32_t n = s.height > 0 ? s.width / s.height : 0;
  frameSize = s.height;
  if (n <= 1) return;
  // With 8 frames, pi/2 gives 4 + 16 = 20, frame 4, and -pi/4 gives -2 + 16 = 14, frame 6.
  // Directions well below -2 pi leave a negative remainder and get frame 0.
  const auto turned = static_cast<int64_t>(RoundHalfAway(n * direction / std::numbers::pi)) + 2 * n;
  const int64_t index = turned % n;
  frame = index >= 0 && index < n ? static_cast<int32_t>(index) : 0;
}
