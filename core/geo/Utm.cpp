#include "core/geo/Utm.h"

#include "core/geo/Geodesy.h"
#include "core/text/FormatText.h"

#include <array>
#include <cmath>
#include <cwchar>

namespace {
// A rounded WGS-84 first eccentricity; the grid of the system has always used it.
constexpr double kA = 6378137.0;
constexpr double kE2 = 0.00669438;
constexpr double kK0 = 0.9996;
constexpr double kFalseEasting = 500000.0;
constexpr double kFalseNorthing = 10000000.0;

// Kruger's series in the third flattening n, to n^6: good to well under a
// millimetre even 6 degrees off the central meridian, as in the widened zones.
struct CKruger {
  double e;
  double rectifying;  // k0 times the rectifying radius
  std::array<double, 6> alpha;  // to the grid
  std::array<double, 6> beta;   // back from it
  CKruger() {
    e = std::sqrt(kE2);
    const double f = 1.0 - std::sqrt(1.0 - kE2);
    const double n = f / (2.0 - f);
    const double n2 = n * n, n3 = n2 * n, n4 = n3 * n, n5 = n4 * n, n6 = n5 * n;
    rectifying = kK0 * kA / (1.0 + n) * (1.0 + n2 / 4.0 + n4 / 64.0 + n6 / 256.0);
    alpha = {n / 2.0 - 2.0 * n2 / 3.0 + 5.0 * n3 / 16.0 + 41.0 * n4 / 180.0 -
                 127.0 * n5 / 288.0 + 7891.0 * n6 / 37800.0,
             13.0 * n2 / 48.0 - 3.0 * n3 / 5.0 + 557.0 * n4 / 1440.0 + 281.0 * n5 / 630.0 -
                 1983433.0 * n6 / 1935360.0,
             61.0 * n3 / 240.0 - 103.0 * n4 / 140.0 + 15061.0 * n5 / 26880.0 +
                 167603.0 * n6 / 181440.0,
             49561.0 * n4 / 161280.0 - 179.0 * n5 / 168.0 + 6601661.0 * n6 / 7257600.0,
             34729.0 * n5 / 80640.0 - 3418889.0 * n6 / 1995840.0,
             212378941.0 * n6 / 319334400.0};
    beta = {n / 2.0 - 2.0 * n2 / 3.0 + 37.0 * n3 / 96.0 - n4 / 360.0 - 81.0 * n5 / 512.0 +
                96199.0 * n6 / 604800.0,
            n2 / 48.0 + n3 / 15.0 - 437.0 * n4 / 1440.0 + 46.0 * n5 / 105.0 -
                1118711.0 * n6 / 3870720.0,
            17.0 * n3 / 480.0 - 37.0 * n4 / 840.0 - 209.0 * n5 / 4480.0 + 5569.0 * n6 / 90720.0,
            4397.0 * n4 / 161280.0 - 11.0 * n5 / 504.0 - 830251.0 * n6 / 7257600.0,
            4583.0 * n5 / 161280.0 - 108847.0 * n6 / 3991680.0,
            20648693.0 * n6 / 638668800.0};
  }
};

const CKruger& Kruger() {
  static const CKruger series;
  return series;
}

// Tangent of the conformal latitude from the tangent of the latitude.
double ConformalTan(double tau) {
  const double e = Kruger().e;
  const double sigma = std::sinh(e * std::atanh(e * tau / std::hypot(1.0, tau)));
  return tau * std::hypot(1.0, sigma) - sigma * std::hypot(1.0, tau);
}

// The inverse of ConformalTan, by Newton's method.
double GeodeticTan(double tauPrime) {
  double tau = tauPrime;
  for (int i = 0; i < 8; ++i) {
    const double guess = ConformalTan(tau);
    const double step = (tauPrime - guess) / std::hypot(1.0, guess) *
                        (1.0 + (1.0 - kE2) * tau * tau) / ((1.0 - kE2) * std::hypot(1.0, tau));
    tau += step;
    if (std::fabs(step) <= 1e-14 * std::fmax(1.0, std::fabs(tau))) break;
  }
  return tau;
}

// Adds (sign +1) or removes (sign -1) the series terms on xi + i*eta.
void ApplySeries(const std::array<double, 6>& coeff, double sign, double& xi, double& eta) {
  const double xi0 = xi, eta0 = eta;
  for (size_t j = 0; j < coeff.size(); ++j) {
    const double k = 2.0 * static_cast<double>(j + 1);
    xi += sign * coeff[j] * std::sin(k * xi0) * std::cosh(k * eta0);
    eta += sign * coeff[j] * std::cos(k * xi0) * std::sinh(k * eta0);
  }
}

// Degrees computed from radians land a rounding step off the whole-degree
// limits of zones and bands; a hair from a whole degree counts as on it.
double SnapToWholeDegree(double deg) {
  const double whole = std::round(deg);
  return std::fabs(deg - whole) < 1e-9 ? whole : deg;
}

double FoldDegrees(double deg, double low) {
  if (deg >= low && deg < low + 360.0) return deg;
  return WrapModulo(deg - low, 360.0) + low;
}

struct CBand {
  double lowerDeg;
  char letter;
};
// From the north down; each band includes its lower limit, X also 84 itself.
constexpr CBand kBands[] = {{72, 'X'},  {64, 'W'},  {56, 'V'},  {48, 'U'},  {40, 'T'},
                            {32, 'S'},  {24, 'R'},  {16, 'Q'},  {8, 'P'},   {0, 'N'},
                            {-8, 'M'},  {-16, 'L'}, {-24, 'K'}, {-32, 'J'}, {-40, 'H'},
                            {-48, 'G'}, {-56, 'F'}, {-64, 'E'}, {-72, 'D'}, {-80, 'C'}};

// The Norway and Svalbard exceptions follow the bands: V from 56 to 64, X from
// 72 up to and including 84.
int ZoneOf(double lonDeg, double latDeg) {
  int zone = static_cast<int>(std::floor((lonDeg + 180.0) / 6.0)) + 1;
  if (zone > 60) zone = 1;
  if (latDeg >= 56.0 && latDeg < 64.0 && lonDeg >= 3.0 && lonDeg < 12.0) zone = 32;
  if (latDeg >= 72.0 && latDeg <= 84.0) {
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

double CentralMeridian(int zone) { return (6.0 * zone - 183.0) * geo::kDegToRad; }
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
  const double lonDeg = SnapToWholeDegree(FoldDegrees(lon * geo::kRadToDeg, -180.0));
  const double latDeg = SnapToWholeDegree(FoldDegrees(lat * geo::kRadToDeg, -90.0));
  const int zoneNumber = ZoneOf(lonDeg, latDeg);

  zone = FormattedText(L"%d%lc", zoneNumber, static_cast<wint_t>(UtmBandLetter(latDeg)));

  const double dlon = NormalizeAngleSigned(lambda - CentralMeridian(zoneNumber));
  const double tauPrime = ConformalTan(std::tan(phi));
  double xi = std::atan2(tauPrime, std::cos(dlon));
  double eta = std::asinh(std::sin(dlon) / std::hypot(tauPrime, std::cos(dlon)));
  ApplySeries(Kruger().alpha, 1.0, xi, eta);

  easting = Kruger().rectifying * eta + kFalseEasting;
  northing = Kruger().rectifying * xi;
  if (latDeg < 0.0) northing += kFalseNorthing;
}

void UtmToLatLon(double northing, double easting, const std::wstring& zone, double& lon,
                 double& lat) {
  size_t pos = 0;
  int zoneNumber = 0;
  while (pos < zone.size() && zone[pos] >= L'0' && zone[pos] <= L'9' && zoneNumber < 1000) {
    zoneNumber = zoneNumber * 10 + (zone[pos] - L'0');
    ++pos;
  }
  const bool southern = pos >= zone.size() || zone[pos] < L'N';
  const double y = southern ? northing - kFalseNorthing : northing;

  double xi = y / Kruger().rectifying;
  double eta = (easting - kFalseEasting) / Kruger().rectifying;
  ApplySeries(Kruger().beta, -1.0, xi, eta);

  const double sinhEta = std::sinh(eta);
  const double cosXi = std::cos(xi);
  const double tauPrime = std::sin(xi) / std::hypot(sinhEta, cosXi);
  lat = std::atan(GeodeticTan(tauPrime));
  lon = CentralMeridian(zoneNumber) + std::atan2(sinhEta, cosXi);
}
