/*
 * Solves the two geodesic problems on an ellipsoid by iteration: distance and bearing between two
 * points, and the end point of a line from its start. Both work with reduced latitudes on an
 * auxiliary sphere and share SeriesFor and DeltaSigma for the distance and LambdaCorrection for
 * the longitude. Angles are radians, and distances are in the unit of the semi-minor axis. Outputs
 * are set to the no-value constant first, and a false return leaves them so.
 */
#include "core/geo/Vincenty.h"

#include "core/geo/Geodesy.h"

#include <cmath>

// Literal members make this a constant initialisation, so it is ready before any dynamic
// initialiser elsewhere reads it.
const CEllipsoid g_wgs84Ellipsoid{6356752.314245179, 0.0033528106647474805, 0.006739496742276474};

CEllipsoid CEllipsoid::FromAxisAndFlattening(double a, double f) {
  const double b = a * (1.0 - f);
  return CEllipsoid{b, f, (a * a - b * b) / (b * b)};
}

namespace {
// In radians: about 6 cm on the ground.
constexpr double kVincentyCoincident = 1e-08;
// Serves both as a bound on a sine or cosine and as a shortest distance in metres.
constexpr double kVincentyPoleOrZero = 5e-08;
// In radians, a few micrometres on the ground.
constexpr double kConvergence = 1e-12;
constexpr int kMaxIterations = 100;

struct CReducedLatitude {
  double sinU;
  double cosU;
};

// Sine and cosine come from the tangent alone. cosU is never negative, which suits latitudes from
// -90 to 90 degrees.
CReducedLatitude Reduce(const CEllipsoid& e, double lat) {
  const double tanU = (1.0 - e.f) * std::tan(lat);
  const double cosU = 1.0 / std::sqrt(1.0 + tanU * tanU);
  return {cosU * tanU, cosU};
}

// A and B of the series in the k1 form.
struct CSeries {
  double a;
  double b;
};

// cos2Alpha is the squared cosine of the line's azimuth at the equator. Along the equator it is 0,
// giving A = 1 and B = 0; along a meridian it is 1, and k1 is about 0.00168 on WGS-84.
CSeries SeriesFor(const CEllipsoid& e, double cos2Alpha) {
  const double u2 = cos2Alpha * e.ep2;
  const double root = std::sqrt(1.0 + u2);
  const double k1 = (root - 1.0) / (root + 1.0);
  return {(1.0 + k1 * k1 / 4.0) / (1.0 - k1), k1 * (1.0 - 3.0 / 8.0 * k1 * k1)};
}

// The gap between the arc sigma and distance / (b * A). The inverse formula subtracts it, the
// direct one adds it.
double DeltaSigma(double bigB, double sinSigma, double cosSigma, double cos2SigmaM) {
  const double c2 = cos2SigmaM * cos2SigmaM;
  return bigB * sinSigma *
         (cos2SigmaM + bigB / 4.0 *
                           (cosSigma * (-1.0 + 2.0 * c2) -
                            bigB / 6.0 * cos2SigmaM * (-3.0 + 4.0 * sinSigma * sinSigma) *
                                (-3.0 + 4.0 * c2)));
}

// Longitude difference on the auxiliary sphere minus that on the ellipsoid: added in the inverse
// formula, subtracted in the direct one, and 0 for a sphere.
double LambdaCorrection(double f, double cos2Alpha, double sinAlpha, double sigma,
                        double sinSigma, double cosSigma, double cos2SigmaM) {
  const double c = f / 16.0 * cos2Alpha * (4.0 + f * (4.0 - 3.0 * cos2Alpha));
  return (1.0 - c) * f * sinAlpha *
         (sigma + c * sinSigma *
                      (cos2SigmaM + c * cosSigma * (-1.0 + 2.0 * cos2SigmaM * cos2SigmaM)));
}
}  // namespace

bool VincentyInverseOn(const CEllipsoid& e, double& distance, double& bearing, double lon1,
                       double lat1, double lon2, double lat2) {
  distance = geo::kNoValue;
  bearing = geo::kNoValue;
  if (lon1 == geo::kNoValue || lat1 == geo::kNoValue || lon2 == geo::kNoValue || lat2 == geo::kNoValue) return false;
  // Exactly antipodal on the equator has no unique geodesic; nudge off it.
  if (lat1 + lat2 == 0.0 && std::fabs(lon1 - lon2) == geo::kPi) lat1 += 1e-05;
  // Coincident points must leave here, because sinSigma would be 0 and the loop divides by it.
  if (std::fabs(lat1 - lat2) < kVincentyCoincident && std::fabs(lon1 - lon2) < kVincentyCoincident) {
    distance = 0.0;
    bearing = 0.0;
    return true;
  }
  const CReducedLatitude p1 = Reduce(e, lat1);
  const CReducedLatitude p2 = Reduce(e, lat2);
  const double bigL = lon2 - lon1;
  double lambda = bigL;
  double sinSigma = 0, cosSigma = 0, sigma = 0, cos2Alpha = 0, cos2SigmaM = 0;
  bool converged = false;
  for (int i = 0; i < kMaxIterations && !converged; ++i) {
    const double sinLambda = std::sin(lambda);
    const double cosLambda = std::cos(lambda);
    const double t1 = p2.cosU * sinLambda;
    const double t2 = p1.cosU * p2.sinU - p1.sinU * p2.cosU * cosLambda;
    sinSigma = std::sqrt(t1 * t1 + t2 * t2);
    cosSigma = p1.sinU * p2.sinU + p1.cosU * p2.cosU * cosLambda;
    sigma = std::atan2(sinSigma, cosSigma);
    const double sinAlpha = p1.cosU * p2.cosU * sinLambda / sinSigma;
    cos2Alpha = 1.0 - sinAlpha * sinAlpha;
    // An equatorial line has cos2Alpha 0 and cannot be divided by it; both sinU are 0 there, so
    // the other branch gives 0.
    cos2SigmaM = cos2Alpha > 0.0 ? cosSigma - 2.0 * p1.sinU * p2.sinU / cos2Alpha
                                 : 2.0 * p1.sinU * p2.sinU;
    const double next =
        bigL + LambdaCorrection(e.f, cos2Alpha, sinAlpha, sigma, sinSigma, cosSigma, cos2SigmaM);
    // On convergence lambda keeps the value from which sigma and the other terms were just
    // computed, so bearing and distance use matching figures.
    if (std::fabs(next - lambda) <= kConvergence)
      converged = true;
    else
      lambda = next;
  }
  // Nearly antipodal points may fail to converge; the outputs then still hold no value.
  if (!converged) return false;

  // atan2 gives -pi to pi, and the loop below lifts negative results: due west changes from -pi/2
  // to 3*pi/2.
  double az = std::atan2(p2.cosU * std::sin(lambda),
                         p1.cosU * p2.sinU - p1.sinU * p2.cosU * std::cos(lambda));
  while (az < 0.0) az += geo::kTwoPi;
  const CSeries s = SeriesFor(e, cos2Alpha);
  distance = e.b * s.a * (sigma - DeltaSigma(s.b, sinSigma, cosSigma, cos2SigmaM));
  bearing = az;
  return true;
}

bool VincentyDirectOn(const CEllipsoid& e, double& lon, double& lat, double lon1, double lat1,
                      double distance, double bearing) {
  lon = geo::kNoValue;
  lat = geo::kNoValue;
  if (lon1 == geo::kNoValue || lat1 == geo::kNoValue || distance == geo::kNoValue || bearing == geo::kNoValue)
    return false;
  // At a pole only bearings due north or south are accepted.
  if (std::fabs(std::cos(lat1)) < kVincentyPoleOrZero && std::fabs(std::sin(bearing)) > kVincentyPoleOrZero)
    return false;
  lon = lon1;
  lat = lat1;
  // A negative distance runs the opposite way: -1000 m on bearing 0 is 1000 m due south.
  if (distance < 0.0) {
    distance = -distance;
    bearing += geo::kPi;
  }
  if (distance < kVincentyPoleOrZero) return true;

  const double tanU1 = (1.0 - e.f) * std::tan(lat1);
  const double cosU1 = 1.0 / std::sqrt(1.0 + tanU1 * tanU1);
  const double sinU1 = cosU1 * tanU1;
  const double sinAlpha1 = std::sin(bearing);
  const double cosAlpha1 = std::cos(bearing);
  const double twoSigma1 = cosAlpha1 == 0.0 ? 0.0 : 2.0 * std::atan2(tanU1, cosAlpha1);
  const double sinAlpha = cosU1 * sinAlpha1;
  const double cos2Alpha = 1.0 - sinAlpha * sinAlpha;
  const CSeries s = SeriesFor(e, cos2Alpha);

  const double sigma0 = distance / (e.b * s.a);
  double sigma = sigma0;
  double sinSigma = 0, cosSigma = 0, cos2SigmaM = 0;
  for (int i = 0; i < kMaxIterations; ++i) {
    cos2SigmaM = std::cos(twoSigma1 + sigma);
    sinSigma = std::sin(sigma);
    cosSigma = std::cos(sigma);
    // Fixed-point step: the correction is always added to sigma0, not to the last sigma.
    const double next = sigma0 + DeltaSigma(s.b, sinSigma, cosSigma, cos2SigmaM);
    const bool done = std::fabs(next - sigma) <= kConvergence;
    sigma = next;
    if (done) break;
  }

  const double t = cosU1 * cosSigma * cosAlpha1 - sinU1 * sinSigma;
  const double lat2 = std::atan2(sinU1 * cosSigma + cosU1 * sinSigma * cosAlpha1,
                                 (1.0 - e.f) * std::sqrt(sinAlpha * sinAlpha + t * t));
  const double lambda =
      std::atan2(sinSigma * sinAlpha1, cosU1 * cosSigma - sinU1 * sinSigma * cosAlpha1);
  const double bigL =
      lambda - LambdaCorrection(e.f, cos2Alpha, sinAlpha, sigma, sinSigma, cosSigma, cos2SigmaM);
  // Adding the difference can carry the longitude past 180 degrees, as from 179 east by 2 more.
  lon = NormalizeAngleSigned(lon1 + bigL);
  lat = NormalizeAngleHalfShift(lat2);
  return true;
}
