#pragma once
// A background of the page's plain colour, for a view without the "Map"
// thread's terrain: the vector layers are drawn over it as over a rendered one.
#include "mapscreen/view/MapBackground.h"

class CPlainBackground : public IMapBackground {
 public:
  int GetBackground(CDibCanvas& canvas, const CRotatedProjection& projection, const plat::RECT& rect,
                    const CMapPage& page, bool keepRequest, bool allowCoarser) override;
  int GetRenderState() const override { return 0; }
};
