// What the navboxes, the polar and the map read back from the trace: glide
// ratio, path distance, glide airspeed and the simplified line.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>
#include <vector>

#include "core/geo/Geodesy.h"
#include "flight/FlightSettings.h"
#include "flight/trace/FlightTrace.h"
#include "flight/trace/TraceSimplify.h"
#include "flight/wind/WindProfile.h"
#include "input/fix/GpsFix.h"

namespace {
constexpr double kUnset = -16384.0;
constexpr double kLongCircling = 3.0 * geo::kPi / 2.0;
constexpr double kGlideWindow = 300.0 / 86400.0;
// Half a metre off a line, in radians: the points' own resolution (a float
// angle near 1 rad is 0.4 m), far below anything drawn.
const double kOnTheLine = 0.5 / geo::kEarthRadius;

double Flat(const TracePoint& a, const TracePoint& b, double cosFactor) {
  return FlatDistance(a.longitude, a.latitude, b.longitude, b.latitude, true, cosFactor);
}

// The point of first..last farthest from both ends together.
int32_t Corner(const TracePoint* points, int32_t first, int32_t last, double& sum) {
  const double cosFactor = CosMeanLatitude(points[first].latitude, points[last].latitude);
  int32_t corner = first;
  sum = -1.0;
  for (int32_t k = first; k <= last; ++k) {
    const double d = Flat(points[k], points[first], cosFactor) + Flat(points[k], points[last], cosFactor);
    if (d > sum) {
      sum = d;
      corner = k;
    }
  }
  return corner;
}

// Still-air distance of one straight leg: the wind's share along the leg is
// taken out of the ground distance (a headwind shortened it, a tailwind
// lengthened it).
double AirDistance(const TracePoint& a, const TracePoint& b, double seconds, const CWindProfile& wind) {
  double distance = 0, bearing = 0;
  SphereDistanceBearing(distance, bearing, a.longitude, a.latitude, b.longitude, b.latitude);
  double direction = kUnset, speed = kUnset;
  wind.GetWindBetween(trace::DecodeFloat(a.navigationAltitude), trace::DecodeFloat(b.navigationAltitude), direction,
                      speed);
  if (direction == kUnset || speed == kUnset) return distance;
  return distance + std::cos(bearing - direction) * speed * seconds;
}
}  // namespace

double CFlightTrace::PathDistanceLocked(int32_t first, int32_t last) const {
  if (first < 0 || last >= m_count || first >= last) return kUnset;
  double sum = 0;
  Corner(m_points.get(), first, last, sum);
  return sum * geo::kEarthRadius;
}

double CFlightTrace::GetPathDistance(int32_t first, int32_t last) const {
  std::lock_guard<std::mutex> guard(m_lock);
  return PathDistanceLocked(first, last);
}

double CFlightTrace::GetGlideRatio(bool limitToTime) const {
  const double window = ReadFlightSettings().glideRatioSecs / 86400.0;
  std::lock_guard<std::mutex> guard(m_lock);
  if (m_count <= 0 || !(m_points[m_count - 1].flags & fix::kThermalDetection)) return kUnset;
  int32_t end = m_count - 1;
  while (end > 0 && trace::IsCircling(m_points[end])) --end;
  int32_t start = end;
  for (; start > 0; --start) {
    const TracePoint& p = m_points[start - 1];
    if (limitToTime && p.time < m_points[end].time - window) break;
    if (!(p.flags & fix::kThermalDetection)) break;
    if (trace::IsCircling(p) && p.accumulatedTurn > kLongCircling) break;
  }
  if (start > 0) --start;
  const double distance = PathDistanceLocked(start, end);
  const double from = trace::DecodeFloat(m_points[start].energyAltitude);
  const double to = trace::DecodeFloat(m_points[end].energyAltitude);
  if (distance == kUnset || from == kUnset || to == kUnset) return kUnset;
  const double loss = from - to;
  if (loss == 0.0) return 999.0;
  return std::clamp(distance / loss, -999.0, 999.0);
}

double CFlightTrace::GetGlideAirspeed(const CWindProfile& wind) const {
  std::lock_guard<std::mutex> guard(m_lock);
  if (m_count <= 0) return kUnset;
  int32_t end = m_count - 1;
  while (end > 0 && trace::IsCircling(m_points[end])) --end;
  int32_t start = end;
  while (start > 0 && !trace::IsCircling(m_points[start - 1]) &&
         m_points[end].time - m_points[start - 1].time <= kGlideWindow)
    --start;
  if (m_points[end].time < m_points[start].time) return kUnset;
  double sum = 0;
  const int32_t corner = Corner(m_points.get(), start, end, sum);
  double air = 0, seconds = 0;
  for (auto [a, b] : {std::pair{start, corner}, std::pair{corner, end}}) {
    const double duration = (m_points[b].time - m_points[a].time) * 86400.0;
    if (!(duration > 0)) continue;
    air += AirDistance(m_points[a], m_points[b], duration, wind);
    seconds += duration;
  }
  return seconds > 0 ? air / seconds : kUnset;
}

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
    const double ab = Flat(p[a], p[b], cosFactor);
    const double dx = (p[b].longitude - p[a].longitude) * cosFactor, dy = p[b].latitude - p[a].latitude;
    // Points on the line (within rounding) tie, and the tie goes to the one
    // nearest the middle: a straight glide splits in halves, not one point a pass.
    const int32_t middle = a + (b - a) / 2;
    int32_t candidate = -1;
    double offset = -1.0;
    for (int32_t k = a + 1; k < b; ++k) {
      double d = ab > 0 ? std::fabs(dx * (p[k].latitude - p[a].latitude) -
                                    dy * (p[k].longitude - p[a].longitude) * cosFactor) / ab
                        : Flat(p[k], p[a], cosFactor);
      if (d < kOnTheLine) d = 0;
      if (d > offset || (d == offset && std::abs(k - middle) < std::abs(candidate - middle))) {
        offset = d;
        candidate = k;
      }
    }
    if (offset < tolerance) continue;
    if (Flat(p[candidate], p[a], cosFactor) < spacing && Flat(p[candidate], p[b], cosFactor) < spacing) continue;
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

int32_t CFlightTrace::Simplify(int32_t first, int32_t last, double tolerance, double spacing, uint16_t bit) {
  std::lock_guard<std::mutex> guard(m_lock);
  if (bit == 0 || first < 0 || last >= m_count || first >= last) return -1;
  return trace::SimplifyPoints(m_points.get(), first, last, tolerance, spacing, bit);
}
