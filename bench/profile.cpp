// Loading and saving a full profile (every section, both pages with all
// their screen items) through the device file system.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <unistd.h>

#include "config/settings/Settings.h"
#include "core/geo/UnitConverter.h"
#include "core/settings/XmlProfileArchive.h"
#include "platform/os/fs/device_root.h"

namespace {

// Times a settings object being saved to and loaded from an XML archive under a temporary device
// root. Each benchmark creates its BenchRoot before its settings, so the device root and active
// units are set first and outlast them.
const wchar_t kPath[] = L"\\profile.xml";

struct BenchRoot {
  BenchRoot() {
    // The process id keeps the directories of two runs at the same time apart.
    root = std::filesystem::temp_directory_path() / ("mv_bench_profile_" + std::to_string(::getpid()));
    std::filesystem::create_directories(root);
    plat::SetDeviceRoot(root.string());
    units.SetMetricUnits();
    g_activeUnits = &units;
  }
  ~BenchRoot() {
    // units is a member and dies after this body, so the global pointer is cleared first.
    g_activeUnits = nullptr;
    std::filesystem::remove_all(root);
  }
  std::filesystem::path root;
  CUnitConverter units;
};

void BM_SaveProfile(benchmark::State& state) {
  BenchRoot root;
  CSettings settings(true);
  CXmlProfileArchive archive;
  settings.profileArchive = &archive;
  for (auto _ : state) {
    uint8_t refresh = 0;
    benchmark::DoNotOptimize(settings.SaveProfileFile(kPath, refresh));
  }
}
BENCHMARK(BM_SaveProfile)->Unit(benchmark::kMillisecond);

void BM_LoadProfile(benchmark::State& state) {
  // The block below writes the file that the timed loop reads, outside the timing.
  BenchRoot root;
  {
    CSettings source(true);
    CXmlProfileArchive archive;
    source.profileArchive = &archive;
    uint8_t refresh = 0;
    source.SaveProfileFile(kPath, refresh);
  }
  CSettings settings(true);
  for (auto _ : state) {
    CXmlProfileArchive archive;
    archive.Open(kPath);
    settings.profileArchive = &archive;
    uint8_t first = 1;
    benchmark::DoNotOptimize(settings.LoadProfile(first, L"profile.xml"));
    // The archive ends with this pass, so settings must not keep its address.
    settings.profileArchive = nullptr;
  }
}
BENCHMARK(BM_LoadProfile)->Unit(benchmark::kMillisecond);

}  // namespace
