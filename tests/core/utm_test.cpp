/*
 * Checks the conversion between geographic positions and UTM grid coordinates in both directions,
 * then the choice of zone and band. One table of reference points drives both directions to within
 * a millimetre. The later tests probe zone and band limits in pairs, one point on the limit and
 * one a hair outside it, and convert each position to radians in two ways. The tables hold
 * latitude first in degrees, but the conversions take longitude first in radians.
 */
#include "core/geo/Utm.h"

#include "core/geo/Geodesy.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace geo;

namespace {
double UtmTestRad(double deg) { return deg * kDegToRad; }

// Ground distance between two nearby positions in metres.
double MetresApart(double lon1, double lat1, double lon2, double lat2) {
  // 6.4e6 m is a rounded Earth radius. Its error of under one percent does not matter for
  // distances checked against a millimetre.
  const double north = (lat2 - lat1) * 6.4e6;
  const double east = AngleDifference(lon1, lon2) * 6.4e6 * std::cos(lat1);
  return std::hypot(north, east);
}
}  // namespace

// Grid values from an exact transverse Mercator (tools/utm_reference.py, WGS-84,
// 40 digits), which agrees with GeographicLib's GeoConvert; the rows include
// points 6 degrees off the central meridian of the widened zones 32V and 31X-37X.
struct UtmCase {
  // Latitude comes first here, the reverse of the argument order of LatLonToUtm.
  double latDeg, lonDeg;
  const wchar_t* zone;
  double easting, northing;
};

// Eastings are offset by 500000 m, the value on a central meridian, and southern northings by
// 10000000 m, so 0.1 S gives 9988932.7. Points equally far on either side of their central
// meridians mirror each other: 78 N 8 E is 5 degrees east of 3 E and 78 N 10 E is 5 degrees west
// of 15 E, and their eastings 615914.5 and 384085.5 add up to 1000000.
constexpr UtmCase kUtmCases[] = {
    {47.3, 8.5, L"32T", 462200.5453242914, 5238624.1111813687},
    {46.0, 10.5, L"32T", 616148.0270455355, 5095141.2811485698},
    {-33.9, 18.4, L"34H", 259583.2216604305, 6245888.0454407683},
    {40.6, -73.8, L"18T", 601530.641879787, 4495046.7872102445},
    {-0.1, 0.1, L"31M", 177164.2952187246, 9988932.7264982621},
    {0.1, -0.1, L"30N", 822835.7047812754, 11067.273501737885},
    {0.0, 3.0, L"31N", 500000.0, 0.0},
    {0.0, 5.999, L"31N", 833867.1282686997, 0.0},
    {-45.0, -71.999, L"19G", 263632.7893021367, 5012673.415559956},
    {30.0, -114.0, L"12R", 210590.3467635353, 3322575.9043847639},
    {56.0, 3.0, L"32V", 126049.9707126821, 6222336.335316708},
    {60.0, 5.0, L"32V", 276979.9264010063, 6658157.2024072515},
    {58.0, 3.5, L"32V", 175118.588193798, 6441949.8440434829},
    {63.999, 3.0, L"32V", 206847.1685651409, 7110716.0971553093},
    {63.9, 11.9, L"32V", 642314.7486281345, 7089106.2585902855},
    {56.5, 11.999, L"32V", 684586.1723995704, 6265760.3557483794},
    {72.0, 0.0, L"31X", 396566.9456247959, 7991508.5427100422},
    {72.0, 8.999, L"31X", 706602.1585339325, 7999230.2051510231},
    {78.0, 8.0, L"31X", 615914.5248767394, 8663320.2014038209},
    {83.999, 8.999, L"31X", 569895.4737325501, 9331624.651224478},
    {78.0, 10.0, L"33X", 384085.4751232606, 8663320.2014038209},
    {72.0, 9.0, L"33X", 293363.5041104119, 7999233.6372295995},
    {80.0, 20.999, L"33X", 616095.3654348973, 8887577.0116526548},
    {75.0, 20.9, L"33X", 670192.7154843595, 8332079.4686062857},
    {72.0, 21.0, L"35X", 293363.5041104119, 7999233.6372295995},
    {75.0, 32.9, L"35X", 670192.7154843595, 8332079.4686062857},
    {82.0, 32.999, L"35X", 593046.2078053274, 9109657.2249541101},
    {72.0, 33.0, L"37X", 293363.5041104119, 7999233.6372295995},
    {75.0, 41.9, L"37X", 583751.3104688028, 8325654.6046515411},
    {83.999, 41.999, L"37X", 534988.8094546291, 9328893.0876992734},
    {83.9, 179.0, L"60X", 523723.006394677, 9317341.8970462705},
    {-79.9, -170.0, L"2C", 519576.61101447, 1129407.4826339415},
    {-80.0, -174.0, L"2C", 441867.7848672009, 1116915.0440516954},
};

TEST(LatLonToUtm, AgreesWithTheGridReferenceToAMillimetre) {
  for (const UtmCase& c : kUtmCases) {
    SCOPED_TRACE(testing::Message() << c.latDeg << "," << c.lonDeg);
    double northing = 0, easting = 0;
    std::wstring zone;
    // Longitude goes in before latitude and northing comes out before easting. All four are
    // doubles, so the compiler will not notice a swap.
    LatLonToUtm(UtmTestRad(c.lonDeg), UtmTestRad(c.latDeg), northing, easting, zone);
    EXPECT_EQ(zone, c.zone);
    EXPECT_NEAR(easting, c.easting, 0.001);
    EXPECT_NEAR(northing, c.northing, 0.001);
  }
}

TEST(UtmToLatLon, AgreesWithTheGridReferenceToAMillimetre) {
  for (const UtmCase& c : kUtmCases) {
    SCOPED_TRACE(testing::Message() << c.latDeg << "," << c.lonDeg);
    double lon = 0, lat = 0;
    UtmToLatLon(c.northing, c.easting, c.zone, lon, lat);
    // Compared as ground distance, because a fixed tolerance in longitude would mean different
    // lengths: at 84 degrees a degree of longitude is about a tenth as long as at the equator.
    EXPECT_LT(MetresApart(UtmTestRad(c.lonDeg), UtmTestRad(c.latDeg), lon, lat), 0.001);
  }
}

TEST(UtmToLatLon, ZoneWithoutBandLetterIsSouthern) {
  double lonS = 0, latS = 0, lonN = 0, latN = 0;
  // The coordinates of the 34H row in the table. With no letter the northing counts from 10000000
  // m, which puts the point 3754112 m south of the equator.
  UtmToLatLon(6245888.045441, 259583.221660, L"34", lonS, latS);
  EXPECT_NEAR(latS, UtmTestRad(-33.9), 1e-8);
  // N is a band letter of the northern half, so the same northing now counts up from the equator.
  UtmToLatLon(6245888.045441, 259583.221660, L"34N", lonN, latN);
  EXPECT_GT(latN, 0.0);
  EXPECT_NEAR(lonS, UtmTestRad(18.4), 1e-8);
}

TEST(LatLonToUtm, FoldsLongitudeAndLatitudeFirst) {
  double n1 = 0, e1 = 0, n2 = 0, e2 = 0;
  std::wstring z1, z2;
  LatLonToUtm(UtmTestRad(8.5), UtmTestRad(47.3), n1, e1, z1);
  // 368.5 must fold to 8.5 degrees. Adding 360 can cost the last bits, so the grid values are
  // compared to a micrometre and not exactly.
  LatLonToUtm(UtmTestRad(8.5 + 360.0), UtmTestRad(47.3), n2, e2, z2);
  EXPECT_EQ(z1, z2);
  EXPECT_NEAR(n1, n2, 1e-6);
  EXPECT_NEAR(e1, e2, 1e-6);
}

// Takes degrees, not radians. Z stands for latitudes outside -80 to 84, and 84 itself still
// belongs to X, which makes X 12 degrees high where the others have 8.
TEST(UtmBandLetter, BandLimits) {
  struct Case {
    double lat;
    char letter;
  } cases[] = {{84, 'X'},   {84.1, 'Z'}, {72, 'X'},  {71.9, 'W'}, {-80, 'C'}, {-80.1, 'Z'},
               {0, 'N'},    {-0.1, 'M'}, {56, 'V'},  {8, 'P'},    {-72, 'D'}, {-56.5, 'E'}};
  for (const Case& c : cases) EXPECT_EQ(UtmBandLetter(c.lat), c.letter) << c.lat;
}

namespace {
// Zone text of a position given in degrees, converted to radians the two usual
// ways (they differ in the last bit, which must not move a point off a limit).
std::wstring ZoneAt(double latDeg, double lonDeg, bool viaPi) {
  const double lat = viaPi ? latDeg * kPi / 180.0 : UtmTestRad(latDeg);
  const double lon = viaPi ? lonDeg * kPi / 180.0 : UtmTestRad(lonDeg);
  double northing = 0, easting = 0;
  std::wstring zone;
  LatLonToUtm(lon, lat, northing, easting, zone);
  return zone;
}

void ExpectZone(double latDeg, double lonDeg, const std::wstring& expected) {
  for (bool viaPi : {false, true})
    EXPECT_EQ(ZoneAt(latDeg, lonDeg, viaPi), expected)
        << latDeg << "," << lonDeg << (viaPi ? " (via pi/180)" : "");
}

// Lower limit of each band with its letter, from the MGRS band table.
struct BandEdge {
  int lowerDeg;
  wchar_t letter, below;
};
constexpr BandEdge kBandEdges[] = {
    {-80, L'C', L'Z'}, {-72, L'D', L'C'}, {-64, L'E', L'D'}, {-56, L'F', L'E'}, {-48, L'G', L'F'},
    {-40, L'H', L'G'}, {-32, L'J', L'H'}, {-24, L'K', L'J'}, {-16, L'L', L'K'}, {-8, L'M', L'L'},
    {0, L'N', L'M'},   {8, L'P', L'N'},   {16, L'Q', L'P'},  {24, L'R', L'Q'},  {32, L'S', L'R'},
    {40, L'T', L'S'},  {48, L'U', L'T'},  {56, L'V', L'U'},  {64, L'W', L'V'},  {72, L'X', L'W'}};
// Far above the rounding of a double near 180, about 3e-14, so a point moved by it is really on
// the other side of the limit.
constexpr double kHair = 1e-7;  // about a centimetre, in degrees

// The tests' own answer, worked out from the table and not from the code under test. Below -80 no
// entry matches and the initial Z stays; above 84 the table would still say X, so that case comes
// first.
wchar_t BandOf(double latDeg) {
  if (latDeg > 84.0) return L'Z';
  wchar_t letter = L'Z';
  for (const BandEdge& b : kBandEdges)
    if (latDeg >= b.lowerDeg) letter = b.letter;
  return letter;
}

std::wstring UtmTestZoneText(int zone, wchar_t band) { return std::to_wstring(zone) + band; }
}  // namespace

TEST(LatLonToUtm, EveryBandLimitFallsInTheBandAboveIt) {
  for (const BandEdge& b : kBandEdges) {
    // 75 W is the middle of zone 18, which runs from 78 W to 72 W, so only the band can change
    // here.
    ExpectZone(b.lowerDeg, -75.0, UtmTestZoneText(18, b.letter));
    ExpectZone(b.lowerDeg - kHair, -75.0, UtmTestZoneText(18, b.below));
  }
  ExpectZone(84.0, -75.0, L"18X");  // X takes its upper limit too
  ExpectZone(84.0 + kHair, -75.0, L"18Z");
}

TEST(LatLonToUtm, EveryZoneLimitFallsInTheZoneEastOfIt) {
  // Latitudes where no exception applies; each zone starts at its west limit.
  for (double latDeg : {-80.0, -56.0, -8.0, 0.0, 8.0, 48.0, 63.0, 71.5, 84.0}) {
    for (int zone = 1; zone <= 60; ++zone) {
      const double westDeg = -180.0 + 6.0 * (zone - 1);
      // Around Svalbard and Norway the regular limits do not all apply: at 72 N, 6 E lies in 31X
      // and does not start zone 32. These limits are left to the next test.
      const bool svalbard = latDeg >= 72.0 && westDeg >= 0.0 && westDeg <= 42.0;
      const bool norway = latDeg >= 56.0 && latDeg < 64.0 && westDeg >= 0.0 && westDeg <= 12.0;
      if (svalbard || norway) continue;
      const wchar_t band = BandOf(latDeg);
      ExpectZone(latDeg, westDeg, UtmTestZoneText(zone, band));
      // Zone 1 starts at 180 W, and a hair further west folds to just under 180 E, in zone 60.
      ExpectZone(latDeg, westDeg - kHair, UtmTestZoneText(zone == 1 ? 60 : zone - 1, band));
    }
  }
  ExpectZone(10.0, 180.0, L"1P");  // 180 east is 180 west
}

TEST(LatLonToUtm, NorwayAndSvalbardZonesAtTheirLimits) {
  // A zone includes its west limit but not its east one. The regular rule would put 72 N 9 E in
  // zone 32, since (9 + 180) / 6 = 31.5, but in band X zone 33 begins there. At 71 N 21 E the
  // regular rule holds and gives 34.
  struct Case {
    double latDeg, lonDeg;
    const wchar_t* zone;
  } cases[] = {
      // 32V reaches west to 3 E between 56 and 64 N.
      {56.0, 3.0, L"32V"},
      {56.0, 3.0 - kHair, L"31V"},
      {56.0 - kHair, 3.0, L"31U"},
      {64.0 - kHair, 3.0, L"32V"},
      {64.0, 3.0, L"31W"},
      {60.0, 12.0 - kHair, L"32V"},
      {60.0, 12.0, L"33V"},
      {64.0, 11.0, L"32W"},
      // Band X: 31X, 33X, 35X and 37X, up to and including 84 N.
      {72.0, 0.0, L"31X"},
      {72.0, -kHair, L"30X"},
      {72.0 - kHair, 0.0, L"31W"},
      {72.0, 6.0, L"31X"},
      {72.0, 9.0 - kHair, L"31X"},
      {72.0, 9.0, L"33X"},
      {72.0, 21.0 - kHair, L"33X"},
      {72.0, 21.0, L"35X"},
      {71.0, 21.0, L"34W"},
      {72.0, 33.0 - kHair, L"35X"},
      {72.0, 33.0, L"37X"},
      {72.0, 42.0 - kHair, L"37X"},
      {72.0, 42.0, L"38X"},
      {78.0, 12.0, L"33X"},
      {84.0, 3.0, L"31X"},
      {84.0, 21.0, L"35X"},
      {84.0 + kHair, 21.0, L"34Z"},  // no exception outside the band
      // Points reported wrong on their limits.
      {8.0, 10.0, L"32P"},
      {64.0, 20.0, L"34W"},
      {40.0, -114.0, L"12T"},
      {-80.0, 3.0, L"31C"},
      {-80.0 - kHair, 3.0, L"31Z"},
  };
  for (const Case& c : cases) ExpectZone(c.latDeg, c.lonDeg, c.zone);
}
