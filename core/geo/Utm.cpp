#include "core/geo/Utm.h"

#include "core/geo/Geodesy.h"

#include <cmath>
#include <cwchar>

using namespace geo;

namespace {
// A rounded WGS-84 first eccentricity; the grid of the system has always used it.
constexpr double kA = 6378137.0;
constexpr double kE2 = 0.00669438;
constexpr double kEp2 = kE2 / (1.0 - kE2);
constexpr double kK0 = 0.9996;
constexpr double kFalseEasting = 500000.0;
constexpr double kFalseNorthing = 10000000.0;

constexpr double kM1 = 1.0 - kE2 / 4.0 - 3.0 * kE2 * kE2 / 64.0 - 5.0 * kE2 * kE2 * kE2 / 256.0;
constexpr double kM2 = 3.0 * kE2 / 8.0 + 3.0 * kE2 * kE2 / 32.0 + 45.0 * kE2 * kE2 * kE2 / 1024.0;
constexpr double kM3 = 15.0 * kE2 * kE2 / 256.0 + 45.0 * kE2 * kE2 * kE2 / 1024.0;
constexpr double kM4 = 35.0 * kE2 * kE2 * kE2 / 3072.0;

struct CBand {
  double lowerDeg;
  char letter;
};
// From the north down; each band includes its lower limit, X also 84 itself.
constexpr CBand kBands[] = {{72, 'X'},  {64, 'W'},  {56, 'V'},  {48, 'U'},  {40, 'T'},
                            {32, 'S'},  {24, 'R'},  {16, 'Q'},  {8, 'P'},   {0, 'N'},
                            {-8, 'M'},  {-16, 'L'}, {-24, 'K'}, {-32, 'J'}, {-40, 'H'},
                            {-48, 'G'}, {-56, 'F'}, {-64, 'E'}, {-72, 'D'}, {-80, 'C'}};

int ZoneOf(double lonDeg, double latDeg) {
  int zone = static_cast<int>((lonDeg + 180.0) / 6.0) + 1;
  if (latDeg >= 56.0 && latDeg < 64.0 && lonDeg >= 3.0 && lonDeg < 12.0) zone = 32;
  if (latDeg >= 72.0 && latDeg < 84.0) {
    if (lonDeg >= 0.0 && lonDeg < 9.0)
      zone = 31;
    else if (lonDeg >= 9.0 && lonDeg < 21.0)
      zone = 33;
    else if (lonDeg >= 21.0 && lonDeg < 33.0)
      zone = 35;
    else if (lonDeg >= 33.0 && lonDeg < 42.0)
      zone = 37;
  }
  return zone;
}

double CentralMeridian(int zone) { return (6.0 * zone - 183.0) * kDegToRad; }
}  // namespace

char UtmBandLetter(double latDeg) {
  if (latDeg > 84.0 || latDeg < -80.0) return 'Z';
  for (const CBand& band : kBands)
    if (latDeg >= band.lowerDeg) return band.letter;
  return 'Z';
}

void LatLonToUtm(double lon, double lat, double& northing, double& easting, std::wstring& zone) {
  const double lambda = NormalizeAngleSigned(lon);
  const double phi = NormalizeAngleHalfShift(lat);
  const double lonDeg = lambda * kRadToDeg;
  const double latDeg = phi * kRadToDeg;
  const int zoneNumber = ZoneOf(lonDeg, latDeg);

  wchar_t text[16];
  std::swprintf(text, 16, L"%d%c", zoneNumber, UtmBandLetter(latDeg));
  zone = text;

  const double sinPhi = std::sin(phi);
  const double cosPhi = std::cos(phi);
  const double tanPhi = std::tan(phi);
  const double n = kA / std::sqrt(1.0 - kE2 * sinPhi * sinPhi);
  const double t = tanPhi * tanPhi;
  const double c = kEp2 * cosPhi * cosPhi;
  const double a = cosPhi * (lambda - CentralMeridian(zoneNumber));
  const double m = kA * (kM1 * phi - kM2 * std::sin(2.0 * phi) + kM3 * std::sin(4.0 * phi) -
                         kM4 * std::sin(6.0 * phi));
  const double a2 = a * a;
  const double a3 = a2 * a;
  const double a4 = a3 * a;
  const double a5 = a4 * a;
  const double a6 = a5 * a;

  easting = kK0 * n *
                (a + (1.0 - t + c) * a3 / 6.0 +
                 (5.0 - 18.0 * t + t * t + 72.0 * c - 58.0 * kEp2) * a5 / 120.0) +
            kFalseEasting;
  northing = kK0 * (m + n * tanPhi *
                            (a2 / 2.0 + (5.0 - t + 9.0 * c + 4.0 * c * c) * a4 / 24.0 +
                             (61.0 - 58.0 * t + t * t + 600.0 * c - 330.0 * kEp2) * a6 / 720.0));
  if (latDeg < 0.0) northing += kFalseNorthing;
}

void UtmToLatLon(double northing, double easting, const std::wstring& zone, double& lon,
                 double& lat) {
  const double root = std::sqrt(1.0 - kE2);
  const double e1 = (1.0 - root) / (1.0 + root);
  const double x = easting - kFalseEasting;

  size_t pos = 0;
  int zoneNumber = 0;
  while (pos < zone.size() && zone[pos] >= L'0' && zone[pos] <= L'9') {
    zoneNumber = zoneNumber * 10 + (zone[pos] - L'0');
    ++pos;
  }
  const bool southern = pos >= zone.size() || zone[pos] < L'N';
  const double y = southern ? northing - kFalseNorthing : northing;

  const double mu = (y / kK0) / (kA * kM1);
  const double e1_2 = e1 * e1;
  const double e1_3 = e1_2 * e1;
  const double e1_4 = e1_3 * e1;
  const double phi1 = mu + (3.0 * e1 / 2.0 - 27.0 * e1_3 / 32.0) * std::sin(2.0 * mu) +
                      (21.0 * e1_2 / 16.0 - 55.0 * e1_4 / 32.0) * std::sin(4.0 * mu) +
                      (151.0 * e1_3 / 96.0) * std::sin(6.0 * mu);

  const double sinPhi1 = std::sin(phi1);
  const double cosPhi1 = std::cos(phi1);
  const double tanPhi1 = std::tan(phi1);
  const double w = 1.0 - kE2 * sinPhi1 * sinPhi1;
  const double n1 = kA / std::sqrt(w);
  const double t1 = tanPhi1 * tanPhi1;
  const double c1 = kEp2 * cosPhi1 * cosPhi1;
  const double r1 = kA * (1.0 - kE2) / std::pow(w, 1.5);
  const double d = x / (n1 * kK0);
  const double d2 = d * d;
  const double d3 = d2 * d;
  const double d4 = d3 * d;
  const double d5 = d4 * d;
  const double d6 = d5 * d;

  lat = phi1 - (n1 * tanPhi1 / r1) *
                   (d2 / 2.0 - (5.0 + 3.0 * t1 + 10.0 * c1 - 4.0 * c1 * c1 - 9.0 * kEp2) * d4 / 24.0 +
                    (61.0 + 90.0 * t1 + 298.0 * c1 + 45.0 * t1 * t1 - 252.0 * kEp2 - 3.0 * c1 * c1) *
                        d6 / 720.0);
  lon = CentralMeridian(zoneNumber) +
        (d - (1.0 + 2.0 * t1 + c1) * d3 / 6.0 +
         (5.0 - 2.0 * c1 + 28.0 * t1 - 3.0 * c1 * c1 + 8.0 * kEp2 + 24.0 * t1 * t1) * d5 / 120.0) /
            cosPhi1;
}
