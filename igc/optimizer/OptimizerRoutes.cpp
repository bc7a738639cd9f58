// The dynamic programme's column update and the on-the-fly reduction.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "core/geo/Geodesy.h"
#include "igc/optimizer/FlightOptimizer.h"

namespace {
constexpr double kOptimizerRoutesOptRadius = 6370775.02;
constexpr double kJumpMetres = 100000.0;
constexpr double kWeights[opt::kLayers] = {1.0, 1.0, 1.0, 1.0, 1.0, 1.0};

// Every weight is 1.0: an integer length stays itself.
int32_t Weighted(int32_t metres, int32_t layer) {
  return kWeights[layer] == 1.0 ? metres : static_cast<int32_t>(metres * kWeights[layer]);
}

double Flat(const opt::SPoint& a, const opt::SPoint& b, bool exactFar, double cosFactor) {
  return FlatDistance(a.longitude, a.latitude, b.longitude, b.latitude, exactFar, cosFactor);
}
}  // namespace

namespace opt {
// The largest found first, then where it is: two passes the compiler runs on
// several k at once where one pass keeping both could not.
void BestBefore(const int32_t* distances, const int32_t* before, int32_t n, int32_t layer, int32_t& best,
                uint16_t& back) {
  auto value = [&](int32_t k) { return Weighted(distances[k], layer) + (before ? before[k] : 0); };
  int32_t largest = 0;
  if (before)
    for (int32_t k = 0; k < n; ++k) largest = std::max(largest, Weighted(distances[k], layer) + before[k]);
  else
    for (int32_t k = 0; k < n; ++k) largest = std::max(largest, Weighted(distances[k], layer));
  best = largest;
  back = 0;
  if (largest == 0) return;
  for (int32_t k = 0; k < n; ++k)
    if (value(k) == largest) {
      back = static_cast<uint16_t>(k);
      return;
    }
}

namespace {
bool SameBits(const SPoint& a, const SPoint& b) {
  return std::memcmp(&a.longitude, &b.longitude, 2 * sizeof(float)) == 0;
}
}  // namespace

uint32_t Moved(SLengthMemo& memo, const SPoint* points, int32_t count, int32_t method) {
  const bool sameRun = memo.count == count && memo.method == method;
  uint32_t moved = 0;
  for (int32_t i = 0; i < count; ++i)
    if (!sameRun || !SameBits(memo.points[i], points[i])) moved |= 1u << i;
  memo.count = count;
  memo.method = method;
  std::copy(points, points + count, memo.points);
  return moved;
}

double LegLength(const SPoint& a, const SPoint& b) {
  double distance = 0, bearing = 0;
  if (VincentyInverse(distance, bearing, a.longitude, a.latitude, b.longitude, b.latitude)) return distance;
  SphereDistanceBearing(distance, bearing, a.longitude, a.latitude, b.longitude, b.latitude);
  return distance;
}

double RouteLength(const SPoint* route, int32_t turnPoints) {
  double sum = 0;
  for (int32_t i = 0; i <= turnPoints; ++i) sum += LegLength(route[i], route[i + 1]);
  return sum;
}

double RouteLength(const SPoint* route, int32_t turnPoints, SLengthMemo& memo) {
  const bool sameRoute = memo.count == turnPoints + 2;
  double sum = 0;
  for (int32_t i = 0; i <= turnPoints; ++i) {
    if (!sameRoute || !SameBits(memo.points[i], route[i]) || !SameBits(memo.points[i + 1], route[i + 1]))
      memo.lengths[i] = LegLength(route[i], route[i + 1]);
    sum += memo.lengths[i];
  }
  memo.count = turnPoints + 2;
  std::copy(route, route + memo.count, memo.points);
  return sum;
}
}  // namespace opt

// The column of point n of the table; the columns before n are read from
// history (the table itself, or the open table a closed route grows from).
// Returns the cosine factor, 0 to abandon the step.
double CFlightOptimizer::UpdateRoutes(const opt::SRouteTable& history, opt::SRouteTable& table, int32_t n) {
  opt::STables& t = *m_tables;
  const opt::SPoint& newest = t.points[n];
  const double cosFactor = std::cos((static_cast<double>(t.points[0].latitude) + newest.latitude) / 2);
  const bool live = m_context.IsLiveInput();
  for (int32_t i = 0; i <= n; ++i) {
    const double metres = Flat(t.points[i], newest, false, cosFactor) * kOptimizerRoutesOptRadius;
    if (live && i >= m_committed && metres > kJumpMetres) return 0;
    t.distances[i] = static_cast<int32_t>(metres);
  }
  for (int32_t j = 0; j < opt::kLayers; ++j) {
    const int32_t* before = j > 0 ? history.best[j - 1] : nullptr;
    int32_t best = 0;
    uint16_t back = 0;
    opt::BestBefore(t.distances, before, n, j, best, back);
    // The newest point's own column of the layer below was made just now.
    const int32_t v = Weighted(t.distances[n], j) + (j > 0 ? table.best[j - 1][n] : 0);
    if (v > best) {
      best = v;
      back = static_cast<uint16_t>(n);
    }
    table.best[j][n] = best;
    table.back[j][n] = back;
    if (best <= table.total[j]) continue;
    table.total[j] = best;
    int32_t k = n;
    table.route[j][j + 1] = newest;
    for (int32_t layer = j; layer >= 0; --layer) {
      k = (k == n ? table : history).back[layer][k];
      table.route[j][layer] = t.points[k];
    }
  }
  return cosFactor;
}

// The route back to the launch, as if the flight ended there now.
void CFlightOptimizer::UpdateClosedRoute() {
  const SOptimizerFlight& flight = m_stepFlight;
  if (!flight.hasLaunch) return;
  opt::STables& t = *m_tables;
  const int32_t newest = m_newest, committed = m_committed;
  m_newest = newest + 1;
  t.points[m_newest] = {flight.landingTime + 10.0 / 86400.0, static_cast<float>(flight.launchLongitude),
                        static_cast<float>(flight.launchLatitude)};
  m_committed = m_newest + 1;
  // Routes of the open table that do not end at the launch are no closed
  // routes; the closed table keeps only the launch's column, the earlier
  // columns are the open table's.
  std::memcpy(t.closed.route, t.open.route, sizeof(t.closed.route));
  std::fill(std::begin(t.closed.total), std::end(t.closed.total), 0);
  if (UpdateRoutes(t.open, t.closed, m_newest) != 0) {
    const int32_t legs = std::clamp(m_stepLegs, 0, opt::kLayers - 1);
    m_closedDistance = t.closed.total[legs] > 0 ? opt::RouteLength(t.closed.route[legs], legs, m_closedLegs) : 0;
  }
  m_newest = newest;
  m_committed = committed;
}

bool CFlightOptimizer::Commit(const opt::SPoint& point) {
  opt::STables& t = *m_tables;
  t.points[++m_committed] = point;
  m_newest = m_committed;
  return UpdateRoutes(t.open, t.open, m_newest) != 0;
}

// Commits the point that bends the track most, or the newest when the chord
// grows too long; the closed route's turn points in between are kept first.
bool CFlightOptimizer::Reduce(double cosFactor) {
  opt::STables& t = *m_tables;
  const opt::SPoint& from = t.points[m_committed];
  const opt::SPoint& to = t.points[m_newest];
  float largest = 0;
  int32_t farthest = m_newest;
  for (int32_t k = m_committed + 1; k < m_newest; ++k) {
    const opt::SPoint& p = t.points[k];
    const float cross = (from.latitude - p.latitude) * (to.longitude - p.longitude) -
                        (from.longitude - p.longitude) * (to.latitude - p.latitude);
    if (std::fabs(cross) > largest) {
      largest = std::fabs(cross);
      farthest = k;
    }
  }
  const double chord = Flat(from, to, true, cosFactor);
  const double deviation = chord > 0 ? largest * cosFactor / chord : largest;
  if (deviation <= m_narrowTolerance && chord <= m_wideTolerance) return true;
  const opt::SPoint chosen = deviation > m_narrowTolerance ? t.points[farthest] : to;
  if (m_closedDistance > 0) {
    const double after = from.time;
    const opt::SPoint* route = t.closed.route[3];
    for (int32_t i = 0; i < 4; ++i)
      if (route[i].time > after && route[i].time < chosen.time && !Commit(route[i])) return false;
  }
  if (!Commit(chosen)) return false;
  if (m_commitLimit < m_committed) {
    m_wideTolerance *= 2;
    m_narrowTolerance *= 2;
    m_commitLimit = (m_commitLimit + 250) * 2 / 3;
  }
  return true;
}
