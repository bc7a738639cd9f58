#pragma once
// The airspace layer of a mini map: the active, unfiltered airspaces and
// NOTAMs whose box meets the view, drawn in slices from the last one. The
// airspace folder (built on this one) makes it; start-up hands over its
// factory. Without one a mini map draws no airspaces.
#include <memory>
#include <vector>

#include "core/geo/PointArray.h"
#include "platform/os/types.h"

class CCanvas;
class CMapPage;
class CProjection;

class IMiniMapAirspaces {
 public:
  virtual ~IMiniMapAirspaces() = default;
  // box: west, north, east, south. The index to start drawing at (-1: none).
  virtual int Fill(const double box[4]) = 0;
  // One slice from the index downwards; the index left where it stopped.
  virtual void Draw(CCanvas& canvas, const double box[4], const CProjection& projection, const CMapPage* page,
                    CPointArray& points, int& index) = 0;
};

using MiniMapAirspacesFactory = std::unique_ptr<IMiniMapAirspaces> (*)();
// Given at start-up; null removes. UI thread.
void SetMiniMapAirspacesFactory(MiniMapAirspacesFactory factory);
// Null without a factory.
std::unique_ptr<IMiniMapAirspaces> MakeMiniMapAirspaces();
