// What the navboxes, the polar and the map read back from the trace: glide
// ratio, path distance, glide airspeed and the simplified line.
#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "core/geo/Geodesy.h"
#include "flight/FlightSettings.h"
#include "flight/trace/FlightTrace.h"
#include "flight/trace/TraceSimplify.h"
#include "flight/wind/WindProfile.h"
#include "input/fix/GpsFix.h"

namespace {
constexpr double kTraceAnalysisUnset = -16384.0;
constexpr double kLongCircling = 3.0 * geo::kPi / 2.0;
constexpr double kGlideWindow = 300.0 / 86400.0;

double TraceAnalysisFlat(const TracePoint& a, const TracePoint& b, double cosFactor) {
  return FlatDistance(a.longitude, a.latitude, b.longitude, b.latitude, true, cosFactor);
}

// The point of first..last farthest from both ends together.
int32_t Corner(const TracePoint* points, int32_t first, int32_t last, double& sum) {
  // One cosine for all points keeps their sums comparable; the sum stays in radians until
  // PathDistanceLocked scales it.
  const double cosFactor = CosMeanLatitude(points[first].latitude, points[last].latitude);
  int32_t corner = first;
  // Below any real sum, so the first point is taken even when first equals last and the distance
  // is 0.
  sum = -1.0;
  for (int32_t k = first; k <= last; ++k) {
    const double d = TraceAnalysisFlat(points[k], points[first], cosFactor) + TraceAnalysisFlat(points[k], points[last], cosFactor);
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
  double direction = kTraceAnalysisUnset, speed = kTraceAnalysisUnset;
  wind.GetWindBetween(trace::DecodeFloat(a.navigationAltitude), trace::DecodeFloat(b.navigationAltitude), direction,
                      speed);
  if (direction == kTraceAnalysisUnset || speed == kTraceAnalysisUnset) return distance;
  // direction is where the wind comes from: flying straight into 5 m/s for 100 s, a leg of 3000 m
  // over the ground is 3500 m through the air.
  return distance + std::cos(bearing - direction) * speed * seconds;
}
}  // namespace

// Measures first to corner to last, not the sum of all steps, so small wiggles do not lengthen the
// path. Needs at least two points.
double CFlightTrace::PathDistanceLocked(int32_t first, int32_t last) const {
  if (first < 0 || last >= m_count || first >= last) return kTraceAnalysisUnset;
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
  if (m_count <= 0 || !(m_points[m_count - 1].flags & fix::kThermalDetection)) return kTraceAnalysisUnset;
  int32_t end = m_count - 1;
  while (end > 0 && trace::IsCircling(m_points[end])) --end;
  int32_t start = end;
  // Walks back until the time window, a point without the flag or a long circling ends the glide.
  // A closed run holds its full turn at its newest point, so one of more than 270 degrees stops
  // the walk there, while a shorter one is passed through.
  for (; start > 0; --start) {
    const TracePoint& p = m_points[start - 1];
    if (limitToTime && p.time < m_points[end].time - window) break;
    if (!(p.flags & fix::kThermalDetection)) break;
    if (trace::IsCircling(p) && p.accumulatedTurn > kLongCircling) break;
  }
  // Takes in the point that stopped the walk as the start of the glide.
  if (start > 0) --start;
  const double distance = PathDistanceLocked(start, end);
  const double from = trace::DecodeFloat(m_points[start].energyAltitude);
  const double to = trace::DecodeFloat(m_points[end].energyAltitude);
  if (distance == kTraceAnalysisUnset || from == kTraceAnalysisUnset || to == kTraceAnalysisUnset) return kTraceAnalysisUnset;
  const double loss = from - to;
  if (loss == 0.0) return 999.0;
  // The sign tells loss from gain: 6000 m with 150 m lost gives 40, with 50 m gained -120.
  return std::clamp(distance / loss, -999.0, 999.0);
}

double CFlightTrace::GetGlideAirspeed(const CWindProfile& wind) const {
  std::lock_guard<std::mutex> guard(m_lock);
  if (m_count <= 0) return kTraceAnalysisUnset;
  int32_t end = m_count - 1;
  while (end > 0 && trace::IsCircling(m_points[end])) --end;
  int32_t start = end;
  // Goes back at most 300 s and stops at any circling point, unlike GetGlideRatio, which passes
  // short turns.
  while (start > 0 && !trace::IsCircling(m_points[start - 1]) &&
         m_points[end].time - m_points[start - 1].time <= kGlideWindow)
    --start;
  if (m_points[end].time < m_points[start].time) return kTraceAnalysisUnset;
  double sum = 0;
  const int32_t corner = Corner(m_points.get(), start, end, sum);
  double air = 0, seconds = 0;
  // Each leg has its own bearing and wind, so they are corrected separately. When the corner is an
  // end point, one leg has no duration and is skipped. Legs of 3500 m in 100 s and 1500 m in 50 s
  // give 5000 / 150 = 33.3 m/s.
  for (auto [a, b] : {std::pair{start, corner}, std::pair{corner, end}}) {
    const double duration = (m_points[b].time - m_points[a].time) * 86400.0;
    if (!(duration > 0)) continue;
    air += AirDistance(m_points[a], m_points[b], duration, wind);
    seconds += duration;
  }
  return seconds > 0 ? air / seconds : kTraceAnalysisUnset;
}

int32_t CFlightTrace::Simplify(int32_t first, int32_t last, double tolerance, double spacing, uint16_t bit) {
  std::lock_guard<std::mutex> guard(m_lock);
  // -1 tells the caller that nothing was marked: no bit given, or not two points inside the trace.
  if (bit == 0 || first < 0 || last >= m_count || first >= last) return -1;
  return trace::SimplifyPoints(m_points.get(), first, last, tolerance, spacing, bit);
}
