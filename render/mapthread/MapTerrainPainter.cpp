/*
 * Paints terrain as a chain of phases, each cut into slices so that the work can stop and go on
 * later. Begin stores the picture's inputs and prepares the tile walk; Paint and Resume then share
 * Run, which calls Slice until the picture is done or the caller wants a stop. Elevations come
 * first, as a raster or else as bands, and are coloured before surface objects are drawn. Names
 * follow from the most to the least important class, and m_density decides when there are enough.
 * m_phase and m_index hold the position between calls.
 */
#include "render/mapthread/MapTerrainPainter.h"

#include <SDL2/SDL.h>

#include <cmath>

#include "config/mappage/MapPage.h"
#include "core/geo/SunTimes.h"
#include "core/thread/TickCount.h"
#include "platform/os/thread/sync.h"
#include "render/canvas/Canvas.h"
#include "render/labels/MapLabelsFile.h"
#include "render/projection/Projection.h"
#include "terrain/Terrain.h"
#include "render/terrain/PageTerrainColours.h"
#include "render/terrain/TerrainColours.h"
#include "render/terrain/TerrainRaster.h"

namespace {

// Name classes from the most to the least important.
constexpr uint8_t kTownClass = 16, kVillageClass = 4, kHamletClass = 1;

}  // namespace

double ShadingLight(int shadowDir, double automatic) {
  // A page value of 0 means automatic, so a page cannot ask for a fixed direction of 0; 360 gives
  // the same angle.
  const double degrees = shadowDir == 0 ? automatic : shadowDir;
  return degrees * M_PI / 180.0;
}

double AutomaticShadowDir(double lon, double lat, double time) {
  // A time below 1 counts as unknown. A sun azimuth of 90 gives 270, the side opposite the sun.
  const int32_t azimuth = time < 1 ? -16384 : SunAzimuth(lon, lat, time);
  // An unknown azimuth would turn the light to some arbitrary side.
  return azimuth == -16384 ? kDefaultShadowDir : azimuth + 180.0;
}

void CMapTerrainPainter::Begin(CTerrain& terrain, CCanvas& canvas, const CProjection& projection,
                               const CMapPage& page, const GeoRect& area, std::vector<CMapLabel>& labels) {
  m_picture = SPicture{&terrain, &canvas, &projection, &page, area, &labels, nullptr};
  // Set before the test, so that closed terrain leaves a finished picture and Resume returns true
  // at once.
  m_phase = Phase::kDone;
  if (!terrain.IsOpen()) return;
  m_picture.walk = terrain.GetTileWalk();
  terrain.PrepareTileWalk(area, projection, &page, *m_picture.walk);
  m_phase = Phase::kRaster;
}

bool CMapTerrainPainter::Resume(uint32_t limitMs) {
  const uint32_t start = plat::GetTickCount();
  return Run([&] { return TicksSince(start) >= limitMs; });
}

bool CMapTerrainPainter::Paint(CTerrain& terrain, CCanvas& canvas, const CProjection& projection,
                               const CMapPage& page, const GeoRect& area, std::vector<CMapLabel>& labels,
                               const AbortCheck& abort) {
  Begin(terrain, canvas, projection, page, area, labels);
  return Run(abort);
}

bool CMapTerrainPainter::Run(const AbortCheck& stop) {
  while (m_phase != Phase::kDone) {
    Slice();
    // Stop is asked only while work remains, so a picture finished by its last slice counts as
    // done even if time is up. An empty check runs to the end.
    if (m_phase != Phase::kDone && stop && stop()) return false;
  }
  return true;
}

template <class Pass>
bool CMapTerrainPainter::TilePass(Pass pass) {
  // The pass moves m_index down and leaves it negative after the last tile. Without tiles it
  // starts at -1 and the pass ends at once.
  if (m_index >= 0) pass(&m_index);
  if (m_index >= 0) return false;
  m_index = m_picture.walk->GetCount() - 1;  // the next pass starts over the tiles
  return true;
}

void CMapTerrainPainter::Slice() {
  CTerrain& terrain = *m_picture.terrain;
  CCanvas& canvas = *m_picture.canvas;
  const CProjection& projection = *m_picture.projection;
  const CMapPage& page = *m_picture.page;
  const GeoRect& area = m_picture.area;
  CTileWalk& walk = *m_picture.walk;
  const auto names = [&](uint8_t mask) {
    return TilePass(
        [&](int* i) { terrain.CollectNames(mask, area, walk, i, *m_picture.labels, m_density); });
  };
  switch (m_phase) {
    case Phase::kRaster: {
      // Set here for the first tile pass; later passes find it set by the end of the one before.
      m_index = walk.GetCount() - 1;
      const GeoBox box{area.west, area.north, area.east, area.south};
      const auto landMask = [&] {
        // A map without bands has no coast line: all of it is land.
        if (!terrain.HasBands()) {
          canvas.FillRect(plat::RECT{0, 0, canvas.GetWidth(), canvas.GetHeight()}, 0xFFFFFF);
          return;
        }
        // Runs over all tiles within this one slice, with its own index, so m_index stays ready
        // for the bands.
        for (int i = walk.GetCount() - 1; i >= 0;) terrain.DrawElevationBands(canvas, projection, &page, walk, &i, true);
      };
      // A negative shadowDir turns the raster off along with the shading; the bands are then drawn
      // instead.
      const bool raster = page.shadowDir >= 0 && terrain.HasElevations() &&
                          RenderElevationRaster(canvas, box, terrain, terrain.GetSpacingLon(),
                                                terrain.GetSpacingLat(), landMask);
      // Must precede ColourElevations, which moves on to kSurface. Without a raster the phase
      // stays at kBands.
      m_phase = Phase::kBands;
      if (raster) ColourElevations();
      break;
    }
    case Phase::kBands:
      if (TilePass([&](int* i) { terrain.DrawElevationBands(canvas, projection, &page, walk, i); }))
        ColourElevations();
      break;
    case Phase::kSurface:
      if (TilePass([&](int* i) { terrain.DrawSurfaceObjects(canvas, projection, &page, walk, i); }))
        m_phase = Phase::kNames;
      break;
    case Phase::kNames:
      m_density.Reset(area.west, area.north, area.east, area.south);
      // The user's labels go in before any terrain name and so take the density cells first.
      CollectLabelsInArea(GetMapLabelsList(), area, *m_picture.labels, m_density);
      // Marks the free count before the towns, so that EndTownNames can tell whether they covered
      // new cells.
      m_density.Snapshot();
      m_phase = Phase::kTowns;
      break;
    case Phase::kTowns:
      if (names(kTownClass)) EndTownNames();
      break;
    case Phase::kVillages:
      // Hamlets are collected only while at least 60 of the 100 cells are still free.
      if (names(kVillageClass)) m_phase = m_density.WantsMore(true) ? Phase::kHamlets : Phase::kDone;
      break;
    case Phase::kHamlets:
      if (names(kHamletClass)) m_phase = Phase::kDone;
      break;
    case Phase::kDone: break;
  }
}

void CMapTerrainPainter::EndTownNames() {
  // Asked before the new snapshot, which would make the comparison with the old free count
  // useless. With 15 cells free, villages still follow if there were 18 before the towns.
  const bool more = m_density.WantsMore(false);
  m_density.Snapshot();
  m_phase = more ? Phase::kVillages : Phase::kDone;
}

// Ends both the raster and the bands path. It recolours the canvas, so it has to run before
// surface objects are drawn; a negative shadowDir passes no shades.
void CMapTerrainPainter::ColourElevations() {
  CCanvas& canvas = *m_picture.canvas;
  const CMapPage& page = *m_picture.page;
  const CTerrain& terrain = *m_picture.terrain;
  const std::vector<uint8_t>* shades = nullptr;
  if (page.shadowDir >= 0)
    shades = ComputeShading(canvas, m_shades, m_scratch, m_picture.projection->GetMetresPerPixel(),
                            terrain.GetSpacingLat(), ShadingLight(page.shadowDir, m_automatic));
  CTerrainColours& colours = PageTerrainColours(page);
  // The colours object can outlast a scheme change on the page, so its scheme is compared on each
  // picture and set only when it differs.
  if (colours.GetScheme() != page.currentScheme) colours.SetScheme(page.currentScheme);
  colours.ApplyTerrainColours(canvas, shades ? shades->data() : nullptr, page.backgroundColor);
  m_phase = Phase::kSurface;
}
