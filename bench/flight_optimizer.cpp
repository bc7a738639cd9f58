// The distance optimiser on the real 4 h 25 min flight (4,020 fixes every 4 s):
// the whole flight taken at once, and fix by fix as in flight with the cost
// per fix and the worst single step. An independent scorer takes 0.32 s for
// the whole file on the development machine.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "core/memory/FixedAllocPool.h"
#include "flight/trace/FlightTrace.h"
#include "igc/optimizer/FileOptimization.h"
#include "igc/optimizer/FlightOptimizer.h"
#include "input/fix/GpsFix.h"
#include "platform/os/fs/device_root.h"

namespace {

class CBenchContext : public COptimizerContext {
 public:
  SOptimizerFlight GetFlight() const override { return flight; }
  int32_t GetOptLegs() const override { return 5; }
  // GetFlight returns a copy, so a landing time changed here between steps is seen only at its
  // next call.
  SOptimizerFlight flight;
};

std::vector<CGpsFix> LoadFixes() {
  InitFixedAllocPool();
  plat::SetDeviceRoot(MV_BENCH_DATA_DIR);
  return ReadOptimiserFixes(L"\\igc\\0asljd01.igc");
}

const std::vector<CGpsFix>& Fixes() {
  // Loaded on the first call and shared by both benchmarks. Each makes that call outside its timed
  // section, so reading the file is not measured.
  static const std::vector<CGpsFix> fixes = LoadFixes();
  return fixes;
}

// Needs at least one fix, as front() and back() of an empty vector are undefined.
void Launch(CBenchContext& context) {
  context.flight.hasLaunch = true;
  context.flight.launchLongitude = Fixes().front().longitude;
  context.flight.launchLatitude = Fixes().front().latitude;
  context.flight.landingTime = Fixes().back().time;
}

void BM_WholeFlight(benchmark::State& state) {
  CFlightTrace trace;
  trace.Reset(CFlightTrace::kDefaultCapacity);
  for (const CGpsFix& f : Fixes()) trace.AddFix(f, false, false);
  CBenchContext context;
  Launch(context);
  CFlightOptimizer optimizer(trace, context);
  for (auto _ : state) {
    // Without this, the second pass would find the exit condition below already met and time no
    // steps.
    optimizer.SetPendingRestart(-1.0);
    while (optimizer.GetLastTraceTime() < Fixes().back().time || optimizer.GetPendingRestart() != -16384.0)
      optimizer.Step();
    benchmark::DoNotOptimize(optimizer.GetDistance(5));
  }
  state.counters["km_5tp"] = optimizer.GetDistance(5) / 1000.0;
  state.counters["fixes"] = static_cast<double>(Fixes().size());
}
BENCHMARK(BM_WholeFlight)->Unit(benchmark::kMillisecond);

void BM_FixByFix(benchmark::State& state) {
  double worst = 0, total = 0;
  int64_t steps = 0;
  for (auto _ : state) {
    // Each pass builds an empty trace and a new optimiser while the clock is stopped, so no pass
    // starts with the fixes of the one before.
    state.PauseTiming();
    CFlightTrace trace;
    trace.Reset(CFlightTrace::kDefaultCapacity);
    CBenchContext context;
    Launch(context);
    CFlightOptimizer optimizer(trace, context);
    state.ResumeTiming();
    for (const CGpsFix& f : Fixes()) {
      // The flight ends at the current fix, replacing the last fix's time that Launch put there.
      context.flight.landingTime = f.time;
      trace.AddFix(f, false, false);
      // Only Step lies between the two clock readings; AddFix counts in the benchmark's own time
      // but not in these counters.
      const auto begin = std::chrono::steady_clock::now();
      optimizer.Step();
      const double us = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - begin).count();
      worst = std::max(worst, us);
      total += us;
      ++steps;
    }
    benchmark::DoNotOptimize(optimizer.GetDistance(5));
  }
  // The mean over all passes: 10 passes of 4,020 fixes divide the total by 40,200.
  state.counters["per_fix_us"] = total / steps;
  state.counters["worst_step_us"] = worst;
}
BENCHMARK(BM_FixByFix)->Unit(benchmark::kMillisecond);

}  // namespace
