#include "flight/trace/TraceSimplify.h"

#include <cmath>
#include <cstdlib>
#include <utility>
#include <vector>

#include "core/geo/Geodesy.h"

namespace {
// Half a metre off a line, in radians: the points' own resolution (a float
// angle near 1 rad is 0.4 m), far below anything drawn.
const double kOnTheLine = 0.5 / geo::kEarthRadius;

double TraceSimplifyFlat(const TracePoint& a, const TracePoint& b, double cosFactor) {
  return FlatDistance(a.longitude, a.latitude, b.longitude, b.latitude, true, cosFactor);
}
}  // namespace

int32_t trace::SimplifyPoints(TracePoint* p, int32_t first, int32_t last, double tolerance, double spacing,
                              uint16_t bit) {
  for (int32_t i = first; i <= last; ++i) p[i].flags &= static_cast<uint16_t>(~bit);
  tolerance /= geo::kEarthRadius;
  spacing /= geo::kEarthRadius;
  const double cosFactor = CosMeanLatitude(p[first].latitude, p[last].latitude);
  std::vector<std::pair<int32_t, int32_t>> pending{{first, last}};
  while (!pending.empty()) {
    auto [a, b] = pending.back();
    pending.pop_back();
    if (b - a < 2) continue;
    const double ab = TraceSimplifyFlat(p[a], p[b], cosFactor);
    const double dx = (p[b].longitude - p[a].longitude) * cosFactor, dy = p[b].latitude - p[a].latitude;
    // Points on the line (within rounding) tie, and the tie goes to the one
    // nearest the middle: a straight glide splits in halves, not one point a pass.
    const int32_t middle = a + (b - a) / 2;
    int32_t candidate = -1;
    double offset = -1.0;
    for (int32_t k = a + 1; k < b; ++k) {
      double d = ab > 0 ? std::fabs(dx * (p[k].latitude - p[a].latitude) -
                                    dy * (p[k].longitude - p[a].longitude) * cosFactor) / ab
                        : TraceSimplifyFlat(p[k], p[a], cosFactor);
      if (d < kOnTheLine) d = 0;
      if (d > offset || (d == offset && std::abs(k - middle) < std::abs(candidate - middle))) {
        offset = d;
        candidate = k;
      }
    }
    if (offset < tolerance) continue;
    if (TraceSimplifyFlat(p[candidate], p[a], cosFactor) < spacing && TraceSimplifyFlat(p[candidate], p[b], cosFactor) < spacing) continue;
    p[candidate].flags |= bit;
    pending.push_back({candidate, b});
    pending.push_back({a, candidate});
  }
  p[first].flags |= bit;
  p[last].flags |= bit;
  int32_t marked = 0;
  for (int32_t i = first; i <= last; ++i) marked += (p[i].flags & bit) != 0;
  return marked;
}
