/*
 * Checks distances, bearings and destinations on an ellipsoid and on a sphere against outside
 * reference values, against each other and at awkward places such as poles, antipodes and the date
 * line. The calculations write through reference parameters and mostly return whether they
 * succeeded. They take radians with longitude first, whereas the reference tables hold latitude
 * first, so each call swaps the order. DistanceBearing and Destination choose their model by a
 * process-wide switch, which a test must restore; tests of a single model call it directly.
 */
#include "core/geo/Geodesy.h"
#include "core/geo/Vincenty.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {
double GeodesyTestRad(double deg) { return deg * geo::kDegToRad; }
// Minutes and seconds are added, so a southern latitude has to negate the whole result: -Dms(33,
// 26, 0) is -33.43 degrees, while Dms(-33, 26, 0) would give -32.57.
double Dms(int d, int m, double s) { return GeodesyTestRad(d + m / 60.0 + s / 3600.0); }

// Angular difference in arc seconds, folded.
double ArcSecondsApart(double a, double b) { return std::fabs(AngleDifference(a, b)) * geo::kRadToDeg * 3600.0; }

// Restores the process-wide switch after a test that changes it.
class DistMethodGuard {
 public:
  DistMethodGuard() : m_saved(GetDistCalcMethod()) {}
  // Runs on every way out of the test, including a failed ASSERT.
  ~DistMethodGuard() { SetDistCalcMethod(m_saved); }

 private:
  int32_t m_saved;
};
}  // namespace

// Reference values computed once with GeographicLib's GeodSolve (WGS-84).
struct InverseCase {
  // Degrees, latitude first, and the distance in metres.
  double lat1, lon1, lat2, lon2;
  double azimuthDeg;
  double distance;
};

TEST(VincentyInverse, AgreesWithGeodesicReferenceToAMillimetre) {
  // The pair at -89 and -88 lies on opposite meridians, so the path crosses the pole and covers
  // one plus two degrees, about 335 km. The last pair crosses the date line westward, and its
  // bearing is written as 360 minus 54.7 because results must not be negative.
  const InverseCase cases[] = {
      {46.5, 7.9, 46.505, 7.91, 54.08840857500333, 947.689553043},
      {47.2, 11.3, 46.8, 12.1, 125.86810707954294, 75361.948467410},
      {52.0, -1.0, 48.8, 2.35, 144.91017105369446, 428190.752169693},
      {-33.9, 18.4, -26.2, 28.0, 49.82595193934659, 1258019.544282867},
      {40.6, -73.8, 51.5, -0.45, 51.31070695117191, 5558475.602822102},
      {-36.8, 174.8, 21.3, -157.9, 28.63606368795386, 7041374.572918857},
      {64.1, -21.9, 78.2, 15.6, 23.86420619523333, 2001428.751133046},
      {0.0, 10.0, 0.0, 11.0, 90.0, 111319.490793274},
      {10.0, 20.0, -10.0, 20.0, 180.0, 2211709.666468745},
      {-89.0, 0.0, -88.0, 180.0, 180.0, 335080.907044883},
      {35.0, 139.7, -34.0, -58.4, 91.11911032725618, 18362774.732537001},
      {45.0, -179.9, 45.1, 179.9, 360.0 - 54.73195385985908, 19280.686897200},
  };
  for (const InverseCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.lat1 << "," << c.lon1 << " -> " << c.lat2 << "," << c.lon2);
    double s = 0, az = 0;
    ASSERT_TRUE(VincentyInverse(s, az, GeodesyTestRad(c.lon1), GeodesyTestRad(c.lat1), GeodesyTestRad(c.lon2), GeodesyTestRad(c.lat2)));
    EXPECT_NEAR(s, c.distance, 0.001);
    // The bearing may not move the far end sideways by more than a millimetre.
    EXPECT_LT(std::fabs(AngleDifference(az, GeodesyTestRad(c.azimuthDeg))) * c.distance, 0.001);
    EXPECT_GE(az, 0.0);
    EXPECT_LT(az, geo::kTwoPi);
  }
}

struct DirectCase {
  // Start, bearing and distance go in; the second line is the expected end.
  double lat1, lon1, azimuthDeg, distance;
  double lat2, lon2;
};

TEST(VincentyDirect, AgreesWithGeodesicReferenceToAMillimetre) {
  const DirectCase cases[] = {
      {46.5, 7.9, 30, 1500, 46.51168565769885, 7.90977247763652},
      {47.2, 11.3, 215.5, 123456.789, 46.29204974987380, 10.36961717251822},
      {-33.9, 18.4, 90, 3000000, -29.80169764293059, 49.85832739438895},
      {52.0, -1.0, 0, 9000000, 47.29989898632780, 179.0},  // over the pole
      {0.0, 179.9, 90, 50000, 0.0, -179.65084235794023},  // across the date line
      {64.1, -21.9, 300, 15000000, -28.84173785552618, -157.44108924136873},
  };
  for (const DirectCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.lat1 << "," << c.lon1 << " az " << c.azimuthDeg);
    double lon = 0, lat = 0;
    ASSERT_TRUE(VincentyDirect(lon, lat, GeodesyTestRad(c.lon1), GeodesyTestRad(c.lat1), c.distance, GeodesyTestRad(c.azimuthDeg)));
    // Turns the angular errors into metres with a rough earth radius, which is good enough because
    // the errors themselves are tiny. The east part shrinks with the cosine of latitude, as
    // meridians draw together.
    const double north = (lat - GeodesyTestRad(c.lat2)) * 6.4e6;
    const double east = AngleDifference(GeodesyTestRad(c.lon2), lon) * 6.4e6 * std::cos(lat);
    EXPECT_LT(std::hypot(north, east), 0.001);
    // The range is half open, so the date line itself comes out as -pi and not as +pi.
    EXPECT_GE(lon, -geo::kPi);
    EXPECT_LT(lon, geo::kPi);
  }
}

// Vincenty's own test lines (1975), on the Bessel and International ellipsoids.
struct PublishedLine {
  const char* name;
  // Ellipsoids are published by their inverse flattening, so the test takes the reciprocal before
  // building one.
  double a, inverseFlattening;
  double lat1, lat2, dlon, azimuth, distance;
};

TEST(Vincenty, ReproducesThePublishedTestLines) {
  const PublishedLine lines[] = {
      {"a", 6377397.155, 299.1528128, Dms(55, 45, 0), -Dms(33, 26, 0), Dms(108, 13, 0),
       Dms(96, 36, 8.79960), 14110526.170},
      {"b", 6378388.0, 297.0, Dms(37, 19, 54.95367), Dms(26, 7, 42.83946), Dms(41, 28, 35.50729),
       Dms(95, 27, 59.63089), 4085966.703},
      {"c", 6378388.0, 297.0, Dms(35, 16, 11.24862), Dms(67, 22, 14.77638),
       Dms(137, 47, 28.31435), Dms(15, 44, 23.74850), 8084823.839},
      {"d", 6378388.0, 297.0, Dms(1, 0, 0), -Dms(0, 59, 53.83076), Dms(179, 17, 48.02997),
       Dms(89, 0, 0), 19960000.000},
      {"e", 6378388.0, 297.0, Dms(1, 0, 0), Dms(1, 1, 15.18952), Dms(179, 46, 17.84244),
       Dms(4, 59, 59.99995), 19780006.558},
  };
  for (const PublishedLine& l : lines) {
    SCOPED_TRACE(l.name);
    const CEllipsoid e = CEllipsoid::FromAxisAndFlattening(l.a, 1.0 / l.inverseFlattening);
    double lon = 0, lat = 0;
    // Starting at longitude 0 makes the resulting longitude directly comparable with the published
    // difference.
    ASSERT_TRUE(VincentyDirectOn(e, lon, lat, 0.0, l.lat1, l.distance, l.azimuth));
    // 0.0002 arc seconds are about 6 mm on the ground.
    EXPECT_LT(ArcSecondsApart(lat, l.lat2), 2e-4);
    EXPECT_LT(ArcSecondsApart(lon, l.dlon), 2e-4);

    double s = 0, az = 0;
    // Lines d and e join nearly antipodal points, where Vincenty's inverse iteration converges
    // slowly and the azimuth reacts strongly to small changes. The bearing therefore gets ten
    // times the tolerance used above.
    ASSERT_TRUE(VincentyInverseOn(e, s, az, 0.0, l.lat1, l.dlon, l.lat2));
    EXPECT_NEAR(s, l.distance, 0.002);
    EXPECT_LT(ArcSecondsApart(az, l.azimuth), 2e-3);
  }
}

TEST(Geodesy, IdenticalPointsGiveZeroInBothModels) {
  // Starting from -1 shows that the zeros were really written.
  double s = -1, az = -1;
  EXPECT_TRUE(VincentyInverse(s, az, 0.3, 0.8, 0.3, 0.8));
  EXPECT_EQ(s, 0.0);
  EXPECT_EQ(az, 0.0);
  s = az = -1;
  // The points are 5e-9 radians apart in longitude, some two centimetres here, and still count as
  // one.
  EXPECT_TRUE(SphereDistanceBearing(s, az, 0.3, 0.8, 0.3 + 5e-9, 0.8));
  EXPECT_EQ(s, 0.0);
  EXPECT_EQ(az, 0.0);
}

TEST(Geodesy, NoValueInputsFailWithNoValueOutputs) {
  const double p[4] = {0.1, 0.8, 0.2, 0.9};
  // Each round spoils one of four good inputs, so every argument is tried on its own.
  for (int i = 0; i < 4; ++i) {
    double q[4] = {p[0], p[1], p[2], p[3]};
    q[i] = geo::kNoValue;
    double s = 1, az = 1;
    EXPECT_FALSE(VincentyInverse(s, az, q[0], q[1], q[2], q[3]));
    EXPECT_EQ(s, geo::kNoValue);
    EXPECT_EQ(az, geo::kNoValue);
    s = az = 1;
    EXPECT_FALSE(SphereDistanceBearing(s, az, q[0], q[1], q[2], q[3]));
    EXPECT_EQ(s, geo::kNoValue);
    EXPECT_EQ(az, geo::kNoValue);

    // The direct forms take lon, lat, distance, bearing.
    const double distance = i == 2 ? geo::kNoValue : 1e5;
    double lon = 7, lat = 7;
    EXPECT_FALSE(VincentyDirect(lon, lat, q[0], q[1], distance, q[3]));
    EXPECT_EQ(lon, geo::kNoValue);
    EXPECT_EQ(lat, geo::kNoValue);
    lon = lat = 7;
    // Unlike VincentyDirect, which overwrites both outputs with kNoValue, the sphere version
    // leaves them alone on failure. Code that handles both has to test the return value.
    EXPECT_FALSE(SphereDestination(lon, lat, q[0], q[1], distance, q[3]));
    EXPECT_EQ(lon, 7);  // the caller's values stay
    EXPECT_EQ(lat, 7);
  }
}

// Vincenty's iteration may fail to converge for antipodal points, so a reported failure is
// accepted. A success has to give the way over a pole, which is shorter on a flattened earth than
// the half equator of about 20037508 m.
TEST(VincentyInverse, AntipodalOnTheEquatorNeverGivesAWrongAnswer) {
  double s = 0, az = 0;
  if (VincentyInverse(s, az, 0.0, 0.0, geo::kPi, 0.0)) {
    // About half a meridian (20003931 m), less the 64 m by which the start
    // is moved off the equator.
    EXPECT_NEAR(s, 20003931.458623 - 63.7, 1.0);
  } else {
    EXPECT_EQ(s, geo::kNoValue);
    EXPECT_EQ(az, geo::kNoValue);
  }
}

TEST(SphereDistanceBearing, MatchesTheSphereRadiusAndCardinalBearings) {
  // One degree on the system's sphere of 6370775.019839136 m (not the 6371 km
  // mean radius), written out here rather than taken from the code.
  constexpr double kOneDegree = 6370775.019839136 * 3.14159265358979323846 / 180.0;
  struct Case {
    double lon2Deg, lat2Deg, bearingDeg;
  } cases[] = {{1, 0, 90}, {-1, 0, 270}, {0, 1, 0}, {0, -1, 180}};
  // From the equator, one degree of longitude and one of latitude are equally long on a sphere, so
  // one expected distance serves all four directions. West must come out as 270, not -90.
  for (const Case& c : cases) {
    double s = 0, az = 0;
    ASSERT_TRUE(SphereDistanceBearing(s, az, 0, 0, GeodesyTestRad(c.lon2Deg), GeodesyTestRad(c.lat2Deg)));
    EXPECT_NEAR(s, kOneDegree, 1e-6);
    EXPECT_NEAR(az, GeodesyTestRad(c.bearingDeg), 1e-9);
  }
}

// Every direction from the north pole is south and from the south pole north, so the bearing is
// exactly pi or 0 whatever the target's longitude.
TEST(SphereDistanceBearing, StartAtAPoleHeadsAlongTheMeridian) {
  double s = 0, az = 1;
  ASSERT_TRUE(SphereDistanceBearing(s, az, 0.0, geo::kPi / 2, 1.0, 0.5));
  EXPECT_EQ(az, geo::kPi);
  ASSERT_TRUE(SphereDistanceBearing(s, az, 0.0, -geo::kPi / 2, 1.0, 0.5));
  EXPECT_EQ(az, 0.0);
}

TEST(SphereDestination, InvertsSphereDistanceBearing) {
  // The third start lies about 0.04 radians, some 265 km, from the date line, so its long eastward
  // legs cross it.
  const double starts[][2] = {{0.1, 0.8}, {-2.0, -0.6}, {3.1, 0.1}};
  const double bearings[] = {0.0, 0.7, 2.0, 3.5, 5.9};
  const double distances[] = {10.0, 25000.0, 900000.0};
  for (const auto& p : starts)
    for (double b : bearings)
      for (double d : distances) {
        double lon = 0, lat = 0, s = 0, az = 0;
        ASSERT_TRUE(SphereDestination(lon, lat, p[0], p[1], d, b));
        ASSERT_TRUE(SphereDistanceBearing(s, az, p[0], p[1], lon, lat));
        // The arccosine forms lose digits at short range (distance) and near
        // due north and south (bearing): a millimetre and a decimetre.
        EXPECT_NEAR(s, d, std::fmax(1e-6 * d, 0.001));
        // Multiplying the bearing error by the distance gives the sideways miss in metres, so
        // short legs may have a larger angular error than long ones.
        EXPECT_LT(std::fabs(AngleDifference(az, b)) * d, 0.1);
      }
}

TEST(SphereDestination, LongitudeChangeBeyondAQuarterTurnIsKept) {
  // 12000 km east along the equator is 107.9 degrees of longitude, not 72.1.
  double lon = 0, lat = 0;
  // An arcsine alone cannot tell the two angles apart, because both have the same sine.
  ASSERT_TRUE(SphereDestination(lon, lat, 0.0, 0.0, 12000000.0, geo::kPi / 2));
  EXPECT_NEAR(lon, 12000000.0 * geo::kInvEarthRadius, 1e-12);
  EXPECT_NEAR(lat, 0.0, 1e-12);
  // The same from the east across the date line.
  ASSERT_TRUE(SphereDestination(lon, lat, GeodesyTestRad(170), GeodesyTestRad(10), 15000000.0, GeodesyTestRad(80)));
  double s = 0, az = 0;
  // Going back by the inverse confirms the length; a longitude folded at a quarter turn would give
  // another distance.
  ASSERT_TRUE(SphereDistanceBearing(s, az, GeodesyTestRad(170), GeodesyTestRad(10), lon, lat));
  EXPECT_NEAR(s, 15000000.0, 1e-3);
}

TEST(Destination, NegativeDistanceGoesTheOtherWay) {
  // Both functions share one signature, so the same checks run on the ellipsoid and on the sphere.
  for (auto* fn : {&VincentyDirect, &SphereDestination}) {
    double lon1 = 0, lat1 = 0, lon2 = 0, lat2 = 0;
    ASSERT_TRUE(fn(lon1, lat1, 0.2, 0.8, -40000.0, 1.0));
    // Going back along bearing 1.0 equals going forward along the opposite one, 1.0 + pi.
    ASSERT_TRUE(fn(lon2, lat2, 0.2, 0.8, 40000.0, 1.0 + geo::kPi));
    EXPECT_NEAR(lon1, lon2, 1e-12);
    EXPECT_NEAR(lat1, lat2, 1e-12);
  }
}

TEST(Destination, FromAPoleOnlyAlongAMeridian) {
  for (auto* fn : {&VincentyDirect, &SphereDestination}) {
    double lon = 0, lat = 0;
    // At a pole only the bearings along a meridian are accepted: pi from the north pole, 0 from
    // the south pole. A bearing of 1.0 must be refused.
    EXPECT_FALSE(fn(lon, lat, 0.0, geo::kPi / 2, 1000.0, 1.0));
    EXPECT_TRUE(fn(lon, lat, 0.0, geo::kPi / 2, 111000.0, geo::kPi));
    // 111000 m is close to one degree in either model; the tolerance of 0.01 degrees covers their
    // difference.
    EXPECT_NEAR(lat, GeodesyTestRad(89), GeodesyTestRad(0.01));
    EXPECT_TRUE(fn(lon, lat, 0.0, -geo::kPi / 2, 1000.0, 0.0));
  }
}

TEST(Destination, ZeroDistanceReturnsTheStart) {
  for (auto* fn : {&VincentyDirect, &SphereDestination}) {
    double lon = 0, lat = 0;
    EXPECT_TRUE(fn(lon, lat, 0.25, 0.75, 0.0, 2.0));
    // Compared exactly, so the start must be handed back as it is, without rounding from a trip
    // through sines and cosines.
    EXPECT_EQ(lon, 0.25);
    EXPECT_EQ(lat, 0.75);
  }
}

TEST(Geodesy, SwitchSelectsTheModel) {
  // Declared before the first change of the switch, so the saved value is the one found at the
  // start.
  DistMethodGuard guard;
  const double lon1 = GeodesyTestRad(7.9), lat1 = GeodesyTestRad(46.5), lon2 = GeodesyTestRad(12.1), lat2 = GeodesyTestRad(46.8);
  double sSphere = 0, sEllipsoid = 0, s = 0, az = 0;
  SphereDistanceBearing(sSphere, az, lon1, lat1, lon2, lat2);
  VincentyInverse(sEllipsoid, az, lon1, lat1, lon2, lat2);
  // The two models must differ clearly on this leg, or the comparisons below could not tell which
  // one ran.
  ASSERT_GT(std::fabs(sSphere - sEllipsoid), 100.0);

  SetDistCalcMethod(0);
  DistanceBearing(s, az, lon1, lat1, lon2, lat2);
  // Exact equality is right here: the switch should run the same function on the same input.
  EXPECT_EQ(s, sSphere);
  SetDistCalcMethod(2);  // anything but 1 is the sphere
  DistanceBearing(s, az, lon1, lat1, lon2, lat2);
  EXPECT_EQ(s, sSphere);
  SetDistCalcMethod(geo::kDistMethodEllipsoid);
  DistanceBearing(s, az, lon1, lat1, lon2, lat2);
  EXPECT_EQ(s, sEllipsoid);

  double lonE = 0, latE = 0, lonV = 0, latV = 0;
  // The switch still stands on the ellipsoid, and Destination has to follow it too.
  Destination(lonE, latE, lon1, lat1, 500000.0, 1.0);
  VincentyDirect(lonV, latV, lon1, lat1, 500000.0, 1.0);
  EXPECT_EQ(lonE, lonV);
  EXPECT_EQ(latE, latV);
}

TEST(FlatDistance, NearAgreesWithSphereAndFarSwitchesToExact) {
  const double lon1 = GeodesyTestRad(8.0), lat1 = GeodesyTestRad(47.0);
  double s = 0, az = 0;
  // 20 km: the flat form is within a few centimetres of the sphere.
  SphereDistanceBearing(s, az, lon1, lat1, GeodesyTestRad(8.2), GeodesyTestRad(47.1));
  // FlatDistance returns its result in earth radii, hence the multiplication. The false keeps it
  // on the flat formula, and a factor of 0 leaves the cosine to the mean latitude.
  EXPECT_NEAR(FlatDistance(lon1, lat1, GeodesyTestRad(8.2), GeodesyTestRad(47.1), false, 0.0) * geo::kEarthRadius, s, 0.1);
  // 1000 km: only the exact branch is right.
  SphereDistanceBearing(s, az, lon1, lat1, GeodesyTestRad(20.0), GeodesyTestRad(52.0));
  EXPECT_NEAR(FlatDistance(lon1, lat1, GeodesyTestRad(20.0), GeodesyTestRad(52.0), true, 0.0) * geo::kEarthRadius, s, 1e-6);
  // With the exact branch turned off, the same leg is more than 100 m out, which shows that the
  // flag decides.
  EXPECT_GT(std::fabs(FlatDistance(lon1, lat1, GeodesyTestRad(20.0), GeodesyTestRad(52.0), false, 0.0) * geo::kEarthRadius - s),
            100.0);
  // A caller's cosine factor replaces the mean latitude.
  EXPECT_DOUBLE_EQ(FlatDistance(0.0, 0.5, 0.01, 0.5, false, 0.5), 0.005);
  // Identical points give exactly zero even with the exact branch allowed.
  EXPECT_EQ(FlatDistance(0.3, 0.4, 0.3, 0.4, true, 0.0), 0.0);
}

TEST(FlatDistance, AcrossTheDateLineIsShortInBothDirections) {
  // Eastward the longitude difference is below -pi, westward above +pi.
  const double ends[][2] = {{179.9, -179.9}, {-179.9, 179.9}, {-179.0, 179.5}};
  for (const auto& e : ends) {
    SCOPED_TRACE(testing::Message() << e[0] << " to " << e[1]);
    double s = 0, az = 0;
    SphereDistanceBearing(s, az, GeodesyTestRad(e[0]), GeodesyTestRad(-17.0), GeodesyTestRad(e[1]), GeodesyTestRad(-17.0));
    // At 17 degrees south, the widest pair, 1.5 degrees apart, is about 160 km. The reference is
    // therefore the short way round.
    ASSERT_LT(s, 200000.0);
    for (bool exact : {false, true})
      EXPECT_NEAR(FlatDistance(GeodesyTestRad(e[0]), GeodesyTestRad(-17.0), GeodesyTestRad(e[1]), GeodesyTestRad(-17.0), exact, 0.0) * geo::kEarthRadius, s, 1.0);
  }
}

TEST(AngleDifference, FoldsIntoHalfTurnKeepingTheSignOfOddMultiples) {
  struct Case {
    double a, b, expected;
  } cases[] = {{0, 3 * geo::kPi, geo::kPi},   {0, -3 * geo::kPi, -geo::kPi}, {0, geo::kPi, geo::kPi},   {1, 1, 0},
               {GeodesyTestRad(350), GeodesyTestRad(10), GeodesyTestRad(20)}, {GeodesyTestRad(10), GeodesyTestRad(350), GeodesyTestRad(-20)},
               {0, 7.5 * geo::kPi, -0.5 * geo::kPi}};
  // The result is the second angle minus the first, folded into half a turn: from 350 to 10
  // degrees is +20, and 7.5 pi becomes 7.5 pi - 8 pi = -0.5 pi.
  for (const Case& c : cases) EXPECT_NEAR(AngleDifference(c.a, c.b), c.expected, 1e-12);
  // A missing angle on either side must come through as kNoValue and not be folded like a number.
  EXPECT_EQ(AngleDifference(geo::kNoValue, 1.0), geo::kNoValue);
  EXPECT_EQ(AngleDifference(1.0, geo::kNoValue), geo::kNoValue);
}

TEST(BisectLegBearings, PointsIntoTheCornerOfTheTwoLegs) {
  // The result halves the angle between the way back along the first leg and the way out along the
  // second. For 0 then 90, the way back is 180 and the middle of 180 and 90 is 135. Straight legs
  // have no corner and give the left side: 270 when heading north, 90 when heading south.
  struct Case {
    double inDeg, outDeg, expectedDeg;
  } cases[] = {{0, 90, 135}, {90, 0, 315}, {0, 0, 270}, {350, 10, 90}, {45, 315, 270}, {180, 180, 90}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.inDeg << " -> " << c.outDeg);
    const double r = BisectLegBearings(GeodesyTestRad(c.inDeg), GeodesyTestRad(c.outDeg));
    // Compared as a folded difference, so a result near 0 would still match one near 360; the
    // range itself is checked below.
    EXPECT_NEAR(std::fabs(AngleDifference(r, GeodesyTestRad(c.expectedDeg))), 0.0, 1e-9);
    EXPECT_GE(r, 0.0);
    EXPECT_LT(r, geo::kTwoPi);
  }
}

TEST(NormalizeAngle, FoldsIntoTheirRanges) {
  // The signed range includes -pi but not +pi, so pi itself is turned over.
  EXPECT_DOUBLE_EQ(NormalizeAngleSigned(geo::kPi), -geo::kPi);
  EXPECT_NEAR(NormalizeAngleSigned(3 * geo::kPi / 2), -geo::kPi / 2, 1e-15);
  EXPECT_NEAR(NormalizeAngleSigned(-5.0), -5.0 + geo::kTwoPi, 1e-15);
  // This range starts at -pi / 2: a value 0.1 below it moves up a full turn, while 1.0 stays as it
  // is.
  EXPECT_NEAR(NormalizeAngleHalfShift(-geo::kPi / 2 - 0.1), 3 * geo::kPi / 2 - 0.1, 1e-15);
  EXPECT_DOUBLE_EQ(NormalizeAngleHalfShift(1.0), 1.0);
  // The result takes the sign of the modulus, where std::fmod would return -1.
  EXPECT_DOUBLE_EQ(WrapModulo(-1.0, 360.0), 359.0);
  EXPECT_DOUBLE_EQ(WrapModulo(725.0, 360.0), 5.0);
}
