#pragma once
// The longest route through a flight's fixes in order with that many turn
// points: a dynamic programme over every fix on a local plane, reported on the
// ellipsoid. Slow and plain, to check the optimiser against.
#include <algorithm>
#include <cmath>
#include <vector>

#include "core/geo/Geodesy.h"

namespace mvtest {

struct SRouteFix {
  double lon, lat;  // radians
};

// toLast: the route must end at the last fix (a route back to the launch).
inline double ExhaustiveBest(const std::vector<SRouteFix>& fixes, int turnPoints, bool toLast = false) {
  const size_t n = fixes.size();
  if (n == 0) return 0;
  double meanLat = 0;
  for (const SRouteFix& f : fixes) meanLat += f.lat / n;
  std::vector<double> x(n), y(n);
  for (size_t i = 0; i < n; ++i) {
    x[i] = fixes[i].lon * std::cos(meanLat) * geo::kEarthRadius;
    y[i] = fixes[i].lat * geo::kEarthRadius;
  }
  std::vector<std::vector<double>> best(turnPoints + 1, std::vector<double>(n, 0));
  std::vector<std::vector<size_t>> back(turnPoints + 1, std::vector<size_t>(n, 0));
  for (int j = 0; j <= turnPoints; ++j)
    for (size_t i = 0; i < n; ++i)
      for (size_t k = 0; k <= i; ++k) {
        const double v = std::hypot(x[i] - x[k], y[i] - y[k]) + (j > 0 ? best[j - 1][k] : 0);
        if (v > best[j][i]) {
          best[j][i] = v;
          back[j][i] = k;
        }
      }
  size_t end = toLast ? n - 1
                      : std::max_element(best[turnPoints].begin(), best[turnPoints].end()) - best[turnPoints].begin();
  std::vector<size_t> route{end};
  for (int j = turnPoints; j >= 0; --j) route.push_back(end = back[j][end]);
  double metres = 0;
  for (size_t i = 1; i < route.size(); ++i) {
    double d = 0, b = 0;
    VincentyInverse(d, b, fixes[route[i]].lon, fixes[route[i]].lat, fixes[route[i - 1]].lon, fixes[route[i - 1]].lat);
    metres += d;
  }
  return metres;
}

}  // namespace mvtest
