/*
 * Converts between angles and the unit square by lookup in two tables sampled once from the closed
 * formulas. WorldToMercator and MercatorToWorld check the range before they look up; MercatorV and
 * MercatorLatitude pass their argument on unchecked.
 */
#include "render/projection/Mercator.h"

#include <cmath>

#include "render/projection/TabulatedFunction.h"

namespace {

double LatitudeOfV(double v) { return 2 * std::atan(std::exp(M_PI * (1 - 2 * v))) - M_PI / 2; }

double VOfLatitude(double lat) { return (1 - std::log(std::tan(lat / 2 + M_PI / 4)) / M_PI) / 2; }

struct Tables {
  double latMax, latMin;
  CTabulatedFunction v, latitude;
  // The square's edge at v = 0 lies at 2 atan(e^pi) - pi/2, about 1.4844 radians or 85.05 degrees;
  // it bounds the first table.
  Tables() : latMax(LatitudeOfV(0.0)), latMin(-LatitudeOfV(0.0)) {
    v.Init(VOfLatitude, latMin, latMax, 1000);
    latitude.Init(LatitudeOfV, 0.0, 1.0, 1000);
  }
};

// Built on first use; read-only afterwards, so every thread shares them.
const Tables& GetTables() {
  static const Tables tables;
  return tables;
}

}  // namespace

double MercatorLatMax() { return GetTables().latMax; }
double MercatorLatMin() { return GetTables().latMin; }
double MercatorV(double latitude) { return GetTables().v.Lookup(latitude); }
double MercatorLatitude(double v) { return GetTables().latitude.Lookup(v); }

int WorldToMercator(double longitude, double latitude, double* u, double* v) {
  const Tables& t = GetTables();
  // Negated ranges, so that a NaN, which fails these comparisons, is refused too.
  if (!(latitude >= t.latMin && latitude <= t.latMax) || !(longitude >= -M_PI && longitude <= M_PI)) return 0;
  *u = longitude / (2 * M_PI) + 0.5;
  *v = t.v.Lookup(latitude);
  return 1;
}

int MercatorToWorld(double u, double v, double* longitude, double* latitude) {
  if (!(u >= 0 && u <= 1) || !(v >= 0 && v <= 1)) return 0;
  *longitude = (u - 0.5) * 2 * M_PI;
  *latitude = GetTables().latitude.Lookup(v);
  return 1;
}
