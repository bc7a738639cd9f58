// Reading a 10-hour flight logged every second (36,000 B records with seven
// extensions, about 2.3 MB): fixes per second of the whole read, the memory the
// loaded flight keeps, and the summary read of the same file.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "bench/support/BenchInputs.h"
#include "core/geo/UnitConverter.h"
#include "core/memory/FixedAllocPool.h"
#include "igc/FlightInfo.h"
#include "igc/FlightStats.h"
#include "igc/IgcFix.h"
#include "igc/IgcFlight.h"
#include "platform/os/fs/device_root.h"

namespace {

constexpr int kFixes = 10 * 3600;
const char* const kRoot = "/tmp/mv-bench-igc-read";
const wchar_t* const kFile = L"\\flight.igc";

void MakeFlight() {
  std::filesystem::create_directories(kRoot);
  // The temporary stream closes at the end of this statement, so the file is complete before
  // anything reads it.
  std::ofstream(std::string(kRoot) + "/flight.igc", std::ios::binary) << FlightIgcText(kFixes);
}

// Held as a function-local static: the library may call a benchmark function several times, and
// the file is written only on the first call. Each benchmark has its own, so either can run alone
// under a filter.
struct Setup {
  Setup() {
    InitFixedAllocPool();
    MakeFlight();
    plat::SetDeviceRoot(kRoot);
  }
};

void BM_IgcReadWholeFlight(benchmark::State& state) {
  static Setup setup;
  CFlightInfo info;
  info.Unlock(ITF_LOCK_EXCLUSIVE);
  auto* flight = new CIgcFlight(&info, nullptr);
  flight->Unlock(ITF_LOCK_EXCLUSIVE);
  int reserved = 0;
  for (auto _ : state) {
    // The same object reads the file in every pass. The exact count catches a short read, which
    // would look fast, and also fixes added to those of the pass before, which would give 72,000.
    if (flight->ReadTaskFromFile(kFile, reserved) != 1 || flight->GetFixCount() != kFixes)
      state.SkipWithError("flight not read");
  }
  state.SetItemsProcessed(int64_t(state.iterations()) * kFixes);
  state.counters["fix_size"] = double(sizeof(CIgcFix));
  // Capacity, not size, so the spare room left by the vector's growth is counted too.
  state.counters["kept_MB"] = double(flight->GetFixes().capacity() * sizeof(CIgcFix)) / 1e6;
  state.counters["file_MB"] = double(std::filesystem::file_size(std::string(kRoot) + "/flight.igc")) / 1e6;
  flight->Release();
}
BENCHMARK(BM_IgcReadWholeFlight)->Unit(benchmark::kMillisecond);

void BM_IgcSummary(benchmark::State& state) {
  static Setup setup;
  CFlightInfo info;
  info.Unlock(ITF_LOCK_EXCLUSIVE);
  // Declared after info, whose address it takes, so it is destroyed first.
  CIgcFlight flight(&info, nullptr);
  flight.Unlock(ITF_LOCK_EXCLUSIVE);
  CUnitConverter units;
  CFlightStats stats;
  bool hasStats = false;
  for (auto _ : state)
    if (!flight.ReadSummary(kFile, units, stats, hasStats)) state.SkipWithError("no summary");
}
BENCHMARK(BM_IgcSummary)->Unit(benchmark::kMillisecond);

}  // namespace
