// Loading a national CUP file of 50 000 waypoints: the time of one load from
// the file, and its memory, measured in a forked child so that nothing the
// benchmark itself holds or has freed counts: the growth of the peak resident
// set during the load, and the heap the loaded waypoints keep.
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "bench/support/BenchInputs.h"
#include "core/io/StrmUtil.h"
#include "core/memory/FixedAllocPool.h"
#include "platform/os/fs/device_root.h"
#include "waypoints/container/WpContainer.h"

namespace {

constexpr int kPoints = 50000;

// The file under a device root of its own, removed at exit.
const std::string& NationalCupFile() {
  // Never destroyed: the clean-up at exit still needs it.
  static const std::string& path = *new std::string([] {
    char root[] = "/tmp/mv-bench-cup-load-XXXXXX";
    if (!mkdtemp(root)) return std::string();
    plat::SetDeviceRoot(root);
    std::ofstream(std::string(root) + "/national.cup", std::ios::binary) << NationalCupText(kPoints);
    std::atexit([] { std::filesystem::remove_all(std::filesystem::path(NationalCupFile()).parent_path()); });
    return std::string(root) + "/national.cup";
  }());
  return path;
}

bool LoadInto(CWpContainerBase& container) {
  if (NationalCupFile().empty()) return false;
  auto stream = OpenFileStream(L"\\national.cup");
  int32_t count = 0;
  return stream && container.ReadCup(stream.get(), count, 0, nullptr);
}

long StatusKilobytes(const char* key) {
  std::ifstream status("/proc/self/status");
  std::string word;
  while (status >> word)
    if (word == key) {
      long kb = 0;
      status >> kb;
      return kb;
    }
  return -1;
}

struct CLoadMemory {
  double peakRssGrowthMiB = -1;
  double heapKeptMiB = -1;
  double points = 0;
};

// In a fresh child: freed memory goes back to the system first, the peak
// resident mark is reset, then the file is loaded once.
CLoadMemory MeasureLoadMemory() {
  CLoadMemory result;
  int pipeEnds[2];
  if (pipe(pipeEnds) != 0) return result;
  const pid_t child = fork();
  if (child == 0) {
    close(pipeEnds[0]);
    malloc_trim(0);
    std::ofstream("/proc/self/clear_refs") << "5";
    const long rssBefore = StatusKilobytes("VmRSS:");
    const size_t heapBefore = mallinfo2().uordblks + mallinfo2().hblkhd;
    CLoadMemory measured;
    {
      auto* container = new CWpContainerBase();
      if (LoadInto(*container)) measured.points = container->GetCount();
      const size_t heapAfter = mallinfo2().uordblks + mallinfo2().hblkhd;
      measured.heapKeptMiB = double(heapAfter - heapBefore) / (1024.0 * 1024.0);
      measured.peakRssGrowthMiB = double(StatusKilobytes("VmHWM:") - rssBefore) / 1024.0;
    }
    (void)!write(pipeEnds[1], &measured, sizeof measured);
    _exit(0);
  }
  close(pipeEnds[1]);
  if (child > 0) {
    if (read(pipeEnds[0], &result, sizeof result) != ssize_t(sizeof result)) result = CLoadMemory();
    waitpid(child, nullptr, 0);
  }
  close(pipeEnds[0]);
  return result;
}

void BM_CupLoad50000(benchmark::State& state) {
  InitFixedAllocPool();
  if (NationalCupFile().empty()) {
    state.SkipWithError("no temporary folder for the file");
    return;
  }
  const CLoadMemory memory = MeasureLoadMemory();
  double points = 0;
  for (auto _ : state) {
    CWpContainerBase container;
    if (!LoadInto(container)) {
      state.SkipWithError("the generated file did not load");
      break;
    }
    points = container.GetCount();
    state.PauseTiming();
    container.RemoveAll();
    state.ResumeTiming();
  }
  std::ifstream file(NationalCupFile(), std::ios::binary | std::ios::ate);
  state.counters["points"] = points;
  state.counters["file_MiB"] = double(file.tellg()) / (1024.0 * 1024.0);
  state.counters["peak_rss_growth_MiB"] = memory.peakRssGrowthMiB;
  state.counters["heap_kept_MiB"] = memory.heapKeptMiB;
  state.counters["child_points"] = memory.points;
}
BENCHMARK(BM_CupLoad50000)->Unit(benchmark::kMillisecond);

}  // namespace
