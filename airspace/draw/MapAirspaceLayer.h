#pragma once
// The "Map" thread's airspace layer: the airspaces of the database in a
// buffer's area, drawn in slices that resume, their names collected as labels.
// Map thread only: its snapshot of the database is its own and is taken anew
// at the start of each buffer.
#include <vector>

#include "core/geo/PointArray.h"
#include "platform/os/types.h"
#include "render/mapthread/MapLayerSources.h"

class CAirspaceContainer;
class CAirspaceEnum;

class CMapAirspaceLayer : public IMapAirspaceLayer {
 public:
  explicit CMapAirspaceLayer(CAirspaceContainer& database) : m_database(database) {}
  ~CMapAirspaceLayer() override;
  CMapAirspaceLayer(const CMapAirspaceLayer&) = delete;
  CMapAirspaceLayer& operator=(const CMapAirspaceLayer&) = delete;

  // index 0 starts a buffer; later calls pass what the last one returned.
  int DrawAirspaces(CCanvas& canvas, const CProjection& projection, const CMapPage& page, const GeoRect& area,
                    int index, std::vector<CMapLabel>& labels) override;

 private:
  void DropSnapshot();

  CAirspaceContainer& m_database;
  CAirspaceEnum* m_snapshot = nullptr;
  CPointArray m_points;
};
