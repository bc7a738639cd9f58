// The map database's drawing passes on arbitrary file contents: bands, map
// elements and names of a view over the whole coverage, at two scales.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "config/mappage/MapPage.h"
#include "core/geo/GeoShapes.h"
#include "render/canvas/Canvas.h"
#include "render/labels/LabelGrid.h"
#include "render/labels/MapLabel.h"
#include "render/projection/Projection.h"
#include "fuzz/terrain_input.h"
#include "terrain/Terrain.h"

namespace {

// Centres a view on the map and runs three passes over one prepared tile walk: elevation bands,
// surface objects, then names. A view that is not valid draws nothing.
void DrawAll(CTerrain& terrain, CCanvas& canvas, const CMapPage& page, double span) {
  double lon = 0, lat = 0;
  terrain.GetCentre(&lon, &lat);
  CMapProjection view;
  view.SetView(32, 32, lon, lat, span, 64);
  if (!view.IsValid()) return;
  double box[4];
  GetWorldBounds(view, box, plat::RECT{0, 0, 64, 64});
  const GeoRect area{box[0], box[1], box[2], box[3]};
  auto walk = terrain.GetTileWalk();
  terrain.PrepareTileWalk(area, view, &page, *walk);
  // The loop has no step of its own: the call gets &i and has to move it down, or the loop would
  // not end. With no tiles i starts at -1 and the pass is skipped.
  for (int i = walk->GetCount() - 1; i >= 0;) terrain.DrawElevationBands(canvas, view, &page, *walk, &i);
  for (int i = walk->GetCount() - 1; i >= 0;) terrain.DrawSurfaceObjects(canvas, view, &page, *walk, &i);
  std::vector<CMapLabel> labels;
  // The grid has to be set to the view's area before names are collected into it.
  CLabelDensityGrid grid;
  grid.Reset(area.west, area.north, area.east, area.south);
  for (int i = walk->GetCount() - 1; i >= 0;) terrain.CollectNames(0xFF, area, *walk, &i, labels, grid);
}

}  // namespace

// Opens the input as a map and, if that succeeds, draws it twice on one canvas, with spans of 5000
// and 300000.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  CTerrain terrain;
  if (!mvfuzz::OpenTerrainInput("mv_fuzz_terrain_draw", data, size, terrain)) return 0;
  static CMapPage page;
  // The page is static and styled once, by the first input that opens; later inputs reuse it.
  static const bool styled = [] {
    page.SetMapPaintDefaults();
    page.surfaceObjects = true;
    page.terrainResolution = 3;
    for (auto& style : page.elementStyles) style.zoom = 1e9;
    return true;
  }();
  (void)styled;
  CCanvas canvas(64, 64);
  DrawAll(terrain, canvas, page, 5000);
  DrawAll(terrain, canvas, page, 300000);
  return 0;
}
