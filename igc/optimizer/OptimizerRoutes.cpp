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
namespace {
// The largest found first, then where it is: two passes the compiler runs on
// several k at once where one pass keeping both could not.
template <typename Value>
void Largest(Value value, int32_t n, int32_t& best, uint16_t& back) {
  int32_t largest = 0;
  for (int32_t k = 0; k < n; ++k) largest = std::max(largest, value(k));
  best = largest;
  back = 0;
  if (largest == 0) return;
  for (int32_t k = 0; k < n; ++k)
    if (value(k) == largest) {
      back = static_cast<uint16_t>(k);
      return;
    }
}
}  // namespace

// Each case a loop of its own: one that weighs each k, or asks for the layer
// below at each k, runs one k at a time.
void BestBefore(const int32_t* distances, const int32_t* before, int32_t n, int32_t layer, int32_t& best,
                uint16_t& back) {
  if (kWeights[layer] != 1.0)
    Largest([&](int32_t k) { return Weighted(distances[k], layer) + (before ? before[k] : 0); }, n, best, back);
  else if (before)
    Largest([&](int32_t k) { return distances[k] + before[k]; }, n, best, back);
  else
    Largest([&](int32_t k) { return distances[k]; }, n, best, back);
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

namespace {
// The column's best for layer j, and the route it ends when it is the longest
// of the layer yet.
void SetColumn(const opt::SPoint* points, const opt::SRouteTable& history, opt::SRouteTable& table, int32_t n,
               int32_t j, int32_t best, uint16_t back) {
  table.best[j][n] = best;
  table.back[j][n] = back;
  if (best <= table.total[j]) return;
  table.total[j] = best;
  int32_t k = n;
  table.route[j][j + 1] = points[n];
  for (int32_t layer = j; layer >= 0; --layer) {
    k = (k == n ? table : history).back[layer][k];
    table.route[j][layer] = points[k];
  }
}

double CosFactor(const opt::SPoint* points, int32_t n) {
  return std::cos((static_cast<double>(points[0].latitude) + points[n].latitude) / 2);
}

int32_t Metres(const opt::SPoint& a, const opt::SPoint& b, double cosFactor) {
  return static_cast<int32_t>(Flat(a, b, false, cosFactor) * kOptimizerRoutesOptRadius);
}
}  // namespace

// The column of point n of the table; the columns before n are read from
// history (the table itself, or the open table a closed route grows from).
// Returns the cosine factor, 0 to abandon the step.
double CFlightOptimizer::UpdateRoutes(const opt::SRouteTable& history, opt::SRouteTable& table, int32_t n) {
  opt::STables& t = *m_tables;
  const opt::SPoint& newest = t.points[n];
  const double cosFactor = CosFactor(t.points, n);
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
    SetColumn(t.points, history, table, n, j, best, back);
  }
  return cosFactor;
}

// Folds point k's way to the launch into the launch column's bests.
void opt::SLaunchColumn::Fold(const STables& t, int32_t k, int32_t metres) {
  for (int32_t j = 0; j < kLayers; ++j) {
    const int32_t v = Weighted(metres, j) + (j > 0 ? t.open.best[j - 1][k] : 0);
    if (v > best[j]) {
      best[j] = v;
      back[j] = static_cast<uint16_t>(k);
    }
  }
}

// The launch's column of the closed table, the launch at slot n = m_newest + 1.
// The points before the newest and their open columns change only when a point
// is committed: their part of the column is kept, and a fix adds the newest.
double CFlightOptimizer::UpdateLaunchColumn(int32_t n) {
  opt::STables& t = *m_tables;
  const opt::SPoint& launch = t.points[n];
  const double cosFactor = CosFactor(t.points, n);
  opt::SLaunchColumn& kept = m_launchColumn;
  if (!kept.Holds(launch, t.points[0]) || kept.end > m_newest) kept.Start(launch, t.points[0]);
  for (; kept.end < m_newest; ++kept.end) kept.Fold(t, kept.end, Metres(t.points[kept.end], launch, cosFactor));
  opt::SLaunchColumn column = kept;
  column.Fold(t, m_newest, Metres(t.points[m_newest], launch, cosFactor));
  for (int32_t j = 0; j < opt::kLayers; ++j) {
    int32_t best = column.best[j];
    uint16_t back = column.back[j];
    // The launch itself: no way to go, only the layer below's route to it.
    const int32_t v = j > 0 ? t.closed.best[j - 1][n] : 0;
    if (v > best) {
      best = v;
      back = static_cast<uint16_t>(n);
    }
    SetColumn(t.points, t.open, t.closed, n, j, best, back);
  }
  return cosFactor;
}

// The route back to the launch, as if the flight ended there now.
void CFlightOptimizer::UpdateClosedRoute() {
  const SOptimizerFlight& flight = m_stepFlight;
  if (!flight.hasLaunch) return;
  opt::STables& t = *m_tables;
  const int32_t n = m_newest + 1;
  t.points[n] = {flight.landingTime + 10.0 / 86400.0, static_cast<float>(flight.launchLongitude),
                 static_cast<float>(flight.launchLatitude)};
  // Routes of the open table that do not end at the launch are no closed
  // routes; the closed table keeps only the launch's column, the earlier
  // columns are the open table's.
  std::memcpy(t.closed.route, t.open.route, sizeof(t.closed.route));
  std::fill(std::begin(t.closed.total), std::end(t.closed.total), 0);
  if (UpdateLaunchColumn(n) != 0) {
    const int32_t legs = std::clamp(m_stepLegs, 0, opt::kLayers - 1);
    m_closedDistance = t.closed.total[legs] > 0 ? opt::RouteLength(t.closed.route[legs], legs, m_closedLegs) : 0;
  }
}

bool CFlightOptimizer::Commit(const opt::SPoint& point) {
  opt::STables& t = *m_tables;
  m_launchColumn.end = 0;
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
