#pragma once
// The scale bar: a round distance in the distance unit over a bracket of the
// matching length on the map.
#include "config/items/MapSym.h"

class CZoomSym : public CMapSym {
 public:
  static constexpr int32_t kId = 16;
  CZoomSym();
  void Draw(CCanvas* canvas, CMapPage* page, bool force) override;
  void Layout(CCanvas* canvas, CMapPage* page, int32_t width, int32_t height) override;
  bool NeedsLayout(uint32_t changes, CMapPage* page, int32_t pageIndex) override;

  int32_t barLength = -1;  // pixels; -1 no scale
  double value = -16384.0;  // distance units
};

// The scale of a screen width metres wide shown by a bar of at most a fifth of
// it: the value in display units (-16384 when none fits) and the bar length.
struct ZoomScale {
  double value;
  int32_t barLength;
};
ZoomScale ChooseZoomScale(double screenDist, int32_t width, double unitFactor);
