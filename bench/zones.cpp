// The zone test per fix: the navigator's step (with the nearest boundary
// point) and the plain inside test, for every zone kind, on a track that
// circles in and out of the zone at one fix a second.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "core/geo/Geodesy.h"
#include "core/geo/UnitConverter.h"
#include "waypoints/zone/OzTrack.h"

namespace {

constexpr double kSecond = 1.0 / 86400.0;

const wchar_t* const kZones[] = {
    L"OZ=0,R1=500m,A1=180",                   // cylinder
    L"OZ=0,R1=3km,A1=45",                     // sector
    L"OZ=0,R1=10km,A1=45,R2=500m,A2=180",     // keyhole
    L"OZ=0,R1=10km,A1=45,R2=2km,A2=0",        // annular sector
    L"OZ=0,R1=1km,Line=1",                    // line
    L"OZ=0,R1=20km,A1=180,AAT=1",             // assigned area (keeps and thins samples)
};
const char* const kNames[] = {"cylinder", "sector", "keyhole", "annulus", "line", "area"};

struct Fix {
  double lon;
  double lat;
};

void Prepare(COzTrack& zone, int kind) {
  CUnitConverter units;
  zone.ParseCup(true, kZones[kind], units);
  zone.longitude = 0.12;
  zone.latitude = 0.8;
  zone.radiusInUse = zone.r1;
}

// An hour of fixes on a wandering path through the zone and around it.
std::vector<Fix> Track(const COzTrack& zone) {
  std::vector<Fix> fixes;
  const double span = 1.5 * zone.r1;
  for (int i = 0; i < 3600; ++i) {
    const double distance = span * std::fabs(std::sin(i * 0.0031)) + 5.0;
    const double bearing = i * 0.013;
    Fix f{};
    Destination(f.lon, f.lat, zone.longitude, zone.latitude, distance, bearing);
    fixes.push_back(f);
  }
  return fixes;
}

void ZoneStep(benchmark::State& state) {
  COzTrack zone;
  Prepare(zone, int(state.range(0)));
  const std::vector<Fix> fixes = Track(zone);
  size_t i = 1;
  double now = 45000.5;
  for (auto _ : state) {
    const Fix& previous = fixes[i - 1];
    const Fix& fix = fixes[i];
    benchmark::DoNotOptimize(
        zone.Step(now + kSecond, fix.lon, fix.lat, 1000.0, now, previous.lon, previous.lat, false, nullptr, true));
    now += kSecond;
    if (++i == fixes.size()) i = 1;
  }
  state.SetLabel(kNames[state.range(0)]);
}

void ZoneInside(benchmark::State& state) {
  COzTrack zone;
  Prepare(zone, int(state.range(0)));
  const std::vector<Fix> fixes = Track(zone);
  size_t i = 0;
  for (auto _ : state) {
    const Fix& fix = fixes[i];
    benchmark::DoNotOptimize(zone.IsInside(fix.lon, fix.lat));
    if (++i == fixes.size()) i = 0;
  }
  state.SetLabel(kNames[state.range(0)]);
}

void ZoneOutline(benchmark::State& state) {
  COzTrack zone;
  Prepare(zone, int(state.range(0)));
  for (auto _ : state) {
    zone.FreeOutline();
    benchmark::DoNotOptimize(zone.BuildOutline());
  }
  state.SetLabel(kNames[state.range(0)]);
}

BENCHMARK(ZoneStep)->DenseRange(0, 5);
BENCHMARK(ZoneInside)->DenseRange(0, 5);
BENCHMARK(ZoneOutline)->DenseRange(0, 5);

}  // namespace
