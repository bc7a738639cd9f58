/*
 * Turns the thermals inside the map's present view into text lines for the script, each with its
 * place, its pixel on the screen and the colour of its climb. Without a map view or settings the
 * list is empty.
 */
#include "programs/mventora/script/ThermalSteps.h"

#include <cstdio>

#include "config/settings/Settings.h"
#include "flight/stats/ThermalList.h"
#include "mapscreen/view/MapView.h"
#include "platform/ui/window/window.h"
#include "polar/GliderPolar.h"
#include "render/projection/Projection.h"

std::vector<std::string> ThermalLines() {
  std::vector<std::string> lines;
  CMapView* view = GetMapView();
  if (!view || !g_settings) return lines;
  plat::RECT client{};
  plat::GetClientRect(view->m_hWnd, &client);
  const CProjection& projection = view->GetProjection();
  double box[4];
  GetWorldBounds(projection, box, client);
  constexpr double kDegrees = 180.0 / 3.14159265358979323846;
  for (const ThermalRecord& t : GetThermalList().GetShown(box)) {
    int32_t x = 0, y = 0;
    // Records hold radians, which the projection takes as they are, longitude first; only the
    // printed line converts to degrees, latitude first.
    projection.WorldToScreen(t.longitude, t.latitude, &x, &y);
    plat::POINT at{x, y};
    plat::ClientToScreen(view->m_hWnd, &at);
    char line[128];
    std::snprintf(line, sizeof line, "  thermal %.6f %.6f %d %d 0x%06X", t.latitude * kDegrees, t.longitude * kDegrees,
                  int(at.x), int(at.y), unsigned(g_settings->polar.GetClimbColour(t.climb)));
    lines.emplace_back(line);
  }
  return lines;
}
