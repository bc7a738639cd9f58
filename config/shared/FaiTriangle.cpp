/*
 * Measures the three legs, sums them and tests each against the share of the total that the
 * settings allow, stopping at the first that fails.
 */
#include "config/shared/FaiTriangle.h"

#include "config/settings/Settings.h"
#include "core/geo/Geodesy.h"

namespace {
double Leg(const FaiPoint& a, const FaiPoint& b) {
  double distance = 0, bearing = 0;
  DistanceBearing(distance, bearing, a.lon, a.lat, b.lon, b.lat);
  return distance;
}
}  // namespace

bool IsFaiTriangle(const FaiPoint& p1, const FaiPoint& p2, const FaiPoint& p3, double& total) {
  const double legs[3] = {Leg(p1, p2), Leg(p2, p3), Leg(p3, p1)};
  total = legs[0] + legs[1] + legs[2];
  const CTaskOptionSettings options = g_settings ? g_settings->Read(&CSettings::taskOptions) : CTaskOptionSettings();
  for (double leg : legs) {
    // With a fac28 of 0.28, a total of 100000 m below faiDist needs legs of at least 28000 m.
    if (total < options.faiDist) {
      if (leg < total * options.fac28) return false;
    } else if (leg < total * options.fac25 || leg > total * options.fac45) {
      return false;
    }
  }
  return true;
}
