/*
 * Draws the aerobatic box by projecting its geographic points to the screen: the axis and outline
 * as lines in the style's pen, the nearest point as a filled square in its brush colour.
 */
#include "mapscreen/view/AcroBoxLayer.h"

#include "core/style/PenBrush.h"
#include "render/canvas/Canvas.h"
#include "render/projection/Projection.h"

namespace {
plat::POINT Project(const CProjection& projection, const SGeoPoint& p) {
  int32_t x = 0, y = 0;
  projection.WorldToScreen(p.longitude, p.latitude, &x, &y);
  return {x, y};
}
}  // namespace

bool DrawAcroBox(CCanvas& canvas, const CProjection& projection, const CAcroBox::SState& box, const CPenBrush& style,
                 int markerSize) {
  if (!box.built) return false;
  style.SelectPen(&canvas);
  const plat::POINT axis[2] = {Project(projection, box.axisA), Project(projection, box.axisB)};
  canvas.Polyline(axis, 2, false, true, false);
  plat::POINT outline[5];
  for (int i = 0; i < 5; ++i) outline[i] = Project(projection, box.outline[i]);
  canvas.Polyline(outline, 5, false, true, false);
  // A value of -16384 in either coordinate means there is no nearest point to mark.
  if (box.nearest.longitude != -16384.0 && box.nearest.latitude != -16384.0) {
    const plat::POINT n = Project(projection, box.nearest);
    // Adding markerSize back below keeps odd sizes whole: 5 spans n - 2 to n + 3.
    const int half = markerSize / 2;
    canvas.FillRect(plat::RECT{n.x - half, n.y - half, n.x - half + markerSize, n.y - half + markerSize},
                    style.GetBrushColor());
  }
  return true;
}
