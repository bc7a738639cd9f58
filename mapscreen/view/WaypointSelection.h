#pragma once
// The waypoints a "Map" thread buffer carries for the painters: a snapshot of
// the program's waypoints inside the buffer's area, taken on the Map thread
// while the buffer renders and read by the view under the buffer lock.
#include <memory>

#include "render/mapthread/MapLayerSources.h"

class CWpContainerBase;
class CWpEnumMid;

class CMapWaypoints : public IMapWaypointView {
 public:
  explicit CMapWaypoints(CWpEnumMid* points) : m_points(points) {}
  ~CMapWaypoints() override;
  CMapWaypoints(const CMapWaypoints&) = delete;
  CMapWaypoints& operator=(const CMapWaypoints&) = delete;
  CWpEnumMid* Points() const { return m_points; }

 private:
  CWpEnumMid* m_points;  // referenced
};

class CMapWaypointSelector : public IMapWaypointSelector {
 public:
  // container: the program's own when null.
  explicit CMapWaypointSelector(CWpContainerBase* container = nullptr) : m_container(container) {}
  std::unique_ptr<IMapWaypointView> SelectInRect(const GeoRect& area) override;

 private:
  CWpContainerBase* m_container;
};
