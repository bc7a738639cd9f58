/*
 * Measures from a fixed place to many points, reusing that place's sine and cosine of latitude on
 * the sphere and calling DistanceBearing for the ellipsoid.
 */
#include "core/geo/DistanceFrom.h"

#include <cmath>

#include "core/geo/Geodesy.h"

namespace {
constexpr double kCoincident = 1e-08;
}

// The method is read once here, so a later switch does not change the branch an existing object
// takes.
CDistanceFrom::CDistanceFrom(double lon, double lat)
    : m_lon(lon), m_lat(lat), m_sinLat(std::sin(lat)), m_cosLat(std::cos(lat)),
      m_ellipsoid(GetDistCalcMethod() == geo::kDistMethodEllipsoid) {}

double CosCentralAngle(double lon1, double sinLat1, double cosLat1, double lon2, double lat2) {
  const double cosC = std::cos(lon2 - lon1) * std::cos(lat2) * cosLat1 + std::sin(lat2) * sinLat1;
  // Rounding can push the sum just past 1, where acos would give NaN.
  return std::fmin(1.0, std::fmax(-1.0, cosC));
}

double CDistanceFrom::To(double lon, double lat) const {
  if (m_lon == geo::kNoValue || m_lat == geo::kNoValue || lon == geo::kNoValue || lat == geo::kNoValue) return geo::kNoValue;
  if (m_ellipsoid) {
    double distance = geo::kNoValue, bearing = geo::kNoValue;
    DistanceBearing(distance, bearing, m_lon, m_lat, lon, lat);
    return distance;
  }
  if (std::fabs(m_lat - lat) < kCoincident && std::fabs(m_lon - lon) < kCoincident) return 0.0;
  return std::acos(CosCentralAngle(m_lon, m_sinLat, m_cosLat, lon, lat)) * geo::kEarthRadius;
}
