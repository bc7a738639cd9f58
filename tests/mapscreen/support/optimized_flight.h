#pragma once
// Optimised flights near 10 E 47 N, placed in kilometres.
#include <cmath>

#include "mapscreen/view/OptimizedFlightLayer.h"

namespace mvtest {

inline SOptimizedFlight::SPlace KmFrom47N10E(double northKm, double eastKm) {
  constexpr double kDeg = M_PI / 180.0, kKm = 1.0 / 111.195;  // degrees of latitude
  return {(10.0 + eastKm * kKm / std::cos(47.0 * kDeg)) * kDeg, (47.0 + northKm * kKm) * kDeg};
}

// An equilateral 60 km triangle flown from the launch and back.
inline SOptimizedFlight EquilateralFlight() {
  SOptimizedFlight f;
  f.route = {KmFrom47N10E(0, 0), KmFrom47N10E(0, 60), KmFrom47N10E(52, 30), KmFrom47N10E(0, 1)};
  f.hasTriangle = true;
  f.triangle[0] = KmFrom47N10E(0, 0);
  f.triangle[1] = KmFrom47N10E(0, 60);
  f.triangle[2] = KmFrom47N10E(52, 30);
  f.trianglePerimeter = 180000;
  f.triangleShape = 0.43;
  return f;
}

}  // namespace mvtest
