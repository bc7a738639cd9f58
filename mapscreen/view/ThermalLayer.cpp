#include "mapscreen/view/ThermalLayer.h"

#include <algorithm>

#include "core/style/ScreenScale.h"
#include "flight/stats/ThermalList.h"
#include "polar/GliderPolar.h"
#include "render/canvas/Canvas.h"
#include "render/projection/Projection.h"

namespace {
constexpr int32_t kShown = 10;
constexpr double kThermalLayerUnset = -16384.0;

bool Drawable(const ThermalRecord& t, const double box[4]) {
  return t.startAltitude != kThermalLayerUnset && t.endAltitude != kThermalLayerUnset && t.startTime != kThermalLayerUnset && t.endTime > t.startTime &&
         t.longitude > box[0] && t.longitude < box[2] && t.latitude < box[1] && t.latitude > box[3];
}
}  // namespace

int DrawThermalLayer(CCanvas& canvas, const CProjection& projection, const double viewBox[4],
                     const CThermalList& thermals, const CGliderPolar& polar, std::vector<plat::RECT>* marks) {
  const int radius = std::max(4, static_cast<int>(ScaleMin(5)));
  const uint32_t pen = canvas.GetPenColor(), brush = canvas.GetBrushColor();
  const int width = static_cast<int>(canvas.GetPenWidth());
  int drawn = 0;
  for (int32_t i = 0; i < std::min(kShown, thermals.GetCount()); ++i) {
    ThermalRecord t;
    if (!thermals.GetAt(i, t) || !Drawable(t, viewBox)) continue;
    int32_t x = 0, y = 0;
    projection.WorldToScreen(t.longitude, t.latitude, &x, &y);
    canvas.SetBrushColor(polar.GetClimbColour(t.climb));
    canvas.SetPenColor(0x000000);
    canvas.SetPenWidth(1);
    canvas.Ellipse(x - radius, y - radius, x + radius, y + radius, true);
    if (marks) marks->push_back({x - radius, y - radius, x + radius + 1, y + radius + 1});
    ++drawn;
  }
  canvas.SetPenColor(pen);
  canvas.SetBrushColor(brush);
  canvas.SetPenWidth(width);
  return drawn;
}
