/*
 * Turns longitude and latitude into screen pixels and back through a Mercator plane that is
 * scaled, rotated and shifted. The m_m members with m_xo and m_yo hold the forward transform, the
 * m_i members its inverse. SetView and SetScaleFrom rebuild both through Rotate, while Offset and
 * CopyFrom set the forward part directly; each of these paths ends in Invert, so that
 * ScreenToWorld follows WorldToScreenD.
 */
#include <cmath>

#include "render/projection/Mercator.h"
#include "render/projection/Projection.h"

void CRotatedProjection::Rotate() {
  const double c = std::cos(m_angle), s = std::sin(m_angle);
  m_m00 = m_xScale * c;
  m_m01 = m_yScale * s;
  m_m10 = -m_xScale * s;
  m_m11 = m_yScale * c;
  // With the shift at zero, WorldToScreenD tells where the centre lands by rotation and scale
  // alone; what is missing to m_centreX and m_centreY becomes the shift.
  m_xo = m_yo = 0;
  double x, y;
  WorldToScreenD(m_centreLon, m_centreLat, &x, &y);
  m_xo = m_centreX - x;
  m_yo = m_centreY - y;
  Invert();
}

void CRotatedProjection::Invert() {
  const double det = m_m00 * m_m11 - m_m01 * m_m10;
  // A matrix without an inverse leaves the m_i members as they were.
  if (det == 0) return;
  m_i00 = m_m11 / det;
  m_i01 = -m_m01 / det;
  m_i02 = (m_yo * m_m01 - m_xo * m_m11) / det;
  m_i10 = -m_m10 / det;
  m_i11 = m_m00 / det;
  m_i12 = (m_xo * m_m10 - m_yo * m_m00) / det;
}

double CRotatedProjection::SetView(int centreX, int centreY, double centreLon, double centreLat, double span,
                                   int width, double angle) {
  CMapProjection::SetView(centreX, centreY, centreLon, centreLat, span, width);
  m_angle = angle;
  Rotate();
  return span;
}

void CRotatedProjection::WorldToScreenD(double lon, double lat, double* x, double* y) const {
  if (!m_valid) {
    *x = *y = -10.0;
    return;
  }
  // Longitude -pi to pi becomes u from 0 to 1, so longitude 0 gives 0.5.
  const double u = lon / (2 * M_PI) + 0.5, v = MercatorV(lat);
  *x = m_m00 * u + m_m01 * v + m_xo;
  *y = m_m10 * u + m_m11 * v + m_yo;
}

void CRotatedProjection::WorldToScreen(double lon, double lat, int32_t* x, int32_t* y) const {
  double dx, dy;
  WorldToScreenD(lon, lat, &dx, &dy);
  *x = ToScreenPixel(dx);
  *y = ToScreenPixel(dy);
}

void CRotatedProjection::ScreenToWorld(double x, double y, double* lon, double* lat) const {
  if (!m_valid) {
    *lon = *lat = -16384.0;
    return;
  }
  const double u = m_i00 * x + m_i01 * y + m_i02, v = m_i10 * x + m_i11 * y + m_i12;
  *lon = (u - 0.5) * 2 * M_PI;
  *lat = MercatorLatitude(v);
}

void CRotatedProjection::Offset(double dx, double dy) {
  CMapProjection::Offset(dx, dy);
  // A pan leaves rotation and scale alone, so moving the shift is enough and Rotate is not needed.
  m_xo += dx;
  m_yo += dy;
  Invert();
}

void CRotatedProjection::SetScaleFrom(const CProjection& other, double factor) {
  CMapProjection::SetScaleFrom(other, factor);
  Rotate();
}

CProjection* CRotatedProjection::Clone() const { return new CRotatedProjection(*this); }

void CRotatedProjection::CopyFrom(const CProjection& source) {
  CMapProjection::CopyFrom(source);
  if (const auto* other = dynamic_cast<const CRotatedProjection*>(&source); other && source.GetKind() == 2) {
    m_angle = other->m_angle;
    m_m00 = other->m_m00;
    m_m01 = other->m_m01;
    m_m10 = other->m_m10;
    m_m11 = other->m_m11;
    m_xo = other->m_xo;
    m_yo = other->m_yo;
  } else {
    // Any other source gives an unrotated view built from the scale and offset of the base class.
    m_angle = 0;
    m_m00 = m_xScale;
    m_m11 = m_yScale;
    m_m01 = m_m10 = 0;
    m_xo = m_xOffset;
    m_yo = m_yOffset;
  }
  Invert();
}
