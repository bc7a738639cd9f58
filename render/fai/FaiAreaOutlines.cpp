// The two outlines (for each total P the third point C placed on a limit of
// the rule by the spherical law of cosines), the arcs of equal total and the
// inside test.
#include <algorithm>
#include <cmath>
#include <cwchar>

#include "config/settings/SettingsGroups.h"
#include "core/geo/Geodesy.h"
#include "core/screen/ScreenMetrics.h"
#include "render/fai/FaiArea.h"

namespace {
constexpr double kUnset = -16384.0;
constexpr double kShortestLeg = 10000.0;  // m
constexpr int32_t kSteps = 10;
constexpr double kArcStep = 0.12401023632591289;  // 135 degrees over 19 steps

// 1, 2 or 5 times a power of ten for the spacing of the arcs.
double ArcStep(double spacing) {
  double s = 1;
  while (spacing > 10) {
    spacing /= 10;
    s *= 10;
  }
  if (spacing > 7.5) return s * 10;
  if (spacing > 3.5) return s * 5;
  if (spacing > 1.5) return s * 2;
  return s;
}
}  // namespace

// The known leg in radians of arc, with the rule's fractions.
struct CFaiArea::SLeg {
  double c = 0, theta = 0;
  double f = 0, p28 = 0, p25 = 0, p45 = 0;
  SFaiVertex a;
  // C for a total P with BC = bc (both radians of arc); with fromA the given side is AC.
  SFaiVertex Place(double p, double side, bool fromA = false) const {
    const double bc = fromA ? p - c - side : side;
    const double ac = p - c - bc;
    double cosAlpha = (std::cos(bc) - std::cos(ac) * std::cos(c)) / (std::sin(ac) * std::sin(c));
    cosAlpha = std::clamp(cosAlpha, -1.0, 1.0);
    SFaiVertex v;
    Destination(v.lon, v.lat, a.lon, a.lat, ac * geo::kEarthRadius, theta + std::acos(cosAlpha));
    // Longitudes stay continuous with A, also across the date line.
    v.lon = a.lon + NormalizeAngleSigned(v.lon - a.lon);
    return v;
  }
};

void CFaiArea::SetPoints(double lon1, double lat1, double lon2, double lat2, bool side) {
  SFaiVertex a{lon1, lat1}, b{lon2, lat2};
  if (!side) std::swap(a, b);
  if (a.lon == m_a.lon && a.lat == m_a.lat && b.lon == m_b.lon && b.lat == m_b.lat) return;
  m_a = a;
  m_b = b;
  m_smallCount = m_largeCount = m_arcCount = kToCompute;
}

void CFaiArea::Reset() {
  m_smallCount = m_largeCount = m_arcCount = 0;
  m_a = m_b = SFaiVertex{kUnset, kUnset};
}

bool CFaiArea::Leg(SLeg& leg) const {
  double d = 0;
  if (m_a.lon == kUnset || !DistanceBearing(d, leg.theta, m_a.lon, m_a.lat, m_b.lon, m_b.lat) || d < kShortestLeg)
    return false;
  leg.c = d / geo::kEarthRadius;
  leg.a = m_a;
  return true;
}

void CFaiArea::ComputeOutlines(const CTaskOptionSettings& rule) {
  ++m_computations;
  m_rule[0] = rule.faiDist;
  m_rule[1] = rule.fac28;
  m_rule[2] = rule.fac25;
  m_rule[3] = rule.fac45;
  m_minimumTotal = 1000000.0;
  m_maximumTotal = 0;
  m_smallCount = m_largeCount = 0;
  SLeg leg;
  if (!Leg(leg)) return;
  leg.f = rule.faiDist / geo::kEarthRadius;
  leg.p28 = rule.fac28;
  leg.p25 = rule.fac25;
  leg.p45 = rule.fac45;
  ComputeSmall(leg);
  ComputeLarge(leg);
}

void CFaiArea::ComputeSmall(const SLeg& leg) {
  const double pMin = leg.c / (1 - 2 * leg.p28), pMax = std::min(leg.c / leg.p28, leg.f);
  if (pMax <= pMin) return;
  m_minimumTotal = std::min(m_minimumTotal, pMin);
  m_maximumTotal = std::max(m_maximumTotal, pMax);
  const double step = (pMax - pMin) / kSteps;
  for (int32_t k = 0; k < kSteps; ++k) {
    const double p = pMin + k * step;
    m_small[k] = leg.Place(p, leg.p28 * p);
    m_small[29 - k] = leg.Place(p, leg.p28 * p, true);
  }
  const double first = leg.p28 * pMax, last = (1 - leg.p28) * pMax - leg.c;
  for (int32_t j = 0; j < kSteps; ++j) m_small[10 + j] = leg.Place(pMax, first + (last - first) * j / 9);
  m_smallCount = kSmallVertices;
}

void CFaiArea::ComputeLarge(const SLeg& leg) {
  const double both = 1 - leg.p25 - leg.p45;
  int32_t& n = m_largeCount;
  double m = 0;
  // Phase 1: BC at 25 % while AB is below 45 %.
  double lo = std::max(leg.f, leg.c / leg.p45), hi = leg.c / both;
  if (hi > lo) {
    m_maximumTotal = std::max(m_maximumTotal, hi);
    for (int32_t j = 0; j < kSteps; ++j) {
      const double p = lo + j * (hi - lo) / kSteps;
      m_large[n++] = leg.Place(p, leg.p25 * p);
    }
  }
  // Phase 2: AC and BC at 45 %, closed at AB = 25 %.
  lo = std::max(leg.f, leg.c / both);
  hi = leg.c / leg.p25;
  if (hi > lo) {
    m = lo;
    m_minimumTotal = std::min(m_minimumTotal, lo);
    m_maximumTotal = std::max(m_maximumTotal, hi);
    const int32_t first = n;
    for (int32_t j = 0; j < kSteps; ++j) {
      const double p = lo + j * (hi - lo) / kSteps;
      m_large[first + j] = leg.Place(p, leg.p45 * p, true);
      m_large[first + 29 - j] = leg.Place(p, leg.p45 * p);
    }
    const double from = (1 - leg.p45) * hi - leg.c, step = (leg.p45 * hi - from) / kSteps;
    for (int32_t j = 0; j < kSteps; ++j) m_large[first + 10 + j] = leg.Place(hi, from + j * step);
    n += 30;
  }
  // Phase 3: AC at 25 %, downwards.
  lo = std::max(leg.f, leg.c / leg.p45);
  hi = leg.c / both;
  if (hi > lo) {
    m = lo;
    m_minimumTotal = std::min(m_minimumTotal, lo);
    for (int32_t j = 0; j < kSteps; ++j) {
      const double p = hi + j * (lo - hi) / kSteps;
      m_large[n++] = leg.Place(p, leg.p25 * p, true);
    }
  }
  // Phase 4: closed along the smallest total.
  if (n == 0) return;
  double from = leg.p45 * m, to = (1 - leg.p45) * m - leg.c;
  if (m < leg.c / both) {
    from = (1 - leg.p25) * m - leg.c;
    to = leg.p25 * m;
  }
  for (int32_t j = 0; j < kSteps; ++j) m_large[n++] = leg.Place(m, from + (to - from) * j / kSteps);
}

namespace {
// Even-odd crossings of a horizontal ray to the left of (x, y) with a closed outline.
bool Crosses(const SFaiVertex* v, int32_t count, double x, double y) {
  bool inside = false;
  if (count < 2) return false;
  for (int32_t i = 0, j = count - 1; i < count; j = i++) {
    const SFaiVertex& u = v[j];
    const SFaiVertex& w = v[i];
    if (y < std::min(u.lat, w.lat) || y >= std::max(u.lat, w.lat)) continue;
    if (x < u.lon + (w.lon - u.lon) / (w.lat - u.lat) * (y - u.lat)) inside = !inside;
  }
  return inside;
}
}  // namespace

bool CFaiArea::IsInside(double lon, double lat) const {
  const double x = m_a.lon + NormalizeAngleSigned(lon - m_a.lon);
  return Crosses(m_small, m_smallCount, x, lat) != Crosses(m_large, m_largeCount, x, lat);
}

void CFaiArea::ComputeArcs(double metresPerPixel) {
  m_arcCount = 0;
  m_viewScale = metresPerPixel;
  SLeg leg;
  if (!Leg(leg)) return;
  const double d = leg.c * geo::kEarthRadius;
  const double s = ArcStep(std::max(metresPerPixel * ScaleMin(1) * 80, 20000.0));
  const double centreLon = m_a.lon + NormalizeAngleSigned(m_b.lon - m_a.lon) / 2;
  const double centreLat = (m_a.lat + m_b.lat) / 2;
  double total = (std::floor(m_minimumTotal * geo::kEarthRadius / s) + 1) * s;
  for (int32_t candidate = 0; candidate < kArcs && total <= 1.3 * m_maximumTotal * geo::kEarthRadius;
       ++candidate, total += s) {
    if (total <= 2 * d) continue;
    const double a = (total - d) / 2, b = std::sqrt(total * (total - 2 * d)) / 2;
    SFaiVertex* arc = m_arcs[m_arcCount];
    for (int32_t i = 0; i < kArcPoints; ++i) {
      const double phi = geo::kPi / 8 + i * kArcStep, x = a * std::cos(phi), y = b * std::sin(phi);
      Destination(arc[i].lon, arc[i].lat, centreLon, centreLat, std::hypot(x, y), leg.theta + std::atan2(y, x));
    }
    wchar_t label[24];
    std::swprintf(label, 24, L"%dkm", static_cast<int>(total / 1000));
    m_labels[m_arcCount++] = label;
  }
}
