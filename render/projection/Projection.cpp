/*
 * Maps an angle to a pixel as scale times its place in the unit Mercator square plus an offset,
 * and inverts that for the way back. SetView derives the scale from the metres shown across the
 * width, then ComputeOffsets pins the centre position to its pixel; a change of scale needs the
 * same second step. Offset only shifts the result. ZoomToRect chooses a view for a box and goes
 * through SetView.
 */
#include "render/projection/Projection.h"

#include <algorithm>
#include <cmath>

#include "render/projection/Mercator.h"

namespace {

constexpr double kNone = -16384.0;

double U(double lon) { return lon / (2 * M_PI) + 0.5; }

}  // namespace

int32_t ToScreenPixel(double v) {
  // std::clamp would let a NaN through, and casting one to an integer is undefined.
  if (std::isnan(v)) return INT32_MIN;
  return static_cast<int32_t>(std::clamp(std::round(v), double(INT32_MIN), double(INT32_MAX)));
}

void CMapProjection::SetView(int centreX, int centreY, double centreLon, double centreLat, double span, int width) {
  // Cleared first, so a zero width leaves the projection not set up.
  m_valid = false;
  if (width == 0) return;
  m_centreLon = centreLon;
  m_centreLat = centreLat;
  m_viewSpan = span;
  m_centreX = centreX;
  m_centreY = centreY;
  m_metresPerPixel = span / width;
  if (m_metresPerPixel != 0) {
    // Pixels the whole world is wide. The cosine undoes Mercator's stretching at the centre: a
    // 40000 m span over 800 pixels is 50 m a pixel, so k is about 800575 at the equator and half
    // that at 60 degrees.
    const double k = kEarthCircumference * std::cos(centreLat) / m_metresPerPixel;
    m_xScale = m_yScale = k;
    // The limit of 10 admits ordinary angles in radians but rejects the -16384 that ScreenToWorld
    // gives when not set up.
    m_valid = std::fabs(centreLat) < 10 && std::fabs(centreLon) < 10 && m_xScale != 0 && m_yScale != 0;
    ComputeOffsets();
  }
}

void CMapProjection::NorthUpForward(double lon, double lat, double* x, double* y) const {
  *x = m_xScale * U(lon) + m_xOffset;
  *y = m_yScale * MercatorV(lat) + m_yOffset;
}

void CMapProjection::ComputeOffsets() {
  // With zero offsets the forward mapping gives the centre's unshifted place; its distance from
  // the wanted pixel is the offset.
  m_xOffset = m_yOffset = 0;
  double x, y;
  NorthUpForward(m_centreLon, m_centreLat, &x, &y);
  m_xOffset = m_centreX - x;
  m_yOffset = m_centreY - y;
}

void CMapProjection::WorldToScreenD(double lon, double lat, double* x, double* y) const {
  if (!m_valid) {
    *x = *y = -10.0;
    return;
  }
  NorthUpForward(lon, lat, x, y);
}

void CMapProjection::WorldToScreen(double lon, double lat, int32_t* x, int32_t* y) const {
  double dx, dy;
  WorldToScreenD(lon, lat, &dx, &dy);
  *x = ToScreenPixel(dx);
  *y = ToScreenPixel(dy);
}

void CMapProjection::ScreenToWorld(double x, double y, double* lon, double* lat) const {
  if (!m_valid) {
    *lon = *lat = kNone;
    return;
  }
  *lon = ((x - m_xOffset) / m_xScale - 0.5) * 2 * M_PI;
  *lat = MercatorLatitude((y - m_yOffset) / m_yScale);
}

void CMapProjection::Offset(double dx, double dy) {
  m_xOffset += dx;
  m_yOffset += dy;
  // The centre pixel is rounded while the offsets keep their fraction.
  m_centreX = ToScreenPixel(m_centreX + dx);
  m_centreY = ToScreenPixel(m_centreY + dy);
}

// A factor of 2 doubles the metres per pixel and halves the scale around this view's own centre;
// it must not be zero. The span and the set-up flag stay as they were.
void CMapProjection::SetScaleFrom(const CProjection& other, double factor) {
  m_metresPerPixel = other.GetMetresPerPixel() * factor;
  m_xScale = other.GetXScale() / factor;
  m_yScale = other.GetYScale() / factor;
  ComputeOffsets();
}

void CMapProjection::GetCentre(double* lon, double* lat) const {
  *lon = m_centreLon;
  *lat = m_centreLat;
}

// Tests the view's parameters, not m_valid, so it can differ from IsSetUp().
bool CMapProjection::IsValid() const {
  return m_metresPerPixel > 0 && m_viewSpan > 0 && m_centreLon != kNone && m_centreLat != kNone;
}

// The caller owns the copy; CScaledProjector deletes its own.
CProjection* CMapProjection::Clone() const { return new CMapProjection(*this); }

// Another kind of projection, or this object itself, changes nothing. A field added to the class
// must be added to this list as well.
void CMapProjection::CopyFrom(const CProjection& source) {
  const auto* other = dynamic_cast<const CMapProjection*>(&source);
  if (!other || other == this) return;
  // The base part only; the pool kind is this object's own.
  const CMapProjection& o = *other;
  m_metresPerPixel = o.m_metresPerPixel;
  m_viewSpan = o.m_viewSpan;
  m_centreX = o.m_centreX;
  m_centreY = o.m_centreY;
  m_centreLon = o.m_centreLon;
  m_centreLat = o.m_centreLat;
  m_valid = o.m_valid;
  m_xScale = o.m_xScale;
  m_yScale = o.m_yScale;
  m_xOffset = o.m_xOffset;
  m_yOffset = o.m_yOffset;
}

void CMapProjection::ZoomToRect(const plat::RECT& rect, double box[4], double divisor, double smallestSpan) {
  plat::RECT r = rect;
  // A flat rectangle would divide by zero below; growing it both ways keeps its middle.
  if (r.bottom == r.top) {
    r.top -= 1;
    r.bottom += 1;
  }
  const int cx = (r.left + r.right) / 2, cy = (r.top + r.bottom) / 2;
  const double west = box[0], north = box[1], east = box[2], south = box[3];
  const double lon = (west + east) / 2, lat = (north + south) / 2;
  const double a1 = double(r.right - r.left) * std::fabs(north - south) / (r.bottom - r.top);
  const double a2 = std::fabs(east - west) * std::cos(lat);
  // a1 is the angle across the width that the box's height needs, a2 the box's own width at its
  // latitude; the larger fits both. For 800 x 400 pixels and a box 0.01 high and 0.015 wide at the
  // equator, a1 = 0.02 wins over 0.015.
  const double a = a1 >= a2 ? a1 : a2;
  double span = a / divisor * kEarthRadius;
  // Negated so that a NaN span also becomes the smallest one.
  if (!(span > smallestSpan)) span = smallestSpan;
  CMapProjection::SetView(cx, cy, lon, lat, std::trunc(span), r.right - r.left);
  ScreenToWorld(r.left, r.top, &box[0], &box[1]);
  ScreenToWorld(r.right, r.bottom, &box[2], &box[3]);
}

void GetWorldBounds(const CProjection& projection, double box[4], const plat::RECT& rect) {
  const double xs[4] = {double(rect.left), double(rect.right), double(rect.right), double(rect.left)};
  const double ys[4] = {double(rect.top), double(rect.top), double(rect.bottom), double(rect.bottom)};
  // All four corners are needed, since in a turned view any of them may be the extreme; the first
  // one seeds the box, whose old contents do not matter.
  for (int i = 0; i < 4; ++i) {
    double lon, lat;
    projection.ScreenToWorld(xs[i], ys[i], &lon, &lat);
    if (i == 0 || lon < box[0]) box[0] = lon;
    if (i == 0 || lat > box[1]) box[1] = lat;
    if (i == 0 || lon > box[2]) box[2] = lon;
    if (i == 0 || lat < box[3]) box[3] = lat;
  }
}
