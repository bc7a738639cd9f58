// The "Map" thread's work for an 800 x 480 view of a generated country (hills,
// a mountain, a lake, towns, roads, forest, names), per view span: one full
// background buffer (terrain with shading or bands, map elements, names) and
// the hand-over of the ready buffer into the view's picture.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "config/mappage/MapPage.h"
#include "platform/os/fs/device_root.h"
#include "render/canvas/Canvas.h"
#include "render/mapthread/MapTerrainPainter.h"
#include "render/mapthread/MapThread.h"
#include "render/picture/DibImage.h"
#include "terrain/Terrain.h"
#include "tools/vtmgen/VtmWriter.h"

namespace {

constexpr int kWidth = 800, kHeight = 480;
// The buffer side the thread uses for such a view: 50 pixels beyond the farthest corner.
constexpr int kSide = 1032;

struct Country {
  Country() : root(std::filesystem::temp_directory_path() / "mv_bench_map_background") {
    std::filesystem::create_directories(root);
    plat::SetDeviceRoot(root.string());
    grid.tileWidth = grid.tileHeight = 0.02;
    grid.samplesPerTile = 128;
    AddSampleLandscape(grid);
    WriteVtm(grid, (root / "country.vtm").string());
    terrain.Open(L"\\country.vtm", nullptr);
    page.SetMapPaintDefaults();
    page.surfaceObjects = true;
  }
  ~Country() {
    terrain.Close();
    std::filesystem::remove_all(root);
  }
  CMapProjection View(double span, int width, int height) const {
    CMapProjection view;
    view.SetView(width / 2, height / 2, grid.SampleLon(64), grid.SampleLat(72), span, width);
    return view;
  }
  std::filesystem::path root;
  VtmGrid grid;
  CTerrain terrain;
  CMapPage page;
};

GeoRect Bounds(const CProjection& view, int width, int height) {
  double box[4];
  GetWorldBounds(view, box, plat::RECT{0, 0, width, height});
  return GeoRect{box[0], box[1], box[2], box[3]};
}

void BM_MapBackgroundBuffer(benchmark::State& state) {
  Country country;
  const double span = static_cast<double>(state.range(0)) * 1000 * kSide / kWidth;
  const CMapProjection buffer = country.View(span, kSide, kSide);
  const GeoRect area = Bounds(buffer, kSide, kSide);
  CCanvas canvas(kSide, kSide);
  CMapTerrainPainter painter;
  std::vector<CMapLabel> labels;
  for (auto _ : state) {
    canvas.FillRect(plat::RECT{0, 0, kSide, kSide}, 0);
    labels.clear();
    painter.Paint(country.terrain, canvas, buffer, country.page, area, labels, {});
    benchmark::DoNotOptimize(labels.data());
  }
}
BENCHMARK(BM_MapBackgroundBuffer)->Arg(20)->Arg(80)->Arg(400)->Unit(benchmark::kMillisecond);

void BM_MapHandOver(benchmark::State& state) {
  Country country;
  CMapThread thread(0, 4, &country.terrain);
  CMapProjection view = country.View(static_cast<double>(state.range(0)) * 1000, kWidth, kHeight);
  MapViewRequest request;
  request.projection = &view;
  request.viewport = plat::RECT{0, 0, kWidth, kHeight};
  request.area = Bounds(view, kWidth, kHeight);
  request.page = &country.page;
  thread.Request(request);
  thread.Step();
  CDibImage target;
  target.Create(kWidth, kHeight, 16, nullptr, false);
  request.keepRequest = true;
  for (auto _ : state) {
    GeoRect area = request.area;
    benchmark::DoNotOptimize(thread.GetBackground(target, view, request.viewport, request, area, true));
  }
}
BENCHMARK(BM_MapHandOver)->Arg(20)->Arg(80)->Arg(400)->Unit(benchmark::kMillisecond);

}  // namespace
