// Loading national OpenAir files and answering, per fix, which airspaces are
// near: the 662-item Australian file, twenty copies of it (13 240 items), the
// same as a binary file, the per-fix query over 13 240 items with and
// without the spatial index, the warning pass per fix over both files, and
// the refresh of the list of airspaces at a point.
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <sys/resource.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "airspace/binary/BinaryAirspaceWriter.h"
#include "airspace/database/AirspaceContainer.h"
#include "airspace/dialogs/AirspaceListCtrl.h"
#include "airspace/enum/AirspaceEnum.h"
#include "airspace/enum/AirspaceIndex.h"
#include "airspace/warning/AirspaceWarnings.h"
#include "flight/notify/NotifyQueue.h"
#include "input/fix/GpsFix.h"
#include "core/geo/Geodesy.h"
#include "platform/os/fs/device_root.h"

namespace {

const char* const kRoot = "/tmp/mv-bench-airspace";
const wchar_t* const kOne = L"\\Airspace\\AirspaceAus-DAA.txt";
const wchar_t* const kTwenty = L"\\Airspace\\Twenty.txt";
const wchar_t* const kBinary = L"\\Airspace\\Twenty.qvb";

// Runs once per process; the benchmarks that call it later reuse the files. The device root has to
// be set before a load, since the paths above are handheld paths below it.
void SetUpFiles() {
  static bool done = false;
  if (done) return;
  done = true;
  std::filesystem::create_directories(std::string(kRoot) + "/Airspace");
  plat::SetDeviceRoot(kRoot);
  const std::string source = std::string(MV_BENCH_DATA_DIR) + "/airspace/AirspaceAus-DAA.txt";
  std::filesystem::copy_file(source, std::string(kRoot) + "/Airspace/AirspaceAus-DAA.txt",
                             std::filesystem::copy_options::overwrite_existing);
  std::ifstream in(source, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  std::ofstream out(std::string(kRoot) + "/Airspace/Twenty.txt", std::ios::binary);
  // The extra line end keeps the last line of one copy from running into the first line of the
  // next.
  for (int i = 0; i < 20; ++i) out << text.str() << "\n";
}

double MiB(double bytes) { return bytes / (1024.0 * 1024.0); }

// The caller owns the returned container and gives it back with Release.
CAirspaceContainer* Load(const wchar_t* path) {
  auto* db = new CAirspaceContainer();
  int error;
  db->LoadFile(path, error, true, true, true);
  return db;
}

// Only the load and the item count are timed. Counting points, reading the heap and releasing the
// database happen while the clock is paused, and the release in each round keeps databases from
// piling up.
void LoadBenchmark(benchmark::State& state, const wchar_t* path) {
  SetUpFiles();
  int items = 0;
  int64_t points = 0;
  // Taken once before the loop, so the held memory of each round is measured against the same
  // starting point.
  const size_t heapBefore = mallinfo2().uordblks;
  double heldMiB = 0;
  for (auto _ : state) {
    CAirspaceContainer* db = Load(path);
    items = db->GetCount();
    state.PauseTiming();
    points = 0;
    for (int i = 0; i < items; ++i) {
      CItfBase* item = db->GetAt(i, ITF_LOCK_NONE, 0);
      points += static_cast<CAirspaceItem*>(item)->pointCount;
      // GetAt hands out a reference even without a lock, so each one has to be returned.
      item->Release();
    }
    heldMiB = MiB(static_cast<double>(mallinfo2().uordblks - heapBefore));
    db->Release();
    state.ResumeTiming();
  }
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  state.counters["items"] = items;
  state.counters["points"] = static_cast<double>(points);
  state.counters["held_MiB"] = heldMiB;
  // Linux gives this value in kilobytes. It is the highest mark of the whole process and never
  // falls, so benchmarks run earlier in the same process count too.
  state.counters["peak_rss_MiB"] = usage.ru_maxrss / 1024.0;
}

void BM_OpenAirLoadAus(benchmark::State& state) { LoadBenchmark(state, kOne); }
void BM_OpenAirLoadTwenty(benchmark::State& state) { LoadBenchmark(state, kTwenty); }

// Writes the binary file from the loaded text file first. That work lies outside the timed loop,
// so only reading the binary file is measured.
void BM_BinaryLoadTwenty(benchmark::State& state) {
  SetUpFiles();
  {
    CAirspaceContainer* db = Load(kTwenty);
    std::vector<CAirspaceItem*> items;
    for (int i = 0; i < db->GetCount(); ++i) {
      CItfBase* item = db->GetAt(i, ITF_LOCK_NONE, 0);
      // The pointer is kept after its reference is returned, so the database must stay alive until
      // the file is written; it is released only after that.
      item->Release();
      items.push_back(static_cast<CAirspaceItem*>(item));
    }
    WriteBinaryAirspaceFile(kBinary, items.data(), static_cast<int>(items.size()), {});
    db->Release();
  }
  LoadBenchmark(state, kBinary);
}

// The database of twenty copies, its snapshot, its index and fixes over the country.
struct CQueryWorld {
  CAirspaceContainer* db;
  CAirspaceEnum* all;
  // Its answers are positions in the snapshot "all", so the two must be used together.
  CAirspaceIndex index;
  std::vector<CGeoPoint> fixes;

  CQueryWorld() {
    SetUpFiles();
    db = Load(kTwenty);
    all = new CAirspaceEnum(db);
    index.Build(*all);
    // The fixed seed gives the same fixes in each run, which keeps the results comparable.
    std::mt19937 random(11);
    // Degrees, 115 to 153 east and 12 to 38 south, turned into radians when stored. The range
    // stays far from the date line, so the query boxes need no wrapping.
    std::uniform_real_distribution<double> lon(115, 153), lat(-38, -12);
    for (int i = 0; i < 4096; ++i) fixes.push_back({lon(random) * geo::kDegToRad, lat(random) * geo::kDegToRad});
  }
};

// Built at the first call, which the benchmarks make before their timed loop, and kept until the
// process ends. They share it, so none of them may change or release its parts.
CQueryWorld& World() {
  static CQueryWorld* world = new CQueryWorld();
  return *world;
}

constexpr double kRange = 5000;  // metres around the fix

// Tests one candidate as the warning pass would: locked, distance to its boundary.
int Relate(CAirspaceEnum& all, int32_t position, const CGeoPoint& fix) {
  CAirspaceItem* item = all.GetAtItem(position, ITF_LOCK_SHARED, 1000);
  // An item that cannot be had counts as not near.
  if (!item) return 0;
  double distance;
  CGeoPoint nearest;
  item->GetHorizontalRelation(fix.x, fix.y, 0, 0, distance, nearest);
  // Gives back the lock together with the reference, so the kind named here must match the one
  // asked for above.
  ReleaseLockedItem(item, ITF_LOCK_SHARED);
  return distance <= kRange ? 1 : 0;
}

void BM_NearQueryIndexed(benchmark::State& state) {
  CQueryWorld& w = World();
  std::vector<int32_t> found;
  // Room reserved ahead and one vector reused for all rounds keep memory allocation mostly out of
  // the timing.
  found.reserve(4096);
  size_t i = 0;
  int64_t near = 0, candidates = 0;
  for (auto _ : state) {
    // Goes round the 4096 fixes: round 4096 uses fix 0 again.
    const CGeoPoint& fix = w.fixes[i++ % w.fixes.size()];
    w.index.Query(fix.x, fix.y, kRange, found);
    candidates += static_cast<int64_t>(found.size());
    for (int32_t p : found) near += Relate(*w.all, p, fix);
  }
  state.counters["items"] = w.all->GetCount();
  // The counter divides the sum by the number of rounds, giving a mean per fix. Candidates less
  // near ones shows how many the index offered in vain.
  state.counters["candidates_per_fix"] = benchmark::Counter(static_cast<double>(candidates), benchmark::Counter::kAvgIterations);
  state.counters["near_per_fix"] = benchmark::Counter(static_cast<double>(near), benchmark::Counter::kAvgIterations);
}

// The same answer from every item's box, without the index.
void BM_NearQueryLinear(benchmark::State& state) {
  CQueryWorld& w = World();
  size_t i = 0;
  int64_t near = 0;
  const int32_t count = w.all->GetCount();
  for (auto _ : state) {
    const CGeoPoint& fix = w.fixes[i++ % w.fixes.size()];
    // The range as an angle in radians: 5000 m on the earth's radius is about 0.00078.
    const double d = kRange / airspace::kEarthRadius;
    // West, north, east, south. A degree of longitude shrinks with the cosine of the latitude, so
    // the half width is divided by it: at 38 degrees south the cosine is about 0.79 and the box
    // spans about 1.27 times as much longitude as latitude.
    const CGeoBox area{fix.x - d / std::cos(fix.y), fix.y + d, fix.x + d / std::cos(fix.y), fix.y - d};
    for (int32_t p = 0; p < count; ++p) {
      // Read without a lock, for the box alone; only items whose box overlaps pay for the locked
      // distance test in Relate.
      CAirspaceItem* item = w.all->GetAtItem(p, ITF_LOCK_NONE, 0);
      const bool overlaps = GeoBoxesOverlap(item->box, area);
      item->Release();
      if (overlaps) near += Relate(*w.all, p, fix);
    }
  }
  state.counters["near_per_fix"] = benchmark::Counter(static_cast<double>(near), benchmark::Counter::kAvgIterations);
}

// The list of the airspaces at a tapped point, refreshed: the snapshot of the
// database by the tap's area and point, sorted by lower limit, and every row's text.
void BM_NearListRefresh(benchmark::State& state) {
  CQueryWorld& w = World();
  size_t i = 0;
  int64_t rows = 0;
  for (auto _ : state) {
    const CGeoPoint& fix = w.fixes[i++ % w.fixes.size()];
    const double d = 2000.0 / airspace::kEarthRadius;
    const CGeoBox area{fix.x - d / std::cos(fix.y), fix.y + d, fix.x + d / std::cos(fix.y), fix.y - d};
    CAirspaceEnum* list = AirspacesAtPoint(*w.db, area, fix);
    // Without DoNotOptimize the compiler could drop the building of a text nobody reads.
    for (int row = 0; row < list->GetCount(); ++row) benchmark::DoNotOptimize(AirspaceRowText(*list, row));
    rows += list->GetCount();
    // Each refresh gets a list of its own, and releasing it is part of the measured time.
    list->Release();
  }
  state.counters["items"] = w.all->GetCount();
  state.counters["rows_per_refresh"] = benchmark::Counter(static_cast<double>(rows), benchmark::Counter::kAvgIterations);
}

void BM_BuildIndex(benchmark::State& state) {
  CQueryWorld& w = World();
  CAirspaceIndex index;
  // The same index object is built again each round, so from the second round on the time includes
  // replacing the earlier content.
  for (auto _ : state) index.Build(*w.all);
  state.counters["items"] = index.GetItemCount();
}

// A glider at 1500 m and 30 m/s heading west from the Sydney basin, one fix a
// second: a whole warning pass (every item) per fix, as the "Target" thread
// runs it when the pass fits its time slice.
void WarningPassBenchmark(benchmark::State& state, const wchar_t* path) {
  SetUpFiles();
  CAirspaceContainer* db = Load(path);
  auto* all = new CAirspaceEnum(db);
  CNotifyQueue queue;
  CWarningContext context;
  context.queue = &queue;
  // The largest value there is, so that the time budget does not cut a pass short and each fix is
  // measured with its whole pass.
  context.budgetMs = 0xFFFFFFFFu;
  CGpsFix fix;
  fix.quality = fix::k3D;
  // Time is counted in days, which is why a second further on is 1/86400 below.
  fix.time = 46000.1;
  fix.latitude = -33.9 * geo::kDegToRad;
  fix.longitude = 151.3 * geo::kDegToRad;
  fix.navigationAltitude = fix.gpsAltitude = 1500;
  fix.groundSpeed = 30;
  // 270 degrees in radians, due west, matching the falling longitude in the loop.
  fix.track = 1.5 * geo::kPi;
  fix.flags = fix::kFlying;
  int64_t passes = 0, warned = 0;
  for (auto _ : state) {
    passes += EvaluateWarnings(*all, fix, context);
    warned += all->warning.warnedCount;
    fix.time += 1.0 / 86400;
    // One second at 30 m/s, as an angle: about 0.0000047 radians, divided by the cosine of 33.9
    // degrees (0.83) to give about 0.0000057 of longitude. It has to agree with groundSpeed and
    // track, or the position would contradict the motion the fix reports.
    fix.longitude -= 30.0 / airspace::kEarthRadius / std::cos(fix.latitude);
  }
  state.counters["items"] = all->GetCount();
  state.counters["passes_per_fix"] = benchmark::Counter(static_cast<double>(passes), benchmark::Counter::kAvgIterations);
  state.counters["warned_per_fix"] = benchmark::Counter(static_cast<double>(warned), benchmark::Counter::kAvgIterations);
  // The snapshot goes before the database it was made from.
  all->Release();
  db->Release();
}

void BM_WarningPassAus(benchmark::State& state) { WarningPassBenchmark(state, kOne); }
void BM_WarningPassTwenty(benchmark::State& state) { WarningPassBenchmark(state, kTwenty); }

}  // namespace

BENCHMARK(BM_WarningPassAus)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WarningPassTwenty)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_OpenAirLoadAus)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenAirLoadTwenty)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BinaryLoadTwenty)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NearQueryIndexed)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_NearQueryLinear)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BuildIndex)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NearListRefresh)->Unit(benchmark::kMillisecond);
