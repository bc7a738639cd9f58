#include "core/geo/ArcStepper.h"

#include <cmath>

#include "core/geo/Geodesy.h"

namespace {
// SphereDestination's limits: below this a cosine is a pole, a distance none.
constexpr double kArcPoleOrZero = 5e-08;
}  // namespace

// The products keep SphereDestination's order of operations, so that every
// point of PointAt rounds exactly as its own call would.
CArcStepper::CArcStepper(double lonCentre, double latCentre, double distance)
    : m_lonCentre(lonCentre), m_latCentre(latCentre), m_distance(distance) {
  m_ellipsoid = GetDistCalcMethod() == geo::kDistMethodEllipsoid;
  m_noValue = lonCentre == geo::kNoValue || latCentre == geo::kNoValue || distance == geo::kNoValue;
  if (m_ellipsoid || m_noValue) return;
  m_cosLat1 = std::cos(latCentre);
  m_atPole = std::fabs(m_cosLat1) < kArcPoleOrZero;
  m_reversed = distance < 0.0;
  if (m_reversed) distance = -distance;
  m_zero = distance < kArcPoleOrZero;
  const double delta = distance * geo::kInvEarthRadius;
  m_sinDelta = std::sin(delta);
  m_cosDelta = std::cos(delta);
  m_sinLat1 = std::sin(latCentre);
  m_cosLat1SinDelta = m_cosLat1 * m_sinDelta;
}

void CArcStepper::PointOf(double sinBearing, double cosBearing, double& lon, double& lat, bool exactPoleTest) const {
  const double sinLat2 = m_sinLat1 * m_cosDelta + m_cosLat1SinDelta * cosBearing;
  const double clamped = std::fmin(1.0, std::fmax(-1.0, sinLat2));
  lat = std::asin(clamped);
  // cos(asin(x)) is the root of 1 - x^2: the walk spares the cosine.
  const double cosLat = exactPoleTest ? std::cos(lat) : std::sqrt((1.0 - clamped) * (1.0 + clamped));
  if (std::fabs(cosLat) < kArcPoleOrZero) {
    lon = m_lonCentre;
    return;
  }
  const double dlon = std::atan2(sinBearing * m_sinDelta * m_cosLat1, m_cosDelta - m_sinLat1 * sinLat2);
  const double turned = geo::kPi - m_lonCentre - dlon;
  // Most points are in range already, where WrapModulo gives them back unchanged
  // (floor 0); short of a whole turn, so that the quotient cannot round up to 1.
  lon = geo::kPi - (turned >= 0.0 && turned < 6.28 ? turned : WrapModulo(turned, geo::kTwoPi));
}

bool CArcStepper::PointAt(double& lon, double& lat, double bearing) const {
  if (m_ellipsoid) return VincentyDirect(lon, lat, m_lonCentre, m_latCentre, m_distance, bearing);
  if (m_noValue || bearing == geo::kNoValue) return false;
  if (m_atPole && std::fabs(std::sin(bearing)) > kArcPoleOrZero) return false;
  lon = m_lonCentre;
  lat = m_latCentre;
  if (m_zero) return true;
  if (m_reversed) bearing += geo::kPi;
  PointOf(std::sin(bearing), std::cos(bearing), lon, lat, true);
  return true;
}

void CArcStepper::StartWalk(double bearing, double step) {
  m_walkStart = bearing;
  m_walkStep = step;
  m_walkIndex = 0;
  m_sinWalk = std::sin(bearing);
  m_cosWalk = std::cos(bearing);
  m_sinStep = std::sin(step);
  m_cosStep = std::cos(step);
}

bool CArcStepper::NextPoint(double& lon, double& lat) {
  bool made = true;
  // Only the plain sphere case walks; the others are rare or need the bearing itself.
  if (m_ellipsoid || m_noValue || m_atPole || m_zero || m_walkStart == geo::kNoValue) {
    made = PointAt(lon, lat, m_walkStart + m_walkIndex * m_walkStep);
  } else {
    const double sign = m_reversed ? -1.0 : 1.0;  // the opposite bearing: both turned half a turn
    PointOf(sign * m_sinWalk, sign * m_cosWalk, lon, lat, false);
  }
  const double sinNext = m_sinWalk * m_cosStep + m_cosWalk * m_sinStep;
  m_cosWalk = m_cosWalk * m_cosStep - m_sinWalk * m_sinStep;
  m_sinWalk = sinNext;
  ++m_walkIndex;
  return made;
}
