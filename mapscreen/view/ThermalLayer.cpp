/*
 * Paints one disc per thermal record at its projected position, coloured by the polar from the
 * record's climb. The canvas's pen and brush are borrowed and put back at the end. The factory
 * ties the painter to the polar inside the global settings.
 */
#include "mapscreen/view/ThermalLayer.h"

#include <algorithm>

#include "config/settings/Settings.h"
#include "core/style/ScreenScale.h"
#include "flight/stats/ThermalList.h"
#include "polar/GliderPolar.h"
#include "render/canvas/Canvas.h"
#include "render/projection/Projection.h"

void CThermalMarkPainter::Paint(CCanvas& canvas, const CProjection& projection,
                                const std::vector<ThermalRecord>& thermals, std::vector<plat::RECT>* marks) {
  const int radius = std::max(4, static_cast<int>(ScaleMin(5)));
  const uint32_t pen = canvas.GetPenColor(), brush = canvas.GetBrushColor();
  const int width = static_cast<int>(canvas.GetPenWidth());
  canvas.SetPenColor(0x000000);
  canvas.SetPenWidth(1);
  for (const ThermalRecord& t : thermals) {
    int32_t x = 0, y = 0;
    projection.WorldToScreen(t.longitude, t.latitude, &x, &y);
    canvas.SetBrushColor(m_polar.GetClimbColour(t.climb));
    canvas.Ellipse(x - radius, y - radius, x + radius, y + radius, true);
    // Right and bottom lie one past the disc's edge: x 100 with radius 5 gives 95 to 106.
    if (marks) marks->push_back({x - radius, y - radius, x + radius + 1, y + radius + 1});
  }
  canvas.SetPenColor(pen);
  canvas.SetBrushColor(brush);
  canvas.SetPenWidth(width);
}

std::unique_ptr<IThermalPainter> CreateThermalMarkPainter() {
  if (!g_settings) return nullptr;
  // The painter keeps a reference to this polar, so the settings must outlive it.
  return std::make_unique<CThermalMarkPainter>(g_settings->polar);
}
