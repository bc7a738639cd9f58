// Reading a 10-hour flight logged every second (36,000 B records with seven
// extensions, about 2.3 MB): fixes per second of the whole read, the memory the
// loaded flight keeps, and the summary read of the same file.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "core/geo/UnitConverter.h"
#include "core/memory/FixedAllocPool.h"
#include "core/memory/FixedBlockAlloc.h"
#include "igc/FlightInfo.h"
#include "igc/FlightStats.h"
#include "igc/IgcFix.h"
#include "igc/IgcFlight.h"
#include "platform/device_root.h"

namespace {

constexpr int kFixes = 10 * 3600;
const char* const kRoot = "/tmp/mv-bench-igc-read";
const wchar_t* const kFile = L"\\flight.igc";

// A glider circling and gliding across midnight UTC.
void MakeFlight() {
  std::filesystem::create_directories(kRoot);
  std::ofstream out(std::string(kRoot) + "/flight.igc", std::ios::binary);
  out << "AXQW5Q1\r\nHFDTE150623\r\nHFPLTPILOT:Bench\r\nHFGTYGLIDERTYPE:ASG 29E\r\nHFFXA035\r\n"
         "I073638FXA3941ENL4246TAS4751GSP5254TRT5559VAT6063OAT\r\nJ020810WDI1115WVE\r\n"
         "C150623180000150623000102\r\nC0000000N00000000E\r\nC4630500N01403250EStart\r\n"
         "C4700000N01500000ETurn\r\nC4630500N01403250EFinish\r\nC0000000N00000000E\r\n";
  char line[128];
  for (int i = 0; i < kFixes; ++i) {
    const int t = (18 * 3600 + i) % 86400;
    const double lat = 46.5 + 0.3 * std::sin(i / 5000.0) + 0.002 * std::sin(i / 20.0);
    const double lon = 14.05 + 0.8 * std::sin(i / 7000.0) + 0.002 * std::cos(i / 20.0);
    const int latMilli = int(lat * 60000), lonMilli = int(lon * 60000);
    const int alt = 1500 + int(800 * std::sin(i / 900.0));
    snprintf(line, sizeof line, "B%02d%02d%02d%02d%05dN%03d%05dEA%05d%05d%03d%03d%05d%05d%03d%+05d%04d\r\n",
             t / 3600, t / 60 % 60, t % 60, latMilli / 60000, latMilli % 60000, lonMilli / 60000, lonMilli % 60000,
             alt - 30, alt, 12, 40 + i % 50, 9000 + i % 900, 10000 + i % 2000, i % 360, (i % 80) - 40, 150);
    out << line;
  }
  out << "LMQV::TKOFFLAND:1,20230615180000,20230616040000\r\nLMQV::ENDINFO\r\nG0123456789ABCDEF\r\n";
}

struct Setup {
  Setup() {
    InitFixedAllocPool();
    MakeFlight();
    plat::SetDeviceRoot(kRoot);
  }
};

int32_t PoolBlocksOfFix() {
  CFixedBlockAlloc* c = FindSizeClass(GetFixedAlloc(), sizeof(CIgcFix), nullptr);
  return c ? c->GetBlocksInUse() : 0;
}

void BM_IgcReadWholeFlight(benchmark::State& state) {
  static Setup setup;
  CFlightInfo info;
  info.Unlock(ITF_LOCK_EXCLUSIVE);
  auto* flight = new CIgcFlight(&info, nullptr);
  flight->Unlock(ITF_LOCK_EXCLUSIVE);
  int reserved = 0;
  for (auto _ : state) {
    if (flight->ReadTaskFromFile(kFile, reserved) != 1 || flight->GetCount() != kFixes)
      state.SkipWithError("flight not read");
  }
  state.SetItemsProcessed(int64_t(state.iterations()) * kFixes);
  const int32_t blocks = PoolBlocksOfFix();
  const double fixBytes = double(blocks) * double(FindSizeClass(GetFixedAlloc(), sizeof(CIgcFix), nullptr)->GetBlockSize());
  const double arrayBytes = double(flight->GetCapacity()) * sizeof(void*);
  state.counters["fix_size"] = double(sizeof(CIgcFix));
  state.counters["kept_MB"] = (fixBytes + arrayBytes) / 1e6;
  state.counters["file_MB"] = double(std::filesystem::file_size(std::string(kRoot) + "/flight.igc")) / 1e6;
  flight->Release();
}
BENCHMARK(BM_IgcReadWholeFlight)->Unit(benchmark::kMillisecond);

void BM_IgcSummary(benchmark::State& state) {
  static Setup setup;
  CFlightInfo info;
  info.Unlock(ITF_LOCK_EXCLUSIVE);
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
