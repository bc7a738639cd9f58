// The largest triangle among the best two-turn-point route, and its closing gap.
#include <algorithm>
#include <cmath>

#include "core/geo/Geodesy.h"
#include "flight/trace/FlightTrace.h"
#include "igc/optimizer/FlightOptimizer.h"
#include "input/fix/GpsFix.h"

namespace {
// Corner triples out of the route's four points; on equal perimeters the earlier row wins.
constexpr int32_t kTriangles[4][3] = {{0, 1, 2}, {0, 1, 3}, {0, 2, 3}, {1, 2, 3}};

// Zero when the distance cannot be worked out, so that side adds nothing to a perimeter.
double Distance(const opt::SPoint& a, const opt::SPoint& b) {
  double distance = 0, bearing = 0;
  if (!DistanceBearing(distance, bearing, a.longitude, a.latitude, b.longitude, b.latitude)) return 0;
  return distance;
}
}  // namespace

void CFlightOptimizer::TrackTriangle() {
  const opt::SRouteTable& open = m_tables->open;
  if (open.total[2] == 0) return;
  const opt::SPoint* p = open.route[2];
  double* lengths = m_trianglePairs.lengths;
  const uint32_t moved = opt::Moved(m_trianglePairs, p, 4, GetDistCalcMethod());
  // i numbers the pairs 01, 02, 03, 12, 13, 23; when only point 3 moved, just lengths 2, 4 and 5
  // are measured again.
  for (int32_t a = 0, i = 0; a < 4; ++a)
    for (int32_t b = a + 1; b < 4; ++b, ++i)
      if (moved & (1u << a | 1u << b)) lengths[i] = Distance(p[a], p[b]);
  double pairs[4][4] = {};
  for (int32_t a = 0, i = 0; a < 4; ++a)
    for (int32_t b = a + 1; b < 4; ++b, ++i) pairs[a][b] = pairs[b][a] = lengths[i];
  int32_t winner = 0;
  double perimeter = -1, longest = 0;
  for (int32_t i = 0; i < 4; ++i) {
    const int32_t* v = kTriangles[i];
    const double sum = pairs[v[0]][v[1]] + pairs[v[1]][v[2]] + pairs[v[2]][v[0]];
    if (sum <= perimeter) continue;
    perimeter = sum;
    winner = i;
    longest = std::max({pairs[v[0]][v[1]], pairs[v[1]][v[2]], pairs[v[2]][v[0]]});
  }
  // An equal perimeter goes on, so the corners and shape are taken afresh; a smaller one leaves
  // the kept triangle alone.
  if (perimeter < m_trianglePerimeter) return;
  m_trianglePerimeter = perimeter;
  opt::SPoint t[3] = {p[kTriangles[winner][0]], p[kTriangles[winner][1]], p[kTriangles[winner][2]]};
  // Twice the signed area in longitude and latitude; swapping two corners of a negative one makes
  // the order counter-clockwise.
  float c = (t[2].latitude - t[0].latitude) * (t[1].longitude - t[0].longitude) -
            (t[1].latitude - t[0].latitude) * (t[2].longitude - t[0].longitude);
  if (c < 0) {
    std::swap(t[0], t[2]);
    c = -c;
  }
  // The stored order stays stable while a corner is kept.
  int32_t rotation = winner;
  // A match puts corner a back in slot j: a = 0 and j = 2 give rotation 1, and slot 2 takes t[3 %
  // 3], which is t[0].
  for (int32_t a = 0; a < 2; ++a)
    for (int32_t j = 0; j < 3; ++j)
      if (opt::SamePlace(t[a], m_triangle[j])) rotation = a - j + 3;
  for (int32_t i = 0; i < 3; ++i) m_triangle[i] = t[(rotation + i) % 3];
  // The cosine shrinks longitude differences to true width; an equilateral triangle comes to about
  // 0.43.
  m_triangleShape = longest > 0 ? std::cos(m_triangle[0].latitude) * c * geo::kEarthRadius * geo::kEarthRadius / 2 /
                                      longest / longest
                                : 0;
}

double CFlightOptimizer::GetTriangleClosingDistance(const CGpsFix& fix) const {
  const SOptimizerResults r = GetResults();
  if (r.trianglePerimeter < 1.0) return opt::kUnset;
  const SOptimizerFlight flight = m_context.GetFlight();
  double lon = flight.launchLongitude, lat = flight.launchLatitude;
  // A valid fix within 300 seconds of take-off, before or after, replaces the launch position.
  if (fix.quality >= fix::kOk && fix.latitude != fix::kUnset && fix.longitude != fix::kUnset &&
      flight.takeOffTime != opt::kUnset && std::fabs(fix.time - flight.takeOffTime) * 86400.0 <= 300.0) {
    lon = fix.longitude;
    lat = fix.latitude;
  } else if (!flight.hasLaunch) {
    return opt::kUnset;
  }
  // The stored corners may be out of time order after the swap and rotation, hence the maximum of
  // all three.
  const double after = std::max({r.triangle[0].time, r.triangle[1].time, r.triangle[2].time});
  const int32_t first = std::max(0, m_trace.FindByTime(after)), last = m_trace.FindByTime(flight.landingTime);
  double nearest = -1;
  opt::SPoint closest;
  for (const TracePoint& p : m_trace.CopyPoints(first, last)) {
    if (p.time <= after || p.time > flight.landingTime) continue;
    // The flat distance only ranks the points; the nearest one alone is measured exactly below.
    const double d = FlatDistance(p.longitude, p.latitude, lon, lat, false, 0);
    if (nearest >= 0 && d >= nearest) continue;
    nearest = d;
    closest = {p.time, p.longitude, p.latitude};
  }
  if (nearest < 0) return opt::kUnset;
  double gap = 0, bearing = 0;
  if (!VincentyInverse(gap, bearing, closest.longitude, closest.latitude, lon, lat)) return opt::kUnset;
  // With a 100 km perimeter, a 15 km gap gives 85 km, while a 20 km gap gives kUnset.
  return gap < 0.2 * r.trianglePerimeter ? r.trianglePerimeter - gap : opt::kUnset;
}
