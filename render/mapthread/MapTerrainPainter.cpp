#include "render/mapthread/MapTerrainPainter.h"

#include <SDL2/SDL.h>

#include <cmath>

#include "config/mappage/MapPage.h"
#include "core/geo/SunTimes.h"
#include "render/canvas/Canvas.h"
#include "render/labels/MapLabelsFile.h"
#include "render/projection/Projection.h"
#include "terrain/Terrain.h"
#include "render/terrain/PageTerrainColours.h"
#include "render/terrain/TerrainColours.h"
#include "render/terrain/TerrainRaster.h"

namespace {

// Runs a resumable tile pass to its end, asking abort between slices.
template <class Pass>
bool RunPass(const CTileWalk& walk, const CMapTerrainPainter::AbortCheck& abort, Pass pass) {
  int index = walk.GetCount() - 1;
  while (index >= 0) {
    pass(&index);
    if (abort && abort()) return false;
  }
  return true;
}

// Name classes from the most to the least important.
constexpr uint8_t kTownClass = 16, kVillageClass = 4, kHamletClass = 1;

}  // namespace

double ShadingLight(int shadowDir, double automatic) {
  const double degrees = shadowDir == 0 ? automatic : shadowDir;
  return degrees * M_PI / 180.0;
}

double AutomaticShadowDir(double lon, double lat, double time) {
  const int32_t azimuth = time < 1 ? -16384 : SunAzimuth(lon, lat, time);
  // An unknown azimuth would turn the light to some arbitrary side.
  return azimuth == -16384 ? kDefaultShadowDir : azimuth + 180.0;
}

bool CMapTerrainPainter::PaintElevations(CTerrain& terrain, CCanvas& canvas, const CProjection& projection,
                                         const CMapPage& page, const GeoRect& area, const AbortCheck& abort) {
  std::shared_ptr<CTileWalk> walk = terrain.GetTileWalk();
  const GeoBox box{area.west, area.north, area.east, area.south};
  const auto landMask = [&] {
    // A map without bands has no coast line: all of it is land.
    if (!terrain.HasBands()) {
      canvas.FillRect(plat::RECT{0, 0, canvas.GetWidth(), canvas.GetHeight()}, 0xFFFFFF);
      return;
    }
    for (int i = walk->GetCount() - 1; i >= 0;)
      terrain.DrawElevationBands(canvas, projection, &page, *walk, &i, true);
  };
  bool raster = page.shadowDir >= 0 && terrain.HasElevations() &&
                RenderElevationRaster(canvas, box, terrain, terrain.GetSpacingLon(), terrain.GetSpacingLat(), landMask);
  if (!raster &&
      !RunPass(*walk, abort, [&](int* i) { terrain.DrawElevationBands(canvas, projection, &page, *walk, i); }))
    return false;
  const std::vector<uint8_t>* shades = nullptr;
  if (page.shadowDir >= 0)
    shades = ComputeShading(canvas, m_shades, m_scratch, projection.GetMetresPerPixel(), terrain.GetSpacingLat(),
                            ShadingLight(page.shadowDir, m_automatic));
  CTerrainColours& colours = PageTerrainColours(page);
  if (colours.GetScheme() != page.currentScheme) colours.SetScheme(page.currentScheme);
  colours.ApplyTerrainColours(canvas, shades ? shades->data() : nullptr, page.backgroundColor);
  return true;
}

bool CMapTerrainPainter::CollectLabels(CTerrain& terrain, const CProjection&, const CMapPage&, const GeoRect& area,
                                       std::vector<CMapLabel>& labels, const AbortCheck& abort) {
  std::shared_ptr<CTileWalk> walk = terrain.GetTileWalk();
  m_density.Reset(area.west, area.north, area.east, area.south);
  CollectLabelsInArea(GetMapLabelsList(), area, labels, m_density);
  m_density.Snapshot();
  auto collect = [&](uint8_t mask) {
    return RunPass(*walk, abort, [&](int* i) { terrain.CollectNames(mask, area, *walk, i, labels, m_density); });
  };
  if (!collect(kTownClass)) return false;
  const bool more = m_density.WantsMore(false);
  m_density.Snapshot();
  if (more && !collect(kVillageClass)) return false;
  if (m_density.WantsMore(true) && !collect(kHamletClass)) return false;
  return true;
}

bool CMapTerrainPainter::Paint(CTerrain& terrain, CCanvas& canvas, const CProjection& projection,
                               const CMapPage& page, const GeoRect& area, std::vector<CMapLabel>& labels,
                               const AbortCheck& abort) {
  if (!terrain.IsOpen()) return true;
  std::shared_ptr<CTileWalk> walk = terrain.GetTileWalk();
  terrain.PrepareTileWalk(area, projection, &page, *walk);
  if (!PaintElevations(terrain, canvas, projection, page, area, abort)) return false;
  if (!RunPass(*walk, abort, [&](int* i) { terrain.DrawSurfaceObjects(canvas, projection, &page, *walk, i); }))
    return false;
  return CollectLabels(terrain, projection, page, area, labels, abort);
}
