// Nearest-landable and in-range searches over 50 000 waypoints around the
// world (k-d tree against a plain scan), the per-fix work of the
// nearest-landable search, and what one waypoint costs in memory.
#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "core/geo/Geodesy.h"
#include "core/memory/FixedAllocPool.h"
#include "input/fix/GpsFix.h"
#include "waypoints/container/WpEnumMid.h"
#include "waypoints/select/NearestLandable.h"
#include "waypoints/select/WpSpatialIndex.h"

namespace {

// Measures the spatial index, the snapshot and the nearest-landable search on one shared random
// world. World() builds it on the first call, before the timed loop that asked for it: the
// container is filled, the snapshot taken from it, and the index built from the snapshot, in that
// order. The searches then walk through a list of query places and start over at its end. The sort
// and the index build work on objects of their own, so the shared snapshot and index stay as they
// were built.
constexpr int kPoints = 50000;

// The fixed seed gives a build the same world on every run. Members are destroyed in reverse
// order, so the index and the snapshot go before the container they were made from.
struct CWorld {
  CWorld() {
    InitFixedAllocPool();
    std::mt19937 rng(3);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    for (int i = 0; i < kPoints; ++i) {
      auto* wp = new CWpItem();
      wp->SetName(L"Waypoint " + std::to_wstring(i));
      wp->SetCode(L"W" + std::to_wstring(i % 100000));
      wp->SetCountry(L"DE");
      wp->SetFrequency(L"123.500");
      wp->longitude = (unit(rng) * 2 - 1) * geo::kPi;
      // The arcsine spreads the points evenly over the sphere's area. Half of them fall between 30
      // degrees south and north, since sin 30 is 0.5; evenly drawn latitudes would put only a
      // third there and crowd the poles.
      wp->latitude = std::asin(unit(rng) * 2 - 1);
      wp->style = int32_t(rng() % 22);
      wp->elevation = 500;
      wp->Unlock(ITF_LOCK_EXCLUSIVE);
      container.Add(wp);
      wp->Release();
      queries.emplace_back((unit(rng) * 2 - 1) * geo::kPi, std::asin(unit(rng) * 2 - 1));
    }
    snapshot.Refresh(&container);
    index.Build(snapshot);
  }
  CWpContainerBase container;
  CWpEnumMid snapshot;
  CWpSpatialIndex index;
  std::vector<std::pair<double, double>> queries;
};

CWorld& World() {
  static CWorld world;
  return world;
}

bool IsLandable(int32_t style) { return IsLandableStyle(style); }

void BM_NearestLandableIndex(benchmark::State& state) {
  CWorld& w = World();
  size_t q = 0;
  for (auto _ : state) {
    auto [lon, lat] = w.queries[q++ % w.queries.size()];
    benchmark::DoNotOptimize(w.index.Nearest(lon, lat, 1e9, IsLandable));
  }
}
BENCHMARK(BM_NearestLandableIndex);

// What the search would cost without the index: every point looked at.
void BM_NearestLandableScan(benchmark::State& state) {
  CWorld& w = World();
  std::vector<double> lon, lat;
  std::vector<int32_t> style;
  for (int32_t i = 0; i < w.snapshot.GetCount(); ++i) {
    // GetItem hands the item over locked and with a reference, so both Unlock and Release must
    // follow. Copying into plain arrays here keeps that cost out of the timed scan.
    CWpItem* wp = w.snapshot.GetItem(i, ITF_LOCK_SHARED);
    lon.push_back(wp->longitude);
    lat.push_back(wp->latitude);
    style.push_back(wp->style);
    wp->Unlock(ITF_LOCK_SHARED);
    wp->Release();
  }
  size_t q = 0;
  for (auto _ : state) {
    auto [qlon, qlat] = w.queries[q++ % w.queries.size()];
    double best = 1e300;
    int32_t found = -1;
    for (size_t i = 0; i < lon.size(); ++i) {
      if (!IsLandableStyle(style[i])) continue;
      const double d = FlatDistance(qlon, qlat, lon[i], lat[i], true, 0.0);
      if (d < best) {
        best = d;
        found = int32_t(i);
      }
    }
    benchmark::DoNotOptimize(found);
  }
}
BENCHMARK(BM_NearestLandableScan);

void BM_InRangeIndex(benchmark::State& state) {
  CWorld& w = World();
  const double radius = double(state.range(0)) * 1000.0;
  std::vector<int32_t> found;
  size_t q = 0, total = 0;
  for (auto _ : state) {
    auto [lon, lat] = w.queries[q++ % w.queries.size()];
    w.index.InRange(lon, lat, radius, found);
    total += found.size();
  }
  // q has counted the searches, so this is the mean number of points found: 2, 4 and 6 points in
  // three searches give 4.
  state.counters["points"] = benchmark::Counter(double(total) / double(q));
}
BENCHMARK(BM_InRangeIndex)->Arg(50)->Arg(200)->Arg(1000);

void BM_IndexBuild(benchmark::State& state) {
  CWorld& w = World();
  CWpSpatialIndex index;
  for (auto _ : state) index.Build(w.snapshot);
  state.counters["bytes_per_point"] = double(index.MemoryBytes()) / kPoints;
}
BENCHMARK(BM_IndexBuild)->Unit(benchmark::kMillisecond);

// One fix of the "Target" thread: the search once a minute of flight time,
// the 101 nearest refreshed, the rest in turn within the budget.
void BM_UpdateNearestLandablePerFix(benchmark::State& state) {
  CWorld& w = World();
  CNearestLandable search;
  CGpsFix fix;
  fix.reserveEnergyAltitude = 1500;
  double time = 1.0;
  size_t q = 0;
  for (auto _ : state) {
    auto [lon, lat] = w.queries[q++ % w.queries.size()];
    fix.longitude = lon;
    fix.latitude = lat;
    // Fix time counts in days, so a pass is one second later than the last and 60 passes make the
    // minute of flight time.
    fix.time = time += 1.0 / 86400.0;
    search.Update(w.snapshot, fix);
  }
}
BENCHMARK(BM_UpdateNearestLandablePerFix)->Unit(benchmark::kMillisecond);

void BM_SortByName(benchmark::State& state) {
  CWorld& w = World();
  // A separate enumerator, because sorting the shared snapshot would change the order the index
  // was built on.
  CWpEnumMid e(&w.container);
  for (auto _ : state) e.Sort(kSortName, true, 0);
}
BENCHMARK(BM_SortByName)->Unit(benchmark::kMillisecond);

// Memory of one waypoint: its pool block (the object) plus its texts.
void BM_MemoryPerWaypoint(benchmark::State& state) {
  CWorld& w = World();
  size_t heap = 0;
  for (auto _ : state) {
    // Starting again from zero keeps the sum to one pass, however many are run.
    heap = 0;
    for (int32_t i = 0; i < w.snapshot.GetCount(); ++i) {
      CWpItem* wp = w.snapshot.GetItem(i, ITF_LOCK_NONE);
      heap += wp->HeapBytes();
      wp->Release();
    }
  }
  CFixedBlockAlloc* sizeClass = FindSizeClass(GetFixedAlloc(), sizeof(CWpItem), nullptr);
  const double block = sizeClass ? double(sizeClass->GetBlockSize()) : double(sizeof(CWpItem));
  state.counters["object_bytes"] = double(sizeof(CWpItem));
  state.counters["pool_block_bytes"] = block;
  state.counters["text_bytes"] = double(heap) / kPoints;
  state.counters["container_slot_bytes"] = double(sizeof(void*));
  // Two pointers are counted for a point, 16 bytes where a pointer takes 8, although
  // container_slot_bytes shows one.
  state.counters["total_bytes"] = block + double(heap) / kPoints + 2 * double(sizeof(void*));
}
BENCHMARK(BM_MemoryPerWaypoint)->Iterations(1);

}  // namespace
