#pragma once
// What the "Map" thread draws or gathers from subsystems built after it: the
// airspaces and the waypoint selection of a background buffer. Start-up gives
// them; without them the buffers hold terrain and names only.
#include <memory>
#include <vector>

#include "core/geo/GeoShapes.h"
#include "render/labels/MapLabel.h"

class CCanvas;
class CProjection;
class CMapPage;

// The waypoints lying in a buffer's area, kept with the buffer for the painters.
class IMapWaypointView {
 public:
  virtual ~IMapWaypointView() = default;
};

class IMapWaypointSelector {
 public:
  virtual ~IMapWaypointSelector() = default;
  virtual std::unique_ptr<IMapWaypointView> SelectInRect(const GeoRect& area) = 0;
};

class IMapAirspaceLayer {
 public:
  virtual ~IMapAirspaceLayer() = default;
  // Draws from index on for a slice of time; returns where to resume, -1 when
  // done. Airspace labels (source 2) go into labels.
  virtual int DrawAirspaces(CCanvas& canvas, const CProjection& projection, const CMapPage& page,
                            const GeoRect& area, int index, std::vector<CMapLabel>& labels) = 0;
};

// Given at start-up before the thread runs; null removes.
void SetMapWaypointSelector(IMapWaypointSelector* selector);
void SetMapAirspaceLayer(IMapAirspaceLayer* layer);
IMapWaypointSelector* GetMapWaypointSelector();
IMapAirspaceLayer* GetMapAirspaceLayer();
