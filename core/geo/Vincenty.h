#pragma once
// Vincenty's inverse and direct formulas on any ellipsoid of revolution. The
// system works on WGS-84 through VincentyInverse/VincentyDirect (Geodesy.h);
// the ellipsoid is a parameter here so that the formulas can be checked against
// lines published on other ellipsoids.

struct CEllipsoid {
  double b;    // semi-minor axis, metres
  double f;    // flattening
  double ep2;  // second eccentricity squared

  static CEllipsoid FromAxisAndFlattening(double a, double f);
};

// WGS-84 with the constants the system has always used.
extern const CEllipsoid g_wgs84Ellipsoid;

bool VincentyInverseOn(const CEllipsoid& e, double& distance, double& bearing, double lon1,
                       double lat1, double lon2, double lat2);
bool VincentyDirectOn(const CEllipsoid& e, double& lon, double& lat, double lon1, double lat1,
                      double distance, double bearing);
