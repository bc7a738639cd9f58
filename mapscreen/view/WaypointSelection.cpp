/*
 * Hands out the waypoints of a rectangle as a snapshot wrapped in a CMapWaypoints, whose
 * destructor releases it; with no container to be had the result is null.
 */
#include "mapscreen/view/WaypointSelection.h"

#include "waypoints/container/WpEnumMid.h"
#include "waypoints/container/WpGlobals.h"

CMapWaypoints::~CMapWaypoints() {
  if (m_points) m_points->Release();
}

std::unique_ptr<IMapWaypointView> CMapWaypointSelector::SelectInRect(const GeoRect& area) {
  CWpContainerBase* container = m_container ? m_container : GetWpContainer();
  if (!container) return nullptr;
  return std::make_unique<CMapWaypoints>(
      CWpEnumMid::InitInRect(container, CWpRect{area.west, area.north, area.east, area.south}));
}
