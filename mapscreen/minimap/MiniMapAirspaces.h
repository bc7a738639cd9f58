#pragma once
// The airspace layer of a mini map: the active, unfiltered airspaces and
// NOTAMs whose box meets the view, drawn in slices from the last one.
#include <vector>

#include "platform/os/types.h"

class CAirspaceEnum;
class CCanvas;
class CMapPage;
class CProjection;

class CMiniMapAirspaces {
 public:
  CMiniMapAirspaces();
  ~CMiniMapAirspaces();
  CMiniMapAirspaces(const CMiniMapAirspaces&) = delete;
  CMiniMapAirspaces& operator=(const CMiniMapAirspaces&) = delete;

  // box: west, north, east, south. The index to start drawing at (-1: none).
  int Fill(const double box[4]);
  // One slice from the index downwards; the index left where it stopped.
  void Draw(CCanvas& canvas, const double box[4], const CProjection& projection, const CMapPage* page,
            std::vector<plat::POINT>& points, int& index);

 private:
  CAirspaceEnum* m_airspaces;
};
