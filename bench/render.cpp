// Map drawing on an 800 x 480 canvas: long polylines, many filled polygons and
// a full-screen shaded terrain view from a generated map.
#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <vector>

#include "bench/hills_map.h"
#include "render/canvas/Canvas.h"
#include "render/terrain/TerrainColours.h"
#include "render/terrain/TerrainRaster.h"

namespace {

// Times line, polygon and terrain drawing on a canvas, and the elevation lookup on its own. Inputs
// are built before the timed loops, from fixed seeds or a generated hills map, so repeated runs do
// the same work. In the terrain benchmark one canvas goes through raster, shading and colouring in
// that order, and the shades buffer carries the result of the second step to the third.
constexpr int kWidth = 800, kHeight = 480;

std::vector<plat::POINT> RandomPoints(int count, unsigned seed) {
  std::mt19937 random(seed);
  std::vector<plat::POINT> points(count);
  // x runs from -100 to 899 and y from -100 to 579, so some segments cross the canvas edge and
  // clipping is part of the cost. The cast comes before the subtraction because the generator's
  // values are unsigned and would wrap below zero.
  for (auto& p : points)
    p = plat::POINT{static_cast<plat::LONG>(random() % (kWidth + 200)) - 100,
                    static_cast<plat::LONG>(random() % (kHeight + 200)) - 100};
  return points;
}

void BM_Polyline10000Segments(benchmark::State& state) {
  CCanvas canvas(kWidth, kHeight);
  const auto points = RandomPoints(10001, 1);
  canvas.SetPenColor(0x00203040);
  canvas.SetPenWidth(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    canvas.Polyline(points.data(), 10001, false, false, false);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_Polyline10000Segments)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

void BM_FilledPolygons1000(benchmark::State& state) {
  CCanvas canvas(kWidth, kHeight);
  std::mt19937 random(2);
  std::vector<std::vector<plat::POINT>> polygons(1000);
  for (auto& polygon : polygons) {
    const int cx = random() % kWidth, cy = random() % kHeight, n = 3 + random() % 10, radius = 10 + random() % 40;
    for (int k = 0; k < n; ++k) {
      // k stops at n - 1, so the first corner is not repeated: n = 4 gives 0, 90, 180 and 270
      // degrees.
      const double a = 2 * M_PI * k / n;
      polygon.push_back(plat::POINT{cx + static_cast<int>(radius * std::cos(a)), cy + static_cast<int>(radius * std::sin(a))});
    }
  }
  canvas.SetPenColor(0x00000000);
  canvas.SetBrushColor(state.range(0) ? 0x8000A0FF : 0x0000A0FF);
  for (auto _ : state) {
    for (const auto& polygon : polygons) canvas.Polygon(polygon.data(), static_cast<int>(polygon.size()), false, false);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_FilledPolygons1000)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_TerrainFullScreen(benchmark::State& state) {
  HillsMap map("mv_bench_render");
  const VtmGrid& grid = map.grid;
  CTerrain& terrain = map.terrain;
  if (!terrain.IsOpen()) {
    state.SkipWithError("map not written");
    return;
  }
  CCanvas canvas(kWidth, kHeight);
  // 160 by 96 samples have the canvas's 5:3 shape, which makes one sample step 5 pixels both ways.
  const GeoBox area{grid.SampleLon(40), grid.SampleLat(200), grid.SampleLon(200), grid.SampleLat(104)};
  // Radians times the earth's radius, without a cosine of latitude, so this east-west scale holds
  // near the equator.
  const double metresPerPixel = (area.east - area.west) * 6370775.0198 / kWidth;
  CTerrainColours colours;
  colours.SetScheme(3);
  std::vector<uint8_t> shades, scratch;
  for (auto _ : state) {
    // The canvas still holds the coloured picture of the previous iteration, so it is reset before
    // the raster is drawn.
    canvas.FillRectXY(0, 0, kWidth, kHeight, 0xFFFFFF);  // all land
    RenderElevationRaster(canvas, area, terrain, grid.SpacingLon(), grid.SpacingLat(), [] {});
    ComputeShading(canvas, shades, scratch, metresPerPixel, grid.SpacingLat(), 135 * M_PI / 180);
    colours.ApplyTerrainColours(canvas, shades.data());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_TerrainFullScreen)->Unit(benchmark::kMillisecond);

void BM_ElevationLookup(benchmark::State& state) {
  HillsMap map("mv_bench_render");
  const VtmGrid& grid = map.grid;
  double lon = grid.SampleLon(10), sum = 0;
  for (auto _ : state) {
    // The small latitude offset keeps the lookup off the exact sample row.
    sum += map.terrain.GetElevation(lon, grid.SampleLat(100) + 1e-5);
    lon += 1e-6;
    if (lon > grid.SampleLon(200)) lon = grid.SampleLon(10);
  }
  benchmark::DoNotOptimize(sum);
}
BENCHMARK(BM_ElevationLookup);

}  // namespace
