/*
 * Times the sphere and ellipsoid forms of distance with bearing and of the destination point, and
 * the flat distance, on the same four legs. Two templates take the function under test as a
 * parameter, so both earth models run through the same loop. Results go through DoNotOptimize, or
 * the compiler could drop the work.
 */
#include "core/geo/Geodesy.h"

#include <benchmark/benchmark.h>

namespace {
// A spread of task-leg lengths from a few kilometres to a few hundred.
struct CLeg {
  double lon1, lat1, lon2, lat2;
};
// Radians, longitude first: the first leg's 0.0014 of latitude is about 9 km. The i & 3 in the
// loops relies on exactly four entries.
constexpr CLeg kLegs[] = {{0.1380, 0.8116, 0.1400, 0.8130},
                          {0.1972, 0.8238, 0.2112, 0.8168},
                          {-0.0175, 0.9076, 0.0410, 0.8517},
                          {0.3211, -0.5917, 0.4887, -0.4573}};

template <bool (*Fn)(double&, double&, double, double, double, double)>
void DistanceAndBearing(benchmark::State& state) {
  size_t i = 0;
  for (auto _ : state) {
    const CLeg& leg = kLegs[i++ & 3];
    double s, az;
    benchmark::DoNotOptimize(Fn(s, az, leg.lon1, leg.lat1, leg.lon2, leg.lat2));
    benchmark::DoNotOptimize(s);
    benchmark::DoNotOptimize(az);
  }
}

template <bool (*Fn)(double&, double&, double, double, double, double)>
void DestinationPoint(benchmark::State& state) {
  size_t i = 0;
  for (auto _ : state) {
    const CLeg& leg = kLegs[i++ & 3];
    double lon, lat;
    // i has already moved on, so legs 0, 1, 2 and 3 go with distances of 100000, 150000, 200000
    // and 50000.
    benchmark::DoNotOptimize(Fn(lon, lat, leg.lon1, leg.lat1, 50000.0 * (1 + (i & 3)), leg.lon2));
    benchmark::DoNotOptimize(lon);
    benchmark::DoNotOptimize(lat);
  }
}

void FlatDistanceWithFactor(benchmark::State& state) {
  size_t i = 0;
  for (auto _ : state) {
    const CLeg& leg = kLegs[i++ & 3];
    benchmark::DoNotOptimize(FlatDistance(leg.lon1, leg.lat1, leg.lon2, leg.lat2, false, 0.68));
  }
}
}  // namespace

BENCHMARK(DistanceAndBearing<&SphereDistanceBearing>)->Name("DistanceBearing/sphere");
BENCHMARK(DistanceAndBearing<&VincentyInverse>)->Name("DistanceBearing/ellipsoid");
BENCHMARK(DestinationPoint<&SphereDestination>)->Name("Destination/sphere");
BENCHMARK(DestinationPoint<&VincentyDirect>)->Name("Destination/ellipsoid");
BENCHMARK(FlatDistanceWithFactor)->Name("FlatDistance/cosine_given");
