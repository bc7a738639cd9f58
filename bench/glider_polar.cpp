// The polar's per-fix calls: speed to fly, sink, netto and the MacCready
// value of a speed, each through the published figure set.
#include <benchmark/benchmark.h>

#include "polar/GliderPolar.h"

namespace {

void BM_SpeedToFly(benchmark::State& state) {
  CGliderPolar polar;
  double climb = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(polar.SpeedToFly(climb, 1500.0));
    climb = climb > 5 ? 0 : climb + 0.1;
  }
}
BENCHMARK(BM_SpeedToFly);

void BM_GetSink(benchmark::State& state) {
  CGliderPolar polar;
  double speed = 20;
  for (auto _ : state) {
    benchmark::DoNotOptimize(polar.GetSink(speed));
    speed = speed > 60 ? 20 : speed + 0.5;
  }
}
BENCHMARK(BM_GetSink);

void BM_GetNetto(benchmark::State& state) {
  CGliderPolar polar;
  double speed = 20;
  for (auto _ : state) {
    benchmark::DoNotOptimize(polar.GetNetto(speed, -0.8, 1500.0));
    speed = speed > 60 ? 20 : speed + 0.5;
  }
}
BENCHMARK(BM_GetNetto);

// A caller taking one figure set per fix and asking several questions of it.
void BM_FiguresOncePerFix(benchmark::State& state) {
  CGliderPolar polar;
  for (auto _ : state) {
    const CPolarFigures f = polar.Figures();
    benchmark::DoNotOptimize(f.SpeedToFly(1.5, 1500.0));
    benchmark::DoNotOptimize(f.Sink(30.0));
    benchmark::DoNotOptimize(f.SpeedForGlide(30.0, 2.0));
  }
}
BENCHMARK(BM_FiguresOncePerFix);

void BM_Recalc(benchmark::State& state) {
  CGliderPolar polar;
  for (auto _ : state) {
    polar.mc = polar.mc > 5 ? 0 : polar.mc + 0.1;
    polar.Recalc(false);
  }
}
BENCHMARK(BM_Recalc);

}  // namespace
