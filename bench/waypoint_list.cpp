// The waypoint list over 500 000 points (the generator's national CUP file):
// a sort by distance from a fix, which computes every point's navigation
// values first (asked: under 150 ms), and one scroll step, the texts of a
// page of rows moved on by one (asked: under 5 ms of CPU).
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <string>

#include "bench/support/BenchInputs.h"
#include "config/settings/Settings.h"
#include "core/geo/UnitConverter.h"
#include "core/io/StrmHeap.h"
#include "dialogs/waypoint/WaypointRows.h"
#include "input/fix/GpsFix.h"
#include "waypoints/container/WpContainer.h"
#include "waypoints/container/WpGlobals.h"

namespace {

constexpr int kPoints = 500000;
constexpr int kRowsPerPage = 20;

struct ListData {
  CUnitConverter units;
  CWaypointRows rows;
  CGpsFix fix;
  bool loaded = false;
};

ListData& Data() {
  static ListData* data = [] {
    auto* d = new ListData;
    CreateGlobalSettings();
    g_activeUnits = &d->units;
    const std::string text = NationalCupText(kPoints);
    CStrmHeap stream;
    uint32_t written = 0;
    stream.Write(text.data(), static_cast<uint32_t>(text.size()), &written);
    stream.Seek(0, 0, nullptr);
    int32_t count = 0;
    d->loaded = GetWpContainer()->ReadCup(&stream, count, 0, nullptr) && GetWpContainer()->GetCount() == kPoints;
    d->rows.Fill(GetWpContainer(), nullptr);
    d->fix.Clear();
    d->fix.quality = 3;
    d->fix.time = 46000.5;
    d->fix.latitude = 49.0 * M_PI / 180;
    d->fix.longitude = 11.0 * M_PI / 180;
    d->fix.gpsAltitude = d->fix.navigationAltitude = d->fix.energyAltitude = d->fix.reserveEnergyAltitude = 1500;
    d->fix.track = 0;
    d->fix.groundSpeed = 25;
    return d;
  }();
  return *data;
}

void BM_WaypointListSortByDistance(benchmark::State& state) {
  ListData& d = Data();
  if (!d.loaded) {
    state.SkipWithError("the generated points did not load");
    return;
  }
  int32_t sort = 4;
  for (auto _ : state) {
    d.rows.Sort(sort, 0, &d.fix);
    sort = -sort;  // each run starts from the other order
  }
  state.counters["points"] = d.rows.GetCount();
}
BENCHMARK(BM_WaypointListSortByDistance)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_WaypointListScrollStep(benchmark::State& state) {
  ListData& d = Data();
  if (!d.loaded) {
    state.SkipWithError("the generated points did not load");
    return;
  }
  d.rows.Sort(4, 0, &d.fix);
  SWaypointRow row;
  int32_t top = 0;
  for (auto _ : state) {
    top = (top + 1) % (d.rows.GetCount() - kRowsPerPage);
    for (int32_t i = top; i < top + kRowsPerPage; ++i) d.rows.RowTexts(i, &d.fix, row);
    benchmark::DoNotOptimize(row);
  }
}
BENCHMARK(BM_WaypointListScrollStep)->Unit(benchmark::kMicrosecond);

}  // namespace

namespace {

// The sort alone, on the values the last computation left in the points.
void BM_WaypointListSortStoredDistances(benchmark::State& state) {
  ListData& d = Data();
  if (!d.loaded) {
    state.SkipWithError("the generated points did not load");
    return;
  }
  d.rows.Sort(4, 0, &d.fix);
  int32_t sort = -4;
  for (auto _ : state) {
    d.rows.Sort(sort, 0, nullptr);
    sort = -sort;
  }
}
BENCHMARK(BM_WaypointListSortStoredDistances)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace
