#pragma once
// What the "Map" thread keeps under its request lock: the view last requested
// and what each ready buffer covers (copied at every hand-over, so the
// staleness tests need not touch the buffers themselves).
#include "core/geo/GeoShapes.h"
#include "platform/os/types.h"
#include "render/mapthread/MapLayerBuffer.h"
#include "render/mapthread/MapThread.h"
#include "render/projection/Projection.h"

struct CMapThread::RequestState {
  struct Ready {
    bool has = false;  // a projection is held
    double span = 0.0;
    GeoRect inner = EmptyGeoRect();
  };
  CMapProjection northUp;
  CRotatedProjection rotated;
  plat::RECT viewport{};
  GeoRect area = EmptyGeoRect();
  double fixTime = -16384.0;
  double fixLon = -16384.0;
  double fixLat = -16384.0;
  double altitude = -16384.0;
  const CMapPage* page = nullptr;
  bool pending = false;
  Ready ready[kLayers];
};
