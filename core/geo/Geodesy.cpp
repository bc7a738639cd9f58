/*
 * Solves the two basic navigation problems, the distance and bearing between two points and the
 * point reached from a start, and folds angles. DistanceBearing and Destination read the
 * process-wide method on each call and pass on to the sphere or the Vincenty form, which can also
 * be called directly. The sphere forms reject the no-value marker before any trigonometry, as it
 * would otherwise count as an ordinary angle. WrapModulo underlies the longitude folding and both
 * normalisers.
 */
#include "core/geo/Geodesy.h"

#include "core/geo/DistanceFrom.h"
#include "core/geo/Vincenty.h"

#include <atomic>
#include <cmath>

namespace {
// Relaxed order is enough because the switch stands alone: no other data is published through it.
std::atomic<int32_t> s_distCalcMethod{0};

constexpr double kGeodesyCoincident = 1e-08;
constexpr double kGeodesyPoleOrZero = 5e-08;

bool AnyNoValue(double a, double b, double c, double d) {
  return a == geo::kNoValue || b == geo::kNoValue || c == geo::kNoValue || d == geo::kNoValue;
}
}  // namespace

void SetDistCalcMethod(int32_t method) { s_distCalcMethod.store(method, std::memory_order_relaxed); }

int32_t GetDistCalcMethod() { return s_distCalcMethod.load(std::memory_order_relaxed); }

double CosMeanLatitude(double lat1, double lat2) { return std::cos((lat1 + lat2) * 0.5); }

double SphereCentralAngle(double dlon, double lat1, double lat2) {
  const double q = std::cos(dlon) * std::cos(lat2) * std::cos(lat1) + std::sin(lat2) * std::sin(lat1);
  // Rounding can carry q slightly out of the domain of acos, so the ends are answered directly.
  if (q > 1.0) return 0.0;
  if (q < -1.0) return geo::kPi;
  return std::acos(q);
}

bool DistanceBearing(double& distance, double& bearing, double lon1, double lat1, double lon2,
                     double lat2) {
  if (GetDistCalcMethod() == geo::kDistMethodEllipsoid)
    return VincentyInverse(distance, bearing, lon1, lat1, lon2, lat2);
  return SphereDistanceBearing(distance, bearing, lon1, lat1, lon2, lat2);
}

bool VincentyInverse(double& distance, double& bearing, double lon1, double lat1, double lon2,
                     double lat2) {
  return VincentyInverseOn(g_wgs84Ellipsoid, distance, bearing, lon1, lat1, lon2, lat2);
}

bool SphereDistanceBearing(double& distance, double& bearing, double lon1, double lat1,
                           double lon2, double lat2) {
  // Both outputs are set to no value first, so a caller that ignores the result still sees the
  // marker.
  distance = geo::kNoValue;
  bearing = geo::kNoValue;
  if (AnyNoValue(lon1, lat1, lon2, lat2)) return false;
  // Coincident points are answered here because sin(c) would be zero in the bearing's division
  // below.
  if (std::fabs(lat1 - lat2) < kGeodesyCoincident && std::fabs(lon1 - lon2) < kGeodesyCoincident) {
    distance = 0.0;
    bearing = 0.0;
    return true;
  }
  const double cosLat1 = std::cos(lat1);
  const double sinLat1 = std::sin(lat1);
  const double sinLat2 = std::sin(lat2);
  const double cosC = CosCentralAngle(lon1, sinLat1, cosLat1, lon2, lat2);
  const double c = std::acos(cosC);
  distance = c * geo::kEarthRadius;

  // At a pole the division by cosLat1 breaks down, but the bearing is known: every way from the
  // north pole leads south (pi), and from the south pole north (0).
  if (cosLat1 < kGeodesyCoincident) {
    bearing = lat1 > 0.0 ? geo::kPi : 0.0;
    return true;
  }
  // This is the spherical law of cosines solved for the cosine of the bearing, with rounding
  // beyond -1..1 caught below.
  const double y = (sinLat2 - cosC * sinLat1) / (std::sin(c) * cosLat1);
  if (y > 1.0)
    bearing = 0.0;
  else if (y < -1.0)
    bearing = geo::kPi;
  else
    bearing = std::acos(y);
  // acos gives only 0..pi, the eastern half. When the second point lies to the west, the bearing
  // is mirrored: pi/2 becomes 3 pi/2.
  if (std::sin(lon1 - lon2) > 0.0) bearing = geo::kTwoPi - bearing;
  return true;
}

bool Destination(double& lon, double& lat, double lon1, double lat1, double distance,
                 double bearing) {
  if (GetDistCalcMethod() == geo::kDistMethodEllipsoid)
    return VincentyDirect(lon, lat, lon1, lat1, distance, bearing);
  return SphereDestination(lon, lat, lon1, lat1, distance, bearing);
}

bool VincentyDirect(double& lon, double& lat, double lon1, double lat1, double distance,
                    double bearing) {
  return VincentyDirectOn(g_wgs84Ellipsoid, lon, lat, lon1, lat1, distance, bearing);
}

bool SphereDestination(double& lon, double& lat, double lon1, double lat1, double distance,
                       double bearing) {
  if (AnyNoValue(lon1, lat1, distance, bearing)) return false;
  // From a pole only a bearing along a meridian has a meaning.
  if (std::fabs(std::cos(lat1)) < kGeodesyPoleOrZero && std::fabs(std::sin(bearing)) > kGeodesyPoleOrZero)
    return false;
  // The start is stored first because two later returns rely on it: a zero distance gives the
  // start itself, and a destination at a pole keeps the start's longitude.
  lon = lon1;
  lat = lat1;
  // Going backwards is going the same distance on the opposite bearing.
  if (distance < 0.0) {
    distance = -distance;
    bearing += geo::kPi;
  }
  if (distance < kGeodesyPoleOrZero) return true;

  const double delta = distance * geo::kInvEarthRadius;
  const double sinDelta = std::sin(delta);
  const double cosDelta = std::cos(delta);
  const double sinLat1 = std::sin(lat1);
  const double sinLat2 = sinLat1 * cosDelta + std::cos(lat1) * sinDelta * std::cos(bearing);
  lat = std::asin(std::fmin(1.0, std::fmax(-1.0, sinLat2)));
  if (std::fabs(std::cos(lat)) < kGeodesyPoleOrZero) return true;
  // atan2 keeps the longitude change right beyond +-90 degrees, where an
  // arcsine of the sine rule would fold it back.
  const double dlon =
      std::atan2(std::sin(bearing) * sinDelta * std::cos(lat1), cosDelta - sinLat1 * sinLat2);
  // WrapModulo gives [0, 2 pi), so taking it from pi folds the longitude into (-pi, pi]. A sum
  // lon1 + dlon of 3.2 gives -0.058, wrapped 6.225, and so -3.083.
  lon = geo::kPi - WrapModulo(geo::kPi - lon1 - dlon, geo::kTwoPi);
  return true;
}

double AngleDifference(double a, double b) {
  if (a == geo::kNoValue || b == geo::kNoValue) return geo::kNoValue;
  double d = b - a;
  // A difference of 6 loses one turn and becomes -0.283. The inner test makes half turns keep
  // their sign: 3 pi loses two turns, lands on -pi and is put back to pi, while -3 pi ends at -pi
  // in the branch below.
  if (d > geo::kPi) {
    d -= geo::kTwoPi * std::trunc((d + geo::kPi) / geo::kTwoPi);
    if (d <= -geo::kPi) d += geo::kTwoPi;
  }
  if (d < -geo::kPi) {
    d += geo::kTwoPi * std::trunc((geo::kPi - d) / geo::kTwoPi);
    if (d >= geo::kPi) d -= geo::kTwoPi;
  }
  return d;
}

// Both bearings must lie in [0, 2 pi), as each fold adds or takes off a single turn. The code
// finds the wider of the two sectors between the way back and the way out, takes its middle and
// turns by pi, which gives the middle of the narrower one. Inbound 0 and outbound pi/2 give back =
// pi and u = 3 pi/2, so r = 2.75 pi, folded to 0.75 pi: south-east, between south and east.
double BisectLegBearings(double inbound, double outbound) {
  const double back = inbound >= geo::kPi ? inbound - geo::kPi : inbound + geo::kPi;
  double u = outbound - back;
  if (u <= 0.0) u += geo::kTwoPi;
  double base = back;
  // Here the sector from back to outbound is the narrower one, so the other is measured, starting
  // at outbound.
  if (u <= geo::kPi) {
    u = back - outbound;
    if (u < 0.0) u += geo::kTwoPi;
    base = outbound;
  }
  double r = base + u / 2.0 + geo::kPi;
  if (r >= geo::kTwoPi) r -= geo::kTwoPi;
  return r;
}

double NormalizeAngleSigned(double x) { return WrapModulo(x + geo::kPi, geo::kTwoPi) - geo::kPi; }

double NormalizeAngleHalfShift(double x) { return WrapModulo(x + geo::kPi / 2.0, geo::kTwoPi) - geo::kPi / 2.0; }

// floor rounds towards minus infinity, so with positive m a negative x also lands at or above 0:
// -1 with 2 pi gives 5.283, where fmod would leave -1.
double WrapModulo(double x, double m) { return x - m * std::floor(x / m); }
