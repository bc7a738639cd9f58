// The map's trace drawing simplifies each visible run with tolerance 0 and a
// spacing of 7 pixels (here 70 m: 10 m a pixel). A straight 10 Hz glide at
// 30 m/s to the north-east, 3 m between points, up to 21600 points (36 minutes):
//  - BM_SimplifyCollinear: every point on the line (to the resolution of its
//    float coordinates, some 0.2 m);
//  - BM_SimplifyNoisy: the same line with 2 m of noise across it.
// The counter "kept" is the number of points drawn; the fitted complexity
// shows the cost against the number of points (N log N, not N squared).
#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <vector>

#include "core/geo/Geodesy.h"
#include "flight/trace/TracePoint.h"
#include "flight/trace/TraceSimplify.h"

namespace {
constexpr double kStep = 3.0;       // m between points
constexpr double kSpacing = 70.0;  // m: 7 pixels at 10 m a pixel

std::vector<TracePoint> Glide(int64_t count, double noise) {
  std::vector<TracePoint> points(static_cast<size_t>(count));
  std::mt19937 random(7);
  std::normal_distribution<double> across(0.0, noise > 0 ? noise : 1.0);
  const double cosine = std::cos(0.8), along = kStep / std::sqrt(2.0);
  for (size_t i = 0; i < points.size(); ++i) {
    // Across the track (north-west) by the noise.
    const double offset = (noise > 0 ? across(random) : 0.0) / std::sqrt(2.0);
    points[i].latitude = static_cast<float>(0.8 + (along * double(i) + offset) / geo::kEarthRadius);
    points[i].longitude = static_cast<float>(0.15 + (along * double(i) - offset) / (geo::kEarthRadius * cosine));
  }
  return points;
}

void Simplify(benchmark::State& state, double noise) {
  std::vector<TracePoint> points = Glide(state.range(0), noise);
  const int32_t last = static_cast<int32_t>(points.size()) - 1;
  int32_t kept = 0;
  for (auto _ : state) {
    kept = trace::SimplifyPoints(points.data(), 0, last, 0.0, kSpacing, trace::kKeptMark);
    benchmark::DoNotOptimize(kept);
  }
  state.counters["kept"] = kept;
  state.SetComplexityN(state.range(0));
}

void BM_SimplifyCollinear(benchmark::State& state) { Simplify(state, 0.0); }
void BM_SimplifyNoisy(benchmark::State& state) { Simplify(state, 2.0); }
}  // namespace

BENCHMARK(BM_SimplifyCollinear)->RangeMultiplier(2)->Range(1350, 21600)->Complexity();
BENCHMARK(BM_SimplifyNoisy)->RangeMultiplier(2)->Range(1350, 21600)->Complexity();
