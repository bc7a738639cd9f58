// Loading an old "radar.txt" buddy list of n entries into the traffic alias
// database (merged entry by entry, then converted to "Radar.xml"): the cost
// should grow as n log n, the 100 000 entries of a large club list included.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "flight/traffic/RadarAlias.h"
#include "platform/os/fs/device_root.h"

namespace {

// A device root of its own with an empty "Radar" folder, removed at exit.
const std::string& RadarFolder() {
  static const std::string& path = *new std::string([] {
    char root[] = "/tmp/mv-bench-aliases-XXXXXX";
    if (!mkdtemp(root)) return std::string();
    plat::SetDeviceRoot(root);
    std::filesystem::create_directories(std::string(root) + "/Radar");
    std::atexit([] { std::filesystem::remove_all(std::filesystem::path(RadarFolder()).parent_path()); });
    return std::string(root) + "/Radar";
  }());
  return path;
}

// Distinct device ids in a shuffled order, each with a competition id.
void WriteTextList(int entries) {
  std::ofstream out(RadarFolder() + "/radar.txt", std::ios::binary);
  out << "[KESTRA]\r\n";
  char line[32];
  for (int i = 0; i < entries; ++i) {
    const unsigned id = (static_cast<unsigned>(i) * 2654435761u) & 0xFFFFFFu;
    std::snprintf(line, sizeof line, "%06X=C%d\r\n", id, i % 1000);
    out << line;
  }
}

void BM_LoadTextList(benchmark::State& state) {
  if (RadarFolder().empty()) {
    state.SkipWithError("no temporary folder for the list");
    return;
  }
  const int entries = static_cast<int>(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    std::filesystem::remove(RadarFolder() + "/Radar.xml");
    WriteTextList(entries);
    auto aliases = std::make_unique<CRadarAlias>();
    std::wstring error;
    state.ResumeTiming();
    const bool whole = aliases->Load(L"\\Radar", error, nullptr) && aliases->GetCount() == entries;
    state.PauseTiming();  // the database's clean-up is no part of the load
    aliases.reset();
    state.ResumeTiming();
    if (!whole) {
      state.SkipWithError("the list did not load whole");
      break;
    }
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_LoadTextList)->Arg(10000)->Arg(30000)->Arg(100000)->Complexity(benchmark::oNLogN)->Unit(benchmark::kMillisecond);

}  // namespace
