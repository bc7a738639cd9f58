#include "core/geo/Utm.h"

#include "core/geo/Geodesy.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace geo;

namespace {
double Rad(double deg) { return deg * kDegToRad; }

// Ground distance between two nearby positions in metres.
double MetresApart(double lon1, double lat1, double lon2, double lat2) {
  const double north = (lat2 - lat1) * 6.4e6;
  const double east = AngleDifference(lon1, lon2) * 6.4e6 * std::cos(lat1);
  return std::hypot(north, east);
}
}  // namespace

// Grid values computed once with GeographicLib's GeoConvert (exact transverse
// Mercator, standard UTM zones including the Norway and Svalbard exceptions).
struct UtmCase {
  double latDeg, lonDeg;
  const wchar_t* zone;
  double easting, northing;
};

constexpr UtmCase kUtmCases[] = {
    {47.3, 8.5, L"32T", 462200.545324, 5238624.111181},
    {46.0, 10.5, L"32T", 616148.027046, 5095141.281149},
    {-33.9, 18.4, L"34H", 259583.221660, 6245888.045441},
    {40.6, -73.8, L"18T", 601530.641880, 4495046.787210},
    {-0.1, 0.1, L"31M", 177164.295219, 9988932.726498},
    {0.1, -0.1, L"30N", 822835.704781, 11067.273502},
    {60.0, 5.0, L"32V", 276979.926401, 6658157.202407},  // widened zone 32V
    {58.0, 3.5, L"32V", 175118.588194, 6441949.844043},
    {63.9, 11.9, L"32V", 642314.748628, 7089106.258590},
    {78.0, 8.0, L"31X", 615914.524877, 8663320.201404},  // Svalbard zones
    {78.0, 10.0, L"33X", 384085.475123, 8663320.201404},
    {75.0, 20.9, L"33X", 670192.715484, 8332079.468606},
    {75.0, 32.9, L"35X", 670192.715484, 8332079.468606},
    {75.0, 41.9, L"37X", 583751.310469, 8325654.604652},
    {83.9, 179.0, L"60X", 523723.006395, 9317341.897046},
    {-79.9, -170.0, L"2C", 519576.611014, 1129407.482634},
};

TEST(LatLonToUtm, AgreesWithTheGridReferenceToAMillimetre) {
  for (const UtmCase& c : kUtmCases) {
    SCOPED_TRACE(testing::Message() << c.latDeg << "," << c.lonDeg);
    double northing = 0, easting = 0;
    std::wstring zone;
    LatLonToUtm(Rad(c.lonDeg), Rad(c.latDeg), northing, easting, zone);
    EXPECT_EQ(zone, c.zone);
    EXPECT_NEAR(easting, c.easting, 0.001);
    EXPECT_NEAR(northing, c.northing, 0.001);
  }
}

TEST(UtmToLatLon, RecoversThePositionWithinTheSeriesPrecision) {
  // The inverse series is good to a few centimetres at the edge of a zone.
  for (const UtmCase& c : kUtmCases) {
    SCOPED_TRACE(testing::Message() << c.latDeg << "," << c.lonDeg);
    double lon = 0, lat = 0;
    UtmToLatLon(c.northing, c.easting, c.zone, lon, lat);
    EXPECT_LT(MetresApart(Rad(c.lonDeg), Rad(c.latDeg), lon, lat), 0.03);
  }
}

TEST(UtmToLatLon, ZoneWithoutBandLetterIsSouthern) {
  double lonS = 0, latS = 0, lonN = 0, latN = 0;
  UtmToLatLon(6245888.045441, 259583.221660, L"34", lonS, latS);
  EXPECT_NEAR(latS, Rad(-33.9), 1e-8);
  UtmToLatLon(6245888.045441, 259583.221660, L"34N", lonN, latN);
  EXPECT_GT(latN, 0.0);
  EXPECT_NEAR(lonS, Rad(18.4), 1e-8);
}

TEST(LatLonToUtm, FoldsLongitudeAndLatitudeFirst) {
  double n1 = 0, e1 = 0, n2 = 0, e2 = 0;
  std::wstring z1, z2;
  LatLonToUtm(Rad(8.5), Rad(47.3), n1, e1, z1);
  LatLonToUtm(Rad(8.5 + 360.0), Rad(47.3), n2, e2, z2);
  EXPECT_EQ(z1, z2);
  EXPECT_NEAR(n1, n2, 1e-6);
  EXPECT_NEAR(e1, e2, 1e-6);
}

TEST(UtmBandLetter, BandLimits) {
  struct Case {
    double lat;
    char letter;
  } cases[] = {{84, 'X'},   {84.1, 'Z'}, {72, 'X'},  {71.9, 'W'}, {-80, 'C'}, {-80.1, 'Z'},
               {0, 'N'},    {-0.1, 'M'}, {56, 'V'},  {8, 'P'},    {-72, 'D'}, {-56.5, 'E'}};
  for (const Case& c : cases) EXPECT_EQ(UtmBandLetter(c.lat), c.letter) << c.lat;
}
