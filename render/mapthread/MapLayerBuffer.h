#pragma once
// One north-up background picture of the "Map" thread: the surface, the
// projection it was drawn with, the labels collected while drawing, the
// waypoints over its area and what the data layers put into it.
#include <memory>
#include <string>
#include <vector>

#include "core/geo/GeoShapes.h"
#include "platform/os/types.h"
#include "render/labels/MapLabel.h"
#include "render/mapthread/MapLayerSources.h"

struct SDL_Surface;
class CProjection;

struct SurfaceDeleter {
  void operator()(SDL_Surface* surface) const;
};

class CMapLayerBuffer {
 public:
  CMapLayerBuffer();
  ~CMapLayerBuffer();
  CMapLayerBuffer(const CMapLayerBuffer&) = delete;
  CMapLayerBuffer& operator=(const CMapLayerBuffer&) = delete;

  void Free();
  void Swap(CMapLayerBuffer& other);
  // Keeps the surface when the size is unchanged; false (empty rectangle) when
  // no surface can be made.
  bool Resize(int width, int height);

  std::unique_ptr<CProjection> projection;
  std::unique_ptr<SDL_Surface, SurfaceDeleter> surface;
  std::vector<CMapLabel> labels;
  std::unique_ptr<IMapWaypointView> waypoints;
  plat::RECT pixels{};
  GeoRect outer{};
  GeoRect inner{};
  std::wstring signatures[3];
};

// Takes over the source's state, keeping the held object when both are of one
// kind; true when a projection is held afterwards.
bool AssignProjection(std::unique_ptr<CProjection>& holder, const CProjection& source);
// The rectangle {0, 0, 0, 0}: contains nothing.
GeoRect EmptyGeoRect();
