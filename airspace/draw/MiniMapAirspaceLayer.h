#pragma once
// The mini maps' airspace layer over the program's airspace database.
#include <memory>

#include "core/geo/PointArray.h"
#include "mapscreen/minimap/MiniMapAirspaces.h"

class CAirspaceEnum;

class CMiniMapAirspaceLayer : public IMiniMapAirspaces {
 public:
  CMiniMapAirspaceLayer();
  ~CMiniMapAirspaceLayer() override;
  CMiniMapAirspaceLayer(const CMiniMapAirspaceLayer&) = delete;
  CMiniMapAirspaceLayer& operator=(const CMiniMapAirspaceLayer&) = delete;

  int Fill(const double box[4]) override;
  void Draw(CCanvas& canvas, const double box[4], const CProjection& projection, const CMapPage* page,
            CPointArray& points, int& index) override;

 private:
  CAirspaceEnum* m_airspaces;
};

// The factory start-up hands the mini maps.
std::unique_ptr<IMiniMapAirspaces> CreateMiniMapAirspaces();
