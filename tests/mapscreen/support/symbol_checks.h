#pragma once
// Reading the symbols back from their pictures: where the vario's scale and
// the wind arrow lie, and how much ink lies on each side.
#include "mapscreen/items/ItemText.h"
#include "mapscreen/symbols/VarioSym.h"
#include "tests/mapscreen/support/symbol_fixture.h"

namespace mvtest {

inline bool IsBlack(plat::COLORREF c) { return NearColour(c, kBlack); }

// The vario's zero line and axis as its drawing finds them (legend on).
struct VarioAxes {
  int zero;
  int axis;
  int dir;  // +1: the scale opens to the right
};
inline VarioAxes FindVarioAxes(const CVarioSym& vario, const CMapPage& page) {
  const plat::SIZE m = mapitems::MeasureText(nullptr, page.fonts[kFontSymbols], L"m");
  const int unitHeight = mapitems::MeasureText(nullptr, page.fonts[kFontSymbols], VarioUnitText().c_str()).cy;
  const int top = vario.rect.top + 3 * unitHeight / 2;
  const int zero = (top + top + 2 * vario.ValueToScale(5).offset) / 2;
  const int room = (vario.GetLegend() ? 3 * m.cx : 0) / 2;
  if (vario.IsLeftHalf()) return {zero, vario.rect.left + room + 2, 1};
  return {zero, vario.rect.right - room - 2, -1};
}

// The share of the climb bar's rows between two values (m/s) that are black
// at the bar's column: near 1 under the bar, low where only ticks cross.
inline double VarioBarCover(const CCanvas& c, const CVarioSym& vario, const CMapPage& page, double from, double to) {
  const VarioAxes a = FindVarioAxes(vario, page);
  const int y1 = a.zero - vario.ValueToScale(to).offset, y2 = a.zero - vario.ValueToScale(from).offset;
  const int x = a.axis + 2 * a.dir;
  const int top = std::min(y1, y2) + 1, bottom = std::max(y1, y2);
  if (bottom <= top) return 0;
  return static_cast<double>(CountPixels(c, {x, top, x + 1, bottom}, IsBlack)) / (bottom - top);
}

// Black pixels of an arrow in the four outer halves of its radius.
struct Spread {
  int east, west, north, south;
  // The side the arrow points to: the one with the most ink against its opposite.
  char Points() const {
    const int ew = east - west, ns = north - south;
    if (std::abs(ew) >= std::abs(ns)) return ew > 0 ? 'E' : 'W';
    return ns > 0 ? 'N' : 'S';
  }
};
inline Spread ArrowSpread(const CCanvas& c, const plat::POINT& centre, int radius) {
  const int x = centre.x, y = centre.y, r = radius, w = std::max(3, r / 4);
  return {CountPixels(c, {x + r / 2, y - w, x + r + 1, y + w + 1}, IsBlack),
          CountPixels(c, {x - r, y - w, x - r / 2, y + w + 1}, IsBlack),
          CountPixels(c, {x - w, y - r, x + w + 1, y - r / 2}, IsBlack),
          CountPixels(c, {x - w, y + r / 2, x + w + 1, y + r + 1}, IsBlack)};
}

}  // namespace mvtest
