// Traffic upkeep at a busy site: 50 targets reported twice a second for ten
// minutes of log (1200 passes). Per pass: the 50 device reports into the
// container, and the "Target" thread's pass over the container (positions,
// tracks, navigation values, lost targets).
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>
#include <vector>

#include "flight/target/TargetThread.h"
#include "flight/traffic/RadarContainer.h"
#include "input/fix/GpsFix.h"
#include "input/instrument/TrafficSink.h"
#include "core/io/StateArchive.h"

namespace {
constexpr int kTargets = 50;
constexpr int kPasses = 1200;  // 10 minutes at 2 Hz
constexpr double kUnset = -16384.0;

struct Site {
  std::vector<std::string> ids;
  int pass = 0;
  Site() {
    for (int i = 0; i < kTargets; ++i) ids.push_back("DD" + std::to_string(1000 + i));
  }
  // Each target circles the own aircraft at its own radius and height.
  void Report(CRadarContainer& container) {
    const double t = pass * 0.5;
    for (int i = 0; i < kTargets; ++i) {
      const double a = t * 0.05 + i, r = 300.0 + 100.0 * i;
      container.UpdateTarget({L'G', L'N', ids[static_cast<size_t>(i)], i % 4, r * std::cos(a), r * std::sin(a),
                              50.0 * (i % 7) - 150.0, a, kUnset, 25.0, 1.5, 1, false});
    }
  }
  CGpsFix Fix() {
    CGpsFix fix;
    fix.quality = 6;
    fix.time = 9000.5 + pass * 0.5 / 86400.0;
    fix.latitude = 0.8;
    fix.longitude = 0.2;
    fix.navigationAltitude = 1500;
    fix.gpsAltitude = 1550;
    ++pass;
    return fix;
  }
};

void BM_ContainerReports50(benchmark::State& state) {
  CRadarContainer container;
  Site site;
  for (auto _ : state) {
    site.Report(container);
    container.UpdateTargets(site.Fix());
  }
  state.counters["targets"] = container.GetCount();
}
BENCHMARK(BM_ContainerReports50)->Iterations(kPasses)->Unit(benchmark::kMicrosecond);

// The program saves the gear warning's state at most once per recovery
// interval (60 s by default), not on every pass.
uint32_t RecoveryInterval() { return 60000; }

void BM_TargetThreadPass50(benchmark::State& state) {
  CStateArchive::SetIntervalSource(&RecoveryInterval);
  CRadarContainer container;
  CTargetThread thread(&container);
  Site site;
  for (auto _ : state) {
    state.PauseTiming();
    site.Report(container);
    thread.OnFix(site.Fix());
    state.ResumeTiming();
    thread.RunOnce();
  }
  state.counters["targets"] = container.GetCount();
  CStateArchive::SetIntervalSource(nullptr);
}
BENCHMARK(BM_TargetThreadPass50)->Iterations(kPasses)->Unit(benchmark::kMicrosecond);
}  // namespace
