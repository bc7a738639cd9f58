/*
 * Turns zone parameters into geometry around the centre. Inside tests work directly on the
 * distance and bearing that ToCentre returns, while bounds and segment crossings use a cached
 * polygon from BuildOutline. Clear and CopyFrom discard that polygon and the nearest-point
 * results, as both depend on the parameters.
 */
#include "waypoints/zone/OzShape.h"

#include <algorithm>
#include <cmath>

#include "core/geo/Geodesy.h"

using geo::kPi;

namespace {
int32_t ArcPoints(double radius) { return radius < 2000.0 ? 30 : radius < 7000.0 ? 60 : 90; }
}  // namespace

COzShape::COzShape() = default;
COzShape::~COzShape() = default;

void COzShape::Clear() {
  COzBase::Clear();
  ResetComputed();
}

void COzShape::CopyFrom(const COzBase& other, bool withAll) {
  COzBase::CopyFrom(other, withAll);
  ResetComputed();
}

void COzShape::FreeOutline() {
  m_outline.reset();
  m_outlineCount = 0;
}

void COzShape::ResetComputed() {
  nearestLatitude = nearestLongitude = boundaryDistance = kUnset;
  FreeOutline();
}

// A full-circle second sector takes every direction, the one straight
// against the axis too.
bool COzShape::InSecondSector(double delta) const { return delta < a2 || (a2 > 0 && IsFullCircle(a2)); }

bool COzShape::HasShape() const { return HasCentre() && radiusInUse != kUnsetInt && radiusInUse >= 0; }

COzShape::Polar COzShape::ToCentre(double lon, double lat) const {
  Polar p{0.0, 0.0, false};
  if (!HasShape() || !DistanceBearing(p.distance, p.bearing, lon, lat, longitude, latitude)) return p;
  // This close to the centre the bearing means little, so the position is taken to lie on the
  // axis, where delta is 0.
  if (p.distance < kCentreSnap) {
    p.bearing = a12;
    p.distance = 0.001;
  }
  p.ok = true;
  return p;
}

GeoVertex COzShape::FromCentre(double distance, double bearing) const {
  double lon = longitude;
  double lat = latitude;
  if (distance != 0.0 && !Destination(lon, lat, longitude, latitude, distance, bearing)) {
    lon = longitude;
    lat = latitude;
  }
  // Keeps the longitude continuous with the centre's instead of wrapping it: from a centre at
  // 179.9 degrees, a point at -179.9 becomes 180.1. GetBounds needs this for its plain minimum and
  // maximum.
  return GeoVertex{longitude + AngleDifference(longitude, lon), lat};
}

int32_t COzShape::BuildOutline() {
  if (!HasShape()) {
    FreeOutline();
    return 0;
  }
  // kMaxOutline must hold the largest case: 90 arc points, 2 edge ends, two inner arcs of 15 and
  // the centre, 123 in all.
  if (!m_outline) m_outline = std::make_unique<GeoVertex[]>(kMaxOutline);
  GeoVertex* out = m_outline.get();
  int32_t count = 0;
  const double radius = radiusInUse;
  if (lineOnly) {
    // One end, the other end, then the first again, which closes the line as a flat polygon.
    for (int i = 0; i < 3; ++i) out[count++] = FromCentre(radius, a12 + kPi / 2 + i * kPi);
    return m_outlineCount = count;
  }
  const int32_t n = ArcPoints(radius);
  const double start = a12 + kPi - a1;
  // Both ends of the arc are included, so n points make n - 1 steps; on a full circle the last
  // point falls on the first.
  const double step = 2 * a1 / (n - 1);
  const bool sector = !IsCircle();
  if (sector) out[count++] = FromCentre(r2, start);
  for (int32_t i = 0; i < n; ++i) out[count++] = FromCentre(radius, start + i * step);
  if (sector) out[count++] = FromCentre(r2, start + 2 * a1);
  if (r2 > 0) {
    // The first inner arc goes from the outer sector's edge to the second sector's edge, the other
    // returns on the opposite side. For a1 = 45 and a2 = 90 degrees each step is about 3.2
    // degrees. With a2 = 0 the step is negative and the arcs meet on the axis, closing a ring
    // sector.
    const double innerStep = (a2 - a1) / 14;
    for (int i = 0; i < 15; ++i) out[count++] = FromCentre(r2, start + 2 * a1 + i * innerStep);
    if (a2 > 0 && !IsFullCircle(a2)) out[count++] = FromCentre(0.0, 0.0);
    for (int i = 0; i < 15; ++i) out[count++] = FromCentre(r2, a12 + kPi - a2 + i * innerStep);
  }
  return m_outlineCount = count;
}

bool COzShape::GetBounds(GeoRect& rect) {
  if (!EnsureOutline()) return false;
  rect = MakeGeoRect(m_outline[0].x, m_outline[0].y, m_outline[0].x, m_outline[0].y);
  for (int32_t i = 1; i < m_outlineCount; ++i) {
    rect.west = std::min(rect.west, m_outline[i].x);
    rect.east = std::max(rect.east, m_outline[i].x);
    rect.north = std::max(rect.north, m_outline[i].y);
    rect.south = std::min(rect.south, m_outline[i].y);
  }
  return true;
}

bool COzShape::IsInside(double lon, double lat) const { return !lineOnly && InsideAt(ToCentre(lon, lat)); }

bool COzShape::InsideAt(const Polar& p) const {
  if (lineOnly || !p.ok) return false;
  const double d = p.distance;
  const double delta = std::fabs(AngleDifference(p.bearing, a12));
  // With a1 = 45 degrees, r2 = 500, a2 = pi and a radius of 3000, a position at delta 100 degrees
  // is inside at 400 m but outside at 1000 m.
  return (delta <= a1 && r2 <= d && d <= radiusInUse) || (InSecondSector(delta) && d <= r2);
}

bool COzShape::IntersectSegment(double lon1, double lat1, double lon2, double lat2, double* fractions,
                                int32_t& count) {
  count = 0;
  if (lon1 == kUnset || lat1 == kUnset || lon2 == kUnset || lat2 == kUnset) return false;
  if (!EnsureOutline()) return false;
  // True means the test ran, even with count 0. fractions needs room for kMaxCrossings values.
  count = IntersectSegmentPolygon(m_outline.get(), m_outlineCount, lon1, lat1, lon2, lat2, fractions, kMaxCrossings);
  return true;
}
