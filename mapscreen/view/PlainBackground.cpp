/*
 * Fills the requested rectangle with the page's no-terrain colour and returns 0, ignoring the
 * projection and both flags.
 */
#include "mapscreen/view/PlainBackground.h"

#include "config/mappage/MapPage.h"
#include "render/canvas/DibCanvas.h"

int CPlainBackground::GetBackground(CDibCanvas& canvas, const CRotatedProjection&, const plat::RECT& rect,
                                    const CMapPage& page, bool, bool) {
  canvas.FillRect(rect, page.noTerrainBackgroundColor);
  return 0;
}
