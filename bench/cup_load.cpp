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

#include "core/io/StrmUtil.h"
#include "core/memory/FixedAllocPool.h"
#include "platform/device_root.h"
#include "waypoints/container/WpContainer.h"

namespace {

constexpr int kPoints = 50000;

const char* const kPlaces[] = {"Bad Tölz", "Königsdorf", "Unterwössen", "Saint-Auban", "Sisteron", "Zell am See",
                               "Hahnweide", "Wasserkuppe", "Grenchen", "Münsingen", "Dörrenbach", "Aalen-Elchingen",
                               "Gap-Tallard", "Vinon", "Puimoisson", "Lüsse", "Oerlinghausen", "Pociūnai",
                               "Leszno", "Żar", "Čáslav", "Ager", "Fayence", "Kufstein"};
const char* const kKinds[] = {"",        " Nord",   " Süd",    " Kirche", " Kreuzung", " Bahnhof",
                              " Brücke", " Schloss", " Flugplatz", " Sender", " Gipfel", " Stausee"};
const char* const kCountries[] = {"DE", "AT", "CH", "FR", "IT", "PL", "CZ", "LT", "ES", "SI"};
const char* const kDescriptions[] = {"", "", "Grass strip, PPR", "Asphalt\\nTower 0800-1800 LT",
                                     "Outlanding field, crops in summer", "Mountain pass, \"Hut\" on top",
                                     "Power lines on the east side"};

// Degrees as "DDMM.mmmN" / "DDDMM.mmmE".
std::string Coordinate(double degrees, int degreeDigits, char positive, char negative) {
  const char letter = degrees < 0 ? negative : positive;
  long long milli = std::llround(std::fabs(degrees) * 60000.0);
  char text[32];
  std::snprintf(text, sizeof text, "%0*lld%02lld.%03lld%c", degreeDigits, milli / 60000, milli % 60000 / 1000,
                milli % 1000, letter);
  return text;
}

// One line per point, like the national files pilots load: a few airfields
// with runways and frequencies, mostly turn points and outlanding fields.
std::string NationalCupText() {
  std::mt19937 rng(20);
  auto pick = [&rng](auto& table) { return table[rng() % (sizeof table / sizeof table[0])]; };
  std::uniform_real_distribution<double> lat(43.0, 55.0), lon(-1.0, 24.0);
  std::string text = "name,code,country,lat,lon,elev,style,rwdir,rwlen,rwwidth,freq,desc,userdata,pics\r\n";
  for (int i = 0; i < kPoints; ++i) {
    const int style = int(rng() % 21) + 1;
    const bool airfield = style >= 2 && style <= 5;
    std::string name = std::string(pick(kPlaces)) + pick(kKinds);
    if (rng() % 4 == 0) name += " " + std::to_string(i);
    char code[16];
    std::snprintf(code, sizeof code, airfield ? "ED%02X" : "%c%c%03d", airfield ? int(i & 0xFF) : 'A' + i % 26,
                  'A' + i / 26 % 26, i % 1000);
    char elevation[16];
    if (rng() % 5 == 0)
      std::snprintf(elevation, sizeof elevation, "%dft", int(rng() % 9000));
    else
      std::snprintf(elevation, sizeof elevation, "%d.%dm", int(rng() % 3000), int(rng() % 10));
    text += "\"" + name + "\"," + code + "," + pick(kCountries) + ",";
    text += Coordinate(lat(rng), 2, 'N', 'S') + "," + Coordinate(lon(rng), 3, 'E', 'W') + ",";
    text += std::string(elevation) + "," + std::to_string(style) + ",";
    if (airfield || style == 3) {
      char runway[64];
      std::snprintf(runway, sizeof runway, "%d,%d.0m,%dm,\"%d.%03d\"", int(rng() % 36) * 10, 400 + int(rng() % 2600),
                    15 + int(rng() % 45), 118 + int(rng() % 19), int(rng() % 40) * 25);
      text += runway;
    } else {
      text += ",,,";
    }
    const std::string description = pick(kDescriptions);
    text += "," + (description.empty() ? std::string() : "\"" + description + "\"") + ",,\r\n";
  }
  return text;
}

// The file under a device root of its own, removed at exit.
const std::string& NationalCupFile() {
  // Never destroyed: the clean-up at exit still needs it.
  static const std::string& path = *new std::string([] {
    char root[] = "/tmp/mv-bench-cup-load-XXXXXX";
    if (!mkdtemp(root)) return std::string();
    plat::SetDeviceRoot(root);
    std::ofstream(std::string(root) + "/national.cup", std::ios::binary) << NationalCupText();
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
