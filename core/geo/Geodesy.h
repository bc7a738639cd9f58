#pragma once
// Distances, bearings and destination points on a sphere or on the WGS-84
// ellipsoid, a flat-earth approximation and angle folding. Angles are radians
// (bearings clockwise from true north), distances metres, and longitude comes
// before latitude wherever a position is passed. -16384.0 is "no value".
#include <cmath>
#include <cstdint>

namespace geo {
inline constexpr double kNoValue = -16384.0;
inline constexpr double kPi = 3.14159265358979323846;
inline constexpr double kTwoPi = 2.0 * kPi;
inline constexpr double kRadToDeg = 57.29577951308232;
inline constexpr double kDegToRad = 0.017453292519943295;

// Radius of the sphere model (not the 6371 km mean radius) and its inverse.
inline constexpr double kEarthRadius = 6370775.019839136;
inline constexpr double kInvEarthRadius = 1.5696677356929333e-07;
// 100 km on that sphere, as a central angle.
inline constexpr double kFlatEarthLimit = 0.015696677356929332;

// Value of the distance-method switch that selects the ellipsoid.
inline constexpr int32_t kDistMethodEllipsoid = 1;
}  // namespace geo

// The process-wide distance-method switch: 1 selects the ellipsoid, any other
// value the sphere (0 at start). Read on every call without a lock.
void SetDistCalcMethod(int32_t method);
int32_t GetDistCalcMethod();

double CosMeanLatitude(double lat1, double lat2);

// The exact central angle FlatDistance gives beyond about 100 km.
double SphereCentralAngle(double dlon, double lat1, double lat2);

// Central angle between two points, flat-earth unless exactBeyond100Km is set
// and the points are further apart than about 100 km. cosFactor 0 computes the
// cosine of the mean latitude. Inline: the optimiser's inner loop calls it for
// every stored point of every fix.
inline double FlatDistance(double lon1, double lat1, double lon2, double lat2, bool exactBeyond100Km,
                           double cosFactor) {
  const double dlat = lat2 - lat1;
  double dlon = lon2 - lon1;
  if (dlat == 0.0 && dlon == 0.0) return 0.0;
  // Two points either side of the date line are close, not a world apart.
  if (dlon > geo::kPi)
    dlon -= geo::kTwoPi;
  else if (dlon < -geo::kPi)
    dlon += geo::kTwoPi;
  const double k = cosFactor != 0.0 ? cosFactor : CosMeanLatitude(lat1, lat2);
  const double r = std::sqrt((dlon * k) * (dlon * k) + dlat * dlat);
  if (exactBeyond100Km && r > geo::kFlatEarthLimit) return SphereCentralAngle(dlon, lat1, lat2);
  return r;
}

bool DistanceBearing(double& distance, double& bearing, double lon1, double lat1, double lon2,
                     double lat2);
bool VincentyInverse(double& distance, double& bearing, double lon1, double lat1, double lon2,
                     double lat2);
bool SphereDistanceBearing(double& distance, double& bearing, double lon1, double lat1,
                           double lon2, double lat2);

bool Destination(double& lon, double& lat, double lon1, double lat1, double distance,
                 double bearing);
bool VincentyDirect(double& lon, double& lat, double lon1, double lat1, double distance,
                    double bearing);
bool SphereDestination(double& lon, double& lat, double lon1, double lat1, double distance,
                       double bearing);

// b - a folded into [-pi, pi]; the no-value marker when either is unknown.
double AngleDifference(double a, double b);
// Direction from a turn point into the corner formed by the two legs.
double BisectLegBearings(double inbound, double outbound);
double NormalizeAngleSigned(double x);     // [-pi, pi)
double NormalizeAngleHalfShift(double x);  // [-pi/2, 3pi/2)
double WrapModulo(double x, double m);     // x - m*floor(x/m)
