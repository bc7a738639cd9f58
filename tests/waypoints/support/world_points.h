#pragma once
// Generated waypoints around the whole world, with crowds at the date line and
// at both poles, and an independent (haversine) distance to check searches by.
#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

#include "core/geo/Geodesy.h"

namespace wptest {

struct CWorldPoints {
  std::vector<double> lon, lat;
  std::vector<int32_t> style;
};

inline CWorldPoints MakeWorldPoints(size_t count, uint32_t seed) {
  std::mt19937 rng(seed);
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  CWorldPoints w;
  for (size_t i = 0; i < count; ++i) {
    double lon, lat;
    switch (i % 5) {
      case 0:  // next to the date line, either side
        lon = (unit(rng) < 0.5 ? 1 : -1) * (geo::kPi - unit(rng) * 0.01);
        lat = (unit(rng) - 0.5) * 2.0;
        break;
      case 1:  // near a pole
        lon = (unit(rng) * 2 - 1) * geo::kPi;
        lat = (unit(rng) < 0.5 ? 1 : -1) * (geo::kPi / 2 - unit(rng) * 0.02);
        break;
      default:  // evenly over the sphere
        lon = (unit(rng) * 2 - 1) * geo::kPi;
        lat = std::asin(unit(rng) * 2 - 1);
    }
    w.lon.push_back(lon);
    w.lat.push_back(lat);
    w.style.push_back(int32_t(rng() % 22));
  }
  return w;
}

inline double Haversine(double lon1, double lat1, double lon2, double lat2) {
  const double s1 = std::sin((lat2 - lat1) / 2), s2 = std::sin((lon2 - lon1) / 2);
  const double h = s1 * s1 + std::cos(lat1) * std::cos(lat2) * s2 * s2;
  return 2 * std::asin(std::min(1.0, std::sqrt(h))) * geo::kEarthRadius;
}

// Query positions: random ones plus the awkward places.
inline std::vector<std::pair<double, double>> MakeQueries(size_t randomCount, uint32_t seed) {
  std::vector<std::pair<double, double>> q = {
      {geo::kPi, 0},          {-geo::kPi, 0.001},        {geo::kPi - 1e-6, -0.01}, {0, geo::kPi / 2},
      {1.0, -geo::kPi / 2},   {-3.0, geo::kPi / 2 - 1e-4}, {0, 0},                 {2.5, 0.3}};
  std::mt19937 rng(seed);
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  for (size_t i = 0; i < randomCount; ++i)
    q.emplace_back((unit(rng) * 2 - 1) * geo::kPi, std::asin(unit(rng) * 2 - 1));
  return q;
}

}  // namespace wptest
