// The side view's picture along a 100 km course line over generated hills:
// 100 terrain samples, the grids and the aircraft (CPU time; aim under 5 ms).
#include <benchmark/benchmark.h>

#include "bench/hills_map.h"
#include "config/mappage/MapPage.h"
#include "mapscreen/items/side/SideSym.h"

static void BM_SideViewHundredKilometres(benchmark::State& state) {
  HillsMap map("mv-bench-side");
  GetTerrain().Open(L"\\hills.vtm", nullptr);
  CMapPage page;
  page.SetMapPaintDefaults();
  CSideSym side;
  side.Layout(nullptr, &page, 480, 272);
  const double scale = 100000.0 / (480 - 25);  // the line is 100 km long
  for (auto _ : state) {
    side.scale = scale;
    side.longitude = 0.02;
    side.latitude = 0.02;
    side.altitude = 1500;
    side.course = 0.7;
    side.Render();
    benchmark::DoNotOptimize(side.GetPicture());
  }
  GetTerrain().Close();
}
BENCHMARK(BM_SideViewHundredKilometres)->Unit(benchmark::kMillisecond);
