#pragma once
// Draws the terrain part of a background buffer: elevation bands or the
// elevation raster with hill shading, coloured by the page's scheme, the map
// elements, and the place names collected as labels. Used by one thread.
#include <functional>
#include <vector>

#include "core/geo/GeoShapes.h"
#include "render/labels/LabelGrid.h"
#include "render/labels/MapLabel.h"

class CCanvas;
class CMapPage;
class CProjection;
class CTerrain;

constexpr double kDefaultShadowDir = 135.0;

class CMapTerrainPainter {
 public:
  // Degrees a page with automatic shading ("ShadowDir" 0) is lit from.
  void SetAutomaticLight(double degrees) { m_automatic = degrees; }

  // Asked after every tile step; true gives the render up.
  using AbortCheck = std::function<bool()>;

  // False when aborted. The canvas must be clear of codes (all 0) on entry.
  bool Paint(CTerrain& terrain, CCanvas& canvas, const CProjection& projection, const CMapPage& page,
             const GeoRect& area, std::vector<CMapLabel>& labels, const AbortCheck& abort);

 private:
  bool PaintElevations(CTerrain& terrain, CCanvas& canvas, const CProjection& projection, const CMapPage& page,
                       const GeoRect& area, const AbortCheck& abort);
  bool CollectLabels(CTerrain& terrain, const CProjection& projection, const CMapPage& page, const GeoRect& area,
                     std::vector<CMapLabel>& labels, const AbortCheck& abort);

  double m_automatic = kDefaultShadowDir;
  std::vector<uint8_t> m_shades;
  std::vector<uint8_t> m_scratch;
  CLabelDensityGrid m_density;
};

// Light direction (radians) of hill shading for a page's "ShadowDir" in
// degrees; 0 takes the automatic direction (degrees).
double ShadingLight(int shadowDir, double automatic = kDefaultShadowDir);
// The automatic direction: the light from where the sun stands at the fix's
// place and time, shadows away from it; 135 without a place or time.
double AutomaticShadowDir(double lon, double lat, double time);
