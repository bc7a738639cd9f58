/*
 * Computes magnetic declination from spherical harmonic coefficients. ComputeMagneticVariation
 * turns a fix's time into a date, clamps it to the model's years and calls Evaluate, which moves
 * the coefficients to that date, sums the field over degree and order and takes the angle between
 * its north and east parts. One process-wide model is built on first use, from the coefficient
 * file if that parses and otherwise from the built-in lines. A mutex guards the model pointer and
 * the file name but is not held during evaluation, so DeleteMagneticModel must not run while a
 * computation is under way.
 */
#include "flight/MagneticModel.h"

#include "flight/WmmCoefficients.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <mutex>
#include <new>
#include <vector>

namespace {
// WGS-84 in kilometres and the geomagnetic reference radius.
constexpr double kA = 6378.137;
constexpr double kB = 6356.7523142;
constexpr double kReferenceRadius = 6371.2;
constexpr double kDegToRad = 0.017453292519943295;
constexpr double kRadToDeg = 57.29577951308232;
constexpr int kN = CMagneticModel::kMaxDegree;
constexpr int kCount = CMagneticModel::kCoefficientCount;

// Packs the triangle 0 <= m <= n row by row: (2,1) gives 3 + 1 = 4, and (12,12) gives 90, the last
// of kCount = 91 entries.
int Index(int n, int m) { return n * (n + 1) / 2 + m; }

// Schmidt semi-normalised associated Legendre functions of sin(latitude) and
// their derivatives with respect to latitude.
void Legendre(double x, double p[kCount], double dp[kCount]) {
  // This is cos(latitude), factored to keep precision where x is close to 1 or -1. Until the last
  // loop dp holds the derivative by co-latitude.
  const double z = std::sqrt((1.0 - x) * (1.0 + x));
  p[0] = 1.0;
  dp[0] = 0.0;
  for (int n = 1; n <= kN; ++n) {
    for (int m = 0; m <= n; ++m) {
      const int i = Index(n, m);
      if (n == m) {
        const int i1 = Index(n - 1, m - 1);
        p[i] = z * p[i1];
        dp[i] = z * dp[i1] + x * p[i1];
      } else if (n == 1 || m > n - 2) {
        // Here m is n - 1, so the term of degree n - 2 does not exist and must not be indexed.
        const int i2 = Index(n - 1, m);
        p[i] = x * p[i2];
        dp[i] = x * dp[i2] - z * p[i2];
      } else {
        const int i1 = Index(n - 2, m);
        const int i2 = Index(n - 1, m);
        // For n = 2, m = 0, k is 1/3 and p becomes x * x - 1/3; its norm of 3/2 then makes that
        // 1.5 * x * x - 0.5.
        const double k = double((n - 1) * (n - 1) - m * m) / double((2 * n - 1) * (2 * n - 3));
        p[i] = x * p[i2] - k * p[i1];
        dp[i] = x * dp[i2] - z * p[i2] - k * dp[i1];
      }
    }
  }
  double norm[kCount];
  norm[0] = 1.0;
  for (int n = 1; n <= kN; ++n) {
    norm[Index(n, 0)] = norm[Index(n - 1, 0)] * double(2 * n - 1) / double(n);
    for (int m = 1; m <= n; ++m)
      norm[Index(n, m)] =
          norm[Index(n, m - 1)] * std::sqrt(double((n - m + 1) * (m == 1 ? 2 : 1)) / double(n + m));
  }
  for (int i = 1; i < kCount; ++i) {
    p[i] *= norm[i];
    dp[i] = -dp[i] * norm[i];  // derivative by latitude, not co-latitude
  }
}

// The east component at a geographic pole, where dividing by cos(latitude)
// is not possible.
double PoleEastComponent(const double g[kCount], const double h[kCount], const double radiusPow[],
                         double sinPhi, double sinLambda, double cosLambda) {
  // ps[n] is the order-1 function already divided by cos(latitude), which stays finite at the
  // pole. Higher orders keep a factor of cos(latitude) after that division and vanish, so only m =
  // 1 is summed.
  double ps[kN + 1];
  ps[0] = 1.0;
  double norm1 = 1.0;
  double by = 0.0;
  for (int n = 1; n <= kN; ++n) {
    const double norm2 = norm1 * double(2 * n - 1) / double(n);
    const double norm3 = norm2 * std::sqrt(double(2 * n) / double(n + 1));
    norm1 = norm2;
    if (n == 1) {
      ps[n] = ps[n - 1];
    } else {
      const double k = double((n - 1) * (n - 1) - 1) / double((2 * n - 1) * (2 * n - 3));
      ps[n] = sinPhi * ps[n - 1] - k * ps[n - 2];
    }
    const int i = Index(n, 1);
    by += radiusPow[n] * (g[i] * sinLambda - h[i] * cosLambda) * ps[n] * norm3;
  }
  return by;
}

// Integer division truncates toward zero, so (m - 14) / 12 is -1 for January and February and 0
// otherwise: those months count to the previous year, which puts the leap day at a year's end.
// 1899-12-30 gives 2415019.
int JulianDayNumber(int y, int m, int d) {
  return d - 32075 + 1461 * (y + 4800 + (m - 14) / 12) / 4 +
         367 * (m - 2 - (m - 14) / 12 * 12) / 12 - 3 * ((y + 4900 + (m - 14) / 12) / 100) / 4;
}

// Inverse of JulianDayNumber; each division truncates, so the steps cannot be reordered. 2415019
// passes through n = 67, i = 99, j = 10 and comes out as 1899-12-30.
void CivilFromJulianDay(int jd, int& y, int& m, int& d) {
  int l = jd + 68569;
  const int n = 4 * l / 146097;
  l = l - (146097 * n + 3) / 4;
  const int i = 4000 * (l + 1) / 1461001;
  l = l - 1461 * i / 4 + 31;
  const int j = 80 * l / 2447;
  d = l - 2447 * j / 80;
  l = j / 11;
  m = j + 2 - 12 * l;
  y = 100 * (n - 49) + i + l;
}

// Julian day number of 1899-12-30, day 0 of the system's day count.
constexpr int kDayZeroJulian = 2415019;

bool IsLeapYear(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

std::mutex s_modelLock;
CMagneticModel* s_model = nullptr;
std::string s_coefficientFile;

// Call with s_modelLock held. A file that fails halfway leaves nothing behind for the fallback,
// because ParseLines starts by resetting the object.
CMagneticModel* BuildModel() {
  auto* model = new (std::nothrow) CMagneticModel;
  if (!model) return nullptr;
  if (!s_coefficientFile.empty() && model->LoadFile(s_coefficientFile) == 0) return model;
  if (model->ParseLines(g_wmmBuiltinLines) == 0) return model;
  delete model;
  return nullptr;
}
}  // namespace

int CMagneticModel::ParseLine(const char* line) {
  int n = 0, m = 0;
  double g = 0, h = 0, gDot = 0, hDot = 0;
  if (std::sscanf(line, "%d%d%lf%lf%lf%lf", &n, &m, &g, &h, &gDot, &hDot) != 6) return -1;
  // A file's degree and order must fit the arrays; m > n lines are skipped.
  if (n < 1 || n > kMaxDegree || m < 0 || m > n) return -1;
  const int i = Index(n, m);
  m_g[i] = g;
  m_h[i] = h;
  m_gDot[i] = gDot;
  m_hDot[i] = hDot;
  ++m_coefficientLines;
  return 0;
}

int CMagneticModel::ParseLines(const char* const* lines) {
  *this = CMagneticModel();
  if (!lines || !lines[0]) return -1;
  char name[64] = {};
  // The date arithmetic works in whole years around the epoch: only a
  // plausible one is taken.
  if (std::sscanf(lines[0], "%lf%63s", &m_epoch, name) != 2 || !(m_epoch >= 1900.0 && m_epoch <= 2200.0))
    return -2;
  m_name = name;
  for (const char* const* line = lines + 1; *line; ++line) {
    // The end line is a success only if some coefficient line was accepted. Lines that ParseLine
    // rejects are passed over without failing the file.
    if (std::strncmp(*line, "9999", 4) == 0) return m_coefficientLines > 0 ? 0 : -3;
    ParseLine(*line);
  }
  return -4;  // no end line: a cut-off file
}

int CMagneticModel::LoadFile(const std::string& path) {
  std::ifstream in(path);
  if (!in) return -5;
  std::vector<std::string> text;
  std::string line;
  while (std::getline(in, line) && text.size() < 1000) text.push_back(line);
  std::vector<const char*> lines;
  // Pointers are taken only once text is complete: growing the vector could move the strings and
  // leave earlier c_str() results dangling.
  for (const std::string& s : text) lines.push_back(s.c_str());
  lines.push_back(nullptr);
  return ParseLines(lines.data());
}

CMagneticField CMagneticModel::Evaluate(double latDeg, double lonDeg, double heightKm,
                                        double decimalYear) const {
  // Geodetic to spherical coordinates.
  const double lat = latDeg * kDegToRad;
  const double lon = lonDeg * kDegToRad;
  const double e2 = 1.0 - (kB * kB) / (kA * kA);
  const double sinLat = std::sin(lat);
  const double rc = kA / std::sqrt(1.0 - e2 * sinLat * sinLat);
  const double xp = (rc + heightKm) * std::cos(lat);
  const double zp = (rc * (1.0 - e2) + heightKm) * sinLat;
  const double r = std::sqrt(xp * xp + zp * zp);
  const double phi = std::asin(zp / r);  // geocentric latitude

  double g[kCount], h[kCount];
  const double dt = decimalYear - m_epoch;
  for (int i = 0; i < kCount; ++i) {
    // Linear drift from the epoch: for epoch 2025.0 and year 2027.5, 2.5 yearly changes are added.
    g[i] = m_g[i] + dt * m_gDot[i];
    h[i] = m_h[i] + dt * m_hDot[i];
  }

  double radiusPow[kN + 1];
  double cosML[kN + 1], sinML[kN + 1];
  for (int n = 0; n <= kN; ++n) {
    radiusPow[n] = std::pow(kReferenceRadius / r, n + 2);
    cosML[n] = std::cos(n * lon);
    sinML[n] = std::sin(n * lon);
  }
  double p[kCount], dp[kCount];
  Legendre(std::sin(phi), p, dp);

  double bx = 0.0, by = 0.0, bz = 0.0;
  for (int n = 1; n <= kN; ++n) {
    for (int m = 0; m <= n; ++m) {
      const int i = Index(n, m);
      const double gc = g[i] * cosML[m] + h[i] * sinML[m];
      bz -= radiusPow[n] * gc * (n + 1) * p[i];
      by += radiusPow[n] * (g[i] * sinML[m] - h[i] * cosML[m]) * m * p[i];
      bx -= radiusPow[n] * gc * dp[i];
    }
  }
  const double cosPhi = std::cos(phi);
  if (std::fabs(cosPhi) > 1.0e-10)
    by /= cosPhi;
  else
    by = PoleEastComponent(g, h, radiusPow, std::sin(phi), sinML[1], cosML[1]);

  // Back from the spherical to the ellipsoidal frame.
  const double psi = phi - lat;
  CMagneticField f;
  f.x = bx * std::cos(psi) - bz * std::sin(psi);
  f.y = by;
  f.z = bx * std::sin(psi) + bz * std::cos(psi);
  f.declination = std::atan2(f.y, f.x) * kRadToDeg;
  return f;
}

double MagneticDecimalYear(int year, int month, int day) {
  // 1 January counts as 0 elapsed days, so 2 July 2025 has 182 and becomes about 2025.4986.
  const int elapsed = JulianDayNumber(year, month, day) - JulianDayNumber(year, 1, 1);
  return year + double(elapsed) / (IsLeapYear(year) ? 366.0 : 365.0);
}

void SetMagneticCoefficientFile(const std::string& path) {
  std::lock_guard<std::mutex> lock(s_modelLock);
  s_coefficientFile = path;
}

const CMagneticModel* GetMagneticModel() {
  std::lock_guard<std::mutex> lock(s_modelLock);
  // A failed build leaves s_model null, so the next call tries again.
  if (!s_model) s_model = BuildModel();
  return s_model;
}

void DeleteMagneticModel() {
  std::lock_guard<std::mutex> lock(s_modelLock);
  delete s_model;
  s_model = nullptr;
}

double ComputeMagneticVariation(bool fixValid, double lat, double lon, double altitudeKm,
                                double timeDays, bool& dataCurrent) {
  dataCurrent = true;
  const CMagneticModel* model = GetMagneticModel();
  if (!model) {
    dataCurrent = false;
    return 0.0;
  }
  // Far-off or broken times are clamped by the date rule anyway; keep them
  // inside the range of the integer day arithmetic.
  const double days = std::isfinite(timeDays) ? std::fmin(std::fmax(timeDays, -1e6), 1e7) : 0.0;
  int year = 0, month = 0, day = 0;
  // floor rather than truncation keeps times before day 0 on the right date: -0.25 becomes -1,
  // which is 1899-12-29.
  CivilFromJulianDay(static_cast<int>(std::floor(days)) + kDayZeroJulian, year, month, day);

  const int epoch = static_cast<int>(model->Epoch());
  if (year < epoch) {
    year = epoch;
    month = 1;
    day = 1;
  } else if (year > epoch + 4) {
    // With epoch 2025, dates in 2025 to 2029 are used as they are. June 2030 is evaluated at
    // 2029-12-31 yet still counts as current; July 2030 clears the flag if the fix is valid.
    if (fixValid && ((year == epoch + 5 && month > 6) || year > epoch + 5)) dataCurrent = false;
    year = epoch + 4;
    month = 12;
    day = 31;
  }
  const CMagneticField f = model->Evaluate(lat * kRadToDeg, lon * kRadToDeg, altitudeKm,
                                           MagneticDecimalYear(year, month, day));
  return f.declination * kDegToRad;
}
