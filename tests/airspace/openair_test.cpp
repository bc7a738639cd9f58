/*
 * Checks how OpenAir text becomes airspace items, first on the field parsers alone and then
 * through whole files loaded into a container. The file tests write a small text or copy a real
 * sample under the temporary device root, load it with Load, and look the items up by name or
 * index. Positions are in radians and lengths in metres, so expected values are built from the
 * degrees, feet or nautical miles in the text. Bad input is judged by the returned flag and code,
 * the refused line numbers, and what was still kept.
 */
#include <gtest/gtest.h>

#include "core/lists/StrList.h"

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "airspace/item/AirspaceTypes.h"
#include "airspace/openair/OpenAirFields.h"
#include "airspace/openair/OpenAirParser.h"
#include "core/geo/Geodesy.h"
#include "core/geo/UnitConverter.h"
#include "tests/airspace/support/airspace_fixture.h"

namespace {

using namespace airspace;
constexpr double kOpenairDeg = geo::kDegToRad;

class OpenAir : public mvtest::AirspaceRoot {
 protected:
  bool Load(const std::wstring& path, int& error) { return db->LoadFile(path, error, true, true, false); }
};

// Distance from the given centre to an outline point. Points keep longitude in x and latitude in
// y, both in radians, and the bearing that comes with the distance is dropped.
double Metres(const CGeoPoint& a, double lon, double lat) {
  double d, b;
  SphereDistanceBearing(d, b, lon, lat, a.x, a.y);
  return d;
}

// Bare numbers count as feet above sea level: 1500 * 0.3048 = 457.2 m. A flight level is hundreds
// of feet, so FL65 is 65 * 30.48 = 1981.2 m. The value -16384 stands for no number, as with UNL or
// NOTAM, while 120000 is unlimited and still keeps its 36576 m.
TEST(OpenAirFields, VerticalLimits) {
  CUnitConverter units;
  const struct {
    const wchar_t* text;
    int ref;
    float value;
  } cases[] = {
      {L"1500", kRefMsl, 457.2f},          {L"1500FT AGL", kRefAgl, 457.2f},   {L"1500M", kRefMsl, 1500.0f},
      {L"FL65", kRefStd, 1981.2f},         {L"FL 65", kRefStd, 1981.2f},       {L"UNL", kRefUnlimited, -16384.0f},
      {L"SFC", kRefAgl, 0.0f},             {L"120000", kRefUnlimited, 36576.0f},
      {L"1000ft/305m AGL/AGL", kRefAgl, 304.8f},                               {L"5000 STD", kRefStd, 1524.0f},
      {L"100m GND", kRefAgl, 100.0f},      {L"GND", kRefAgl, -16384.0f},       {L"3500 ft AMSL", kRefMsl, 1066.8f},
      {L"2000 ALT", kRefMsl, 609.6f},      {L"NOTAM", kRefNotam, -16384.0f},   {L"100 Agl", kRefAgl, 30.48f},
      {L"BCTA FT", kRefMsl, -16384.0f},    {L"1NM AGL", kRefAgl, 1852.0f},     {L"2 nm", kRefMsl, 3704.0f},
  };
  for (const auto& c : cases) {
    int ref = -1;
    // Starts at the no-value mark, so rows that expect -16384 pass whether the parser leaves the
    // value alone or writes the mark itself.
    float value = -16384.0f;
    ParseOpenAirAltitude(units, ref, value, c.text);
    EXPECT_EQ(ref, c.ref) << std::string(c.text, c.text + wcslen(c.text));
    EXPECT_NEAR(value, c.value, 0.01) << std::string(c.text, c.text + wcslen(c.text));
  }
}

TEST(OpenAirFields, ClassAndTypeKeywords) {
  const struct {
    const wchar_t* text;
    int type, airspaceClass;
  } cases[] = {{L"D", 0, 4},     {L"CTR", 2, 0},  {L"GP", 4, 0},   {L"G", 0, 0},  {L"A", 0, 1},
               {L"R", 3, 0},     {L"Q", 5, 0},    {L"P", 4, 0},    {L"W", 11, 0}, {L"TMZ", 12, 0},
               {L"RMZ", 14, 0},  {L"GSEC", 11, 0}, {L"DANGER", 5, 0}, {L"", 0, 0}};
  for (const auto& c : cases) {
    // The type starts at -1, so an expected 0 must have been written by the parser. The class
    // starts at 0, so a row expecting class 0 also passes when the parser leaves it untouched.
    int type = -1, airspaceClass = 0;
    ParseOpenAirClass(c.text, type, airspaceClass);
    EXPECT_EQ(type, c.type) << std::string(c.text, c.text + wcslen(c.text));
    EXPECT_EQ(airspaceClass, c.airspaceClass) << std::string(c.text, c.text + wcslen(c.text));
  }
  // Starts from a type that is not 0 to prove that an unknown keyword resets the type instead of
  // keeping the old one.
  int type = 7;
  ParseOpenAirType(L"ZZZ", type);
  EXPECT_EQ(type, 0);
  ParseOpenAirType(L"RESTRICTED", type);
  EXPECT_EQ(type, 3);
}

// The hemisphere letters decide which number is which, so longitude may come first. Minutes may
// carry decimals or be followed by seconds: 01:05.5 is 1 + 5.5 / 60 degrees, and 35:15:36 S is
// -(35 + 15 / 60 + 36 / 3600).
TEST(OpenAirFields, Coordinates) {
  double lon = 0, lat = 0;
  ASSERT_TRUE(ParseCoordinatePair(L"01:05.5 N 000:05.5 E", lon, lat));
  EXPECT_NEAR(lat, (1 + 5.5 / 60) * kOpenairDeg, 1e-12);
  EXPECT_NEAR(lon, 5.5 / 60 * kOpenairDeg, 1e-12);
  ASSERT_TRUE(ParseCoordinatePair(L"010:30:00 W 35:15:36 S", lon, lat));
  EXPECT_NEAR(lon, -10.5 * kOpenairDeg, 1e-12);
  EXPECT_NEAR(lat, -(35 + 15.0 / 60 + 36.0 / 3600) * kOpenairDeg, 1e-12);
  // Refused are an empty text, a single coordinate, letters among the digits, a latitude above 90,
  // a fourth number group, and a comma within the number.
  for (const wchar_t* bad : {L"", L"50:00:00 N", L"50:XX:00 N 010:00:00 E", L"95:00:00 N 010:00:00 E",
                             L"50:00:00:00 N 010:00:00 E", L"50,5 N 010 E"})
    EXPECT_FALSE(ParseCoordinatePair(bad, lon, lat)) << std::string(bad, bad + wcslen(bad));
}

TEST_F(OpenAir, SampleFileLoadsEveryAirspaceWithClassesAndLimits) {
  // The odd start value shows that a successful load writes 0 itself.
  int error = 99;
  ASSERT_TRUE(Load(CopyReal("openair.txt"), error));
  EXPECT_EQ(error, 0);
  EXPECT_TRUE(db->GetLoadErrorLines().empty());
  ASSERT_EQ(db->GetCount(), 26);
  // The limits in feet arrive as metres: 1000 ft is 304.8 and 2000 ft is 609.6. Letters that name
  // a type give class 0, except for the control zone, which also gets class D.
  const struct {
    const wchar_t* name;
    int type, airspaceClass, lowerRef;
    float lower;
    int upperRef;
    float upper;
  } cases[] = {
      {L"Class-A-Test", 0, 1, kRefMsl, 304.8f, kRefMsl, 609.6f},
      {L"Class-F-Test", 0, 6, kRefMsl, 304.8f, kRefMsl, 609.6f},
      {L"Class-G-Test", 0, 0, kRefMsl, 304.8f, kRefMsl, 609.6f},
      {L"Class-CTR-Test", kTypeControlZone, kClassD, kRefMsl, 304.8f, kRefMsl, 609.6f},
      {L"Class-R-Test", kTypeRestricted, 0, kRefMsl, 304.8f, kRefMsl, 609.6f},
      {L"Class-Q-Test", kTypeDanger, 0, kRefMsl, 304.8f, kRefMsl, 609.6f},
      {L"Class-P-Test", kTypeProhibited, 0, kRefMsl, 304.8f, kRefMsl, 609.6f},
      {L"Class-GP-Test", kTypeProhibited, 0, kRefMsl, 304.8f, kRefMsl, 609.6f},
      {L"Class-W-Test", kTypeGliderSector, 0, kRefMsl, 304.8f, kRefMsl, 609.6f},
      {L"Class-TMZ-Test", kTypeTmz, 0, kRefMsl, 304.8f, kRefMsl, 609.6f},
      {L"Class-RMZ-Test", kTypeRmz, 0, kRefMsl, 304.8f, kRefMsl, 609.6f},
      {L"Height-Test-1", 0, 3, kRefAgl, 0.0f, kRefMsl, 609.6f},
      {L"Height-Test-2", 0, 3, kRefMsl, 0.0f, kRefStd, 1981.2f},
      {L"Height-Test-3", 0, 3, kRefAgl, 30.48f, kRefUnlimited, -16384.0f},
      {L"Height-Test-4", 0, 3, kRefMsl, 100.0f, kRefUnlimited, -16384.0f},
      {L"Height-Test-5", 0, 3, kRefAgl, 100.0f, kRefMsl, 450.0f},
      {L"Height-Test-6", 0, 3, kRefAgl, 15.24f, kRefStd, 1524.0f},
  };
  for (const auto& c : cases) {
    const CAirspaceItem* item = Named(c.name);
    ASSERT_NE(item, nullptr);
    // Adds the airspace's name to failures in this pass of the loop, since the checks below don't
    // print it.
    SCOPED_TRACE(std::string(c.name, c.name + wcslen(c.name)));
    EXPECT_EQ(item->type, c.type);
    EXPECT_EQ(item->airspaceClass, c.airspaceClass);
    EXPECT_EQ(item->lowerRef, c.lowerRef);
    EXPECT_NEAR(item->lower, c.lower, 0.01);
    EXPECT_EQ(item->upperRef, c.upperRef);
    EXPECT_NEAR(item->upper, c.upper, 0.01);
  }
  EXPECT_EQ(Named(L"Radio-Test 1 (AR with MHz)")->frequency, -16384) << "AR is not a frequency record";
  // Frequencies are whole kilohertz, so 130.125 MHz is 130125, and -16384 above means that none
  // was given.
  EXPECT_EQ(Named(L"Radio-Test 2 (AF without MHz)")->frequency, 130125);
}

TEST_F(OpenAir, CirclesAndArcsLieOnTheirRadiusAtTheirBearings) {
  int error;
  ASSERT_TRUE(Load(CopyReal("openair.txt"), error));
  const double cx = 5.5 / 60 * kOpenairDeg, cy = (1 + 5.5 / 60) * kOpenairDeg;
  const CAirspaceItem* circle = Named(L"Circle-Test");
  ASSERT_NE(circle, nullptr);
  // 0 to 362 degrees in steps of 2, then closed on the first point.
  ASSERT_EQ(circle->pointCount, 183);
  for (int i = 0; i < circle->pointCount; ++i) EXPECT_NEAR(Metres(circle->Point(i), cx, cy), 5 * kNauticalMile, 0.1);
  // A looser check than the one on the points: 0.2 percent of 9260 m is about 18.5 m.
  EXPECT_NEAR(circle->equivalentRadius, 5 * kNauticalMile, 5 * kNauticalMile * 0.002);

  // V D=-, DA 15,185,155 then V D=+, DA 25,155,185 around 1N 1E: every point lies on
  // its radius at a bearing of whole 2 degrees, walked in the arc's direction.
  const CAirspaceItem* arc = Named(L"Arc-Test");
  ASSERT_NE(arc, nullptr);
  const double ax = 1 * kOpenairDeg, ay = 1 * kOpenairDeg;
  std::vector<int> inner, outer;
  // Leaves out the last point, which closes the ring on the first one and would add a stray
  // bearing to one of the lists.
  for (int i = 0; i + 1 < arc->pointCount; ++i) {
    double d, b;
    SphereDistanceBearing(d, b, ax, ay, arc->Point(i).x, arc->Point(i).y);
    const int deg = static_cast<int>(std::lround(b / kOpenairDeg));
    double lon, lat;
    // A point within 1 m of 15 nm belongs to the inner arc, any other is taken as outer. The point
    // is then rebuilt from the nominal radius and the rounded bearing. The 2e-8 radians allowed
    // below are about 0.13 m on the ground, so a point off its whole degree fails.
    ASSERT_TRUE(Destination(lon, lat, ax, ay, std::fabs(d - 15 * kNauticalMile) < 1 ? 15 * kNauticalMile : 25 * kNauticalMile, deg * kOpenairDeg));
    EXPECT_NEAR(arc->Point(i).x, lon, 2e-8) << i;
    EXPECT_NEAR(arc->Point(i).y, lat, 2e-8) << i;
    std::vector<int>& side = std::fabs(d - 15 * kNauticalMile) < 1 ? inner : outer;
    // Notes a bearing once while it repeats, so two equal points in a row don't upset the
    // comparison of the sequence.
    if (side.empty() || side.back() != deg) side.push_back(deg);
  }
  std::vector<int> down, up;
  // Both ends of the arc belong to it: 185, 183 and so on to 155 makes 16 bearings, and the outer
  // arc has the same ones in rising order.
  for (int deg = 185; deg >= 155; deg -= 2) down.push_back(deg);
  for (int deg = 155; deg <= 185; deg += 2) up.push_back(deg);
  EXPECT_EQ(inner, down);
  EXPECT_EQ(outer, up);
  const CAirspaceItem* polygon = Named(L"Polygon-Test");
  ASSERT_EQ(polygon->pointCount, 5) << "four corners, closed";
  EXPECT_EQ(polygon->Point(4).x, polygon->Point(0).x);
  EXPECT_NEAR(polygon->box.north, (1 + 30.0 / 60 + 30.0 / 3600) * kOpenairDeg, 1e-9);
}

TEST_F(OpenAir, NationalFileLoadsAllItsAirspaces) {
  int error;
  ASSERT_TRUE(Load(CopyReal("AirspaceAus-DAA.txt"), error)) << error;
  ASSERT_EQ(db->GetCount(), 662);
  // Tallies by class, type and upper reference, so that a keyword read wrongly anywhere in the
  // file shifts a count even when the number of airspaces stays right.
  std::map<int, int> classes, types, upperRefs;
  for (int i = 0; i < db->GetCount(); ++i) {
    ++classes[At(i)->airspaceClass];
    ++types[At(i)->type];
    ++upperRefs[At(i)->upperRef];
    EXPECT_GT(At(i)->pointCount, 2);
  }
  EXPECT_EQ(classes[1], 7);
  EXPECT_EQ(classes[3], 135);
  EXPECT_EQ(classes[4], 37);
  EXPECT_EQ(classes[5], 10);
  EXPECT_EQ(types[kTypeProhibited], 1);
  EXPECT_EQ(types[kTypeDanger], 141);
  EXPECT_EQ(types[kTypeRestricted], 331);
  EXPECT_EQ(upperRefs[kRefNotam], 96);

  const CAirspaceItem* darwin = Named(L"DARWIN");
  ASSERT_NE(darwin, nullptr);
  EXPECT_EQ(darwin->lowerRef, kRefStd);
  // Flight levels 180 and 245 at 30.48 m per level, which makes 5486.4 m and 7467.6 m.
  EXPECT_NEAR(darwin->lower, 180 * 30.48, 0.01);
  EXPECT_NEAR(darwin->upper, 245 * 30.48, 0.01);
  const double cx = (130 + 54.0 / 60 + 23.0 / 3600) * kOpenairDeg, cy = -(12 + 25.0 / 60 + 24.0 / 3600) * kOpenairDeg;
  for (int i = 0; i < darwin->pointCount; ++i) EXPECT_NEAR(Metres(darwin->Point(i), cx, cy), 90 * kNauticalMile, 0.1);

  // ADELAIDE: the arc of its first DB line runs around its centre from one given point to the other.
  const CAirspaceItem* adelaide = Named(L"ADELAIDE");
  ASSERT_NE(adelaide, nullptr);
  const double acx = (138 + 31.0 / 60 + 28.0 / 3600) * kOpenairDeg, acy = -(34 + 56.0 / 60 + 49.0 / 3600) * kOpenairDeg;
  const double startLon = (137 + 34.0 / 60 + 54.0 / 3600) * kOpenairDeg, startLat = -(35 + 15.0 / 60 + 26.0 / 3600) * kOpenairDeg;
  // A DB line gives two points and no radius, so the expected radius is measured from the centre
  // to the start point. Point 2 of the outline is where the arc begins, and the points after it
  // must keep that distance.
  const double radius = Metres({startLon, startLat}, acx, acy);
  EXPECT_NEAR(adelaide->Point(2).x, startLon, 2e-8);
  EXPECT_NEAR(adelaide->Point(2).y, startLat, 2e-8);
  for (int i = 2; i < 10; ++i) EXPECT_NEAR(Metres(adelaide->Point(i), acx, acy), radius, 0.2) << i;
}

// A refused line costs its own content and nothing else. The load returns false with -2, yet both
// airspaces stay in the container with what their good lines gave.
TEST_F(OpenAir, MalformedLinesAreReportedByNumberAndTheRestLoads) {
  const std::wstring path = Write("Airspace/bad.txt",
                                  "AC R\n"                       // 1
                                  "AN First\n"                   // 2
                                  "DP 50:00:00 N 010:00:00 E\n"  // 3
                                  "DP 50:XX:00 N 010:10:00 E\n"  // 4: coordinate does not parse
                                  "DP 50:10:00 N 010:10:00 E\n"  // 5
                                  "D\n"                          // 6: record letter alone
                                  "DC five\n"                    // 7: no centre, no number
                                  "AC Q\n"                       // 8
                                  "AN Second\n"                  // 9
                                  "V X=51:00:00 N 011:00:00 E\n" // 10
                                  "DC 2\n"                       // 11
                                  "DA 2,x,90\n"                  // 12
                                  "S\n"                          // 13
                                  "V X=nowhere\n");              // 14
  int error = 0;
  EXPECT_FALSE(Load(path, error));
  EXPECT_EQ(error, -2);
  // Ascending file line numbers counted from 1, matching the numbers beside the text above.
  EXPECT_EQ(db->GetLoadErrorLines(), (std::vector<int>{4, 6, 7, 12, 13, 14}));
  ASSERT_EQ(db->GetCount(), 2);
  EXPECT_EQ(Named(L"First")->pointCount, 3) << "two good points and the closing one";
  EXPECT_EQ(Named(L"Second")->pointCount, 183);
}

// A line no airspace file has is not read (nor held): refused by number.
TEST_F(OpenAir, ALineBeyondTheCapIsRefusedByNumber) {
  // With its record letters the second line is three characters longer than the cap. The lines
  // after it must still be counted and read, which gives one airspace although its name was
  // refused.
  const std::wstring path = Write("Airspace/long.txt", "AC R\nAN " + std::string(CStrList::kMaxReadLine, 'N') +
                                                           "\nAL SFC\nAH 2000 m\n"
                                                           "DP 50:00:00 N 010:00:00 E\nDP 50:00:00 N 010:10:00 E\n"
                                                           "DP 50:10:00 N 010:10:00 E\n");
  int error = 0;
  EXPECT_FALSE(Load(path, error));
  EXPECT_EQ(db->GetLoadErrorLines(), (std::vector<int>{2}));
  ASSERT_EQ(db->GetCount(), 1);
}

TEST_F(OpenAir, ClassLineHeadsSeveralNamesAndTwoLineArcs) {
  // The second AN starts a new airspace without an AC line of its own and takes over class D from
  // the first. Text after the asterisk is cut from the name, otherwise the lookup of "Two" would
  // find nothing.
  const std::wstring path = Write("Airspace/two.air",
                                  "* comment before anything\n"
                                  "V X=50:00:00 N 010:00:00 E\n"  // before AC: ignored
                                  "AC D\n"
                                  "AN One\n"
                                  "DP 50:00:00 N 010:00:00 E\n"
                                  "DP 50:00:00 N 010:10:00 E\n"
                                  "DP 50:10:00 N 010:10:00 E\n"
                                  "AN Two * trailing comment\n"
                                  "V X=50:05:00 N 010:00:00 E\n"
                                  "DB 50:00:00 N 010:00:00 E\n"
                                  "DB 50:10:00 N 010:00:00 E\n");
  int error;
  ASSERT_TRUE(Load(path, error));
  ASSERT_EQ(db->GetCount(), 2);
  EXPECT_EQ(Named(L"One")->airspaceClass, kClassD);
  const CAirspaceItem* two = Named(L"Two");
  ASSERT_NE(two, nullptr);
  EXPECT_EQ(two->airspaceClass, kClassD);
  // Clockwise half circle from bearing 180 to 0 around the centre: 91 points and the closing one.
  EXPECT_EQ(two->pointCount, 92);
  // The radius is 5 minutes of latitude, about 5 nm. Dividing by the earth radius gives radians,
  // and dividing by the cosine of the latitude widens them into longitude. The tolerance covers
  // the rounded latitude and radius.
  EXPECT_NEAR(two->box.west, 10 * kOpenairDeg - 5 * 1852.0 / 6370775.0 / std::cos(50.08 * kOpenairDeg) * 1.0, 2e-4);
}

// One segment of 2 nm width becomes a rectangle: four corners and the closing point.
TEST_F(OpenAir, AirwaySegmentsChainAndUseTheirWidth) {
  const std::wstring path = Write("Airspace/awy.txt",
                                  "AC C\n"
                                  "AN Airway\n"
                                  "V W=2\n"
                                  "DY 50:00:00 N 010:00:00 E\n"
                                  "DY 50:00:00 N 010:30:00 E\n");
  int error;
  ASSERT_TRUE(Load(path, error));
  const CAirspaceItem* awy = Named(L"Airway");
  ASSERT_NE(awy, nullptr);
  EXPECT_EQ(awy->type, kTypeAirway);
  ASSERT_EQ(awy->pointCount, 5);
  EXPECT_NEAR(Metres(awy->Point(0), 10 * kOpenairDeg, 50 * kOpenairDeg), kNauticalMile, 0.1) << "half of 2 nm";
  // Halfway along the segment on its axis is inside. The next probe lies 0.05 degrees further
  // north, about 3 nm, which is well past the 1 nm half width.
  EXPECT_TRUE(At(0)->Contains(10.25 * kOpenairDeg, 50 * kOpenairDeg));
  EXPECT_FALSE(At(0)->Contains(10.25 * kOpenairDeg, 50.05 * kOpenairDeg));
}

// The centre as a point and a 5 nm arc from bearing 0 to 90 give a quarter disc. Distances to the
// outline are negative inside and positive outside.
TEST_F(OpenAir, SectorOfAnArcInsideOutsideAndDistances) {
  const std::wstring path = Write("Airspace/sector.txt",
                                  "AC R\nAN Sector\nV X=50:00:00 N 010:00:00 E\n"
                                  "DP 50:00:00 N 010:00:00 E\nV D=+\nDA 5,0,90\n");
  int error;
  ASSERT_TRUE(Load(path, error));
  CAirspaceItem* sector = Named(L"Sector");
  ASSERT_NE(sector, nullptr);
  const double nm = kNauticalMile;
  // Distances follow from plane geometry. At bearing 135 and 2 nm the nearest edge is the eastern
  // radius, 2 * sin(45) = 1.41 nm away. At bearing 10 and 1 nm it is the northern radius, sin(10)
  // = 0.17 nm away, and the sign is negative because the point is inside.
  const struct {
    double bearing, range;  // degrees, metres from the centre
    bool inside;
    double distance, tolerance;
  } probes[] = {
      {45, 4 * nm, true, -nm, 5},                          // the arc is nearest
      {45, 6 * nm, false, nm, 5},
      {135, 2 * nm, false, 2 * nm * std::sqrt(0.5), 15},   // beside the eastern radius
      {315, 2 * nm, false, 2 * nm * std::sqrt(0.5), 15},   // beside the northern radius
      {10, 1 * nm, true, -1 * nm * std::sin(10 * kOpenairDeg), 5},
  };
  for (const auto& p : probes) {
    double lon, lat;
    ASSERT_TRUE(Destination(lon, lat, 10 * kOpenairDeg, 50 * kOpenairDeg, p.range, p.bearing * kOpenairDeg));
    double distance;
    CGeoPoint nearest{};
    // The lowest bit of the relation tells inside from outside, and the mask keeps other bits out
    // of the comparison.
    EXPECT_EQ(sector->GetHorizontalRelation(lon, lat, 0, 0, distance, nearest) & 1, p.inside ? 1 : 0) << p.bearing;
    EXPECT_NEAR(distance, p.distance, p.tolerance) << p.bearing;
  }
}

// Start angles far beyond an int, one of them several hundred digits long, must neither be refused
// nor make the sweep run on.
TEST_F(OpenAir, ArcAnglesBeyondOneTurnSweepOnce) {
  const std::wstring path = Write("Airspace/turns.txt",
                                  "AC R\nAN Turns\nV X=50:00:00 N 010:00:00 E\nV D=-\n"
                                  "DA 1,100000000000000000000,0\nDA 1,0,360\n"
                                  "DA 1,99999999999999999999999999999999999999999999999999999999999999999999999999999999999999"
                                  "9999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999"
                                  "9999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999"
                                  "99999999999999999999999999999999999999999999999999999999999999999,0\n");
  int error;
  ASSERT_TRUE(Load(path, error));
  ASSERT_EQ(db->GetCount(), 1);
  // Three arcs of at most one turn, 182 points each, and the closing point: 547.
  EXPECT_LE(At(0)->pointCount, 3 * 182 + 1);
}

// The plain 360 degree arc is the yardstick for the others. Back runs from 90 down to -900, which
// is 990 degrees. Reducing that modulo 360 would leave 270, so the sweep has to be cut at one turn
// and not wrapped.
TEST_F(OpenAir, ArcsOfMoreThanOneTurnAreCutToOneTurn) {
  const std::wstring path = Write("Airspace/turns2.txt",
                                  "AC R\nAN One\nV X=50:00:00 N 010:00:00 E\nDA 1,0,360\n"
                                  "AC R\nAN Two\nV X=50:00:00 N 010:00:00 E\nDA 1,0,720\n"
                                  "AC R\nAN Back\nV X=50:00:00 N 010:00:00 E\nV D=-\nDA 1,90,-900\n"
                                  "AC R\nAN Half\nV X=50:00:00 N 010:00:00 E\nDA 1,0,540\n");
  int error;
  ASSERT_TRUE(Load(path, error));
  ASSERT_EQ(db->GetCount(), 4);
  for (const wchar_t* name : {L"One", L"Two", L"Back", L"Half"}) ASSERT_NE(Named(name), nullptr);
  const int32_t turn = Named(L"One")->pointCount;
  // Without this, four arcs that had all collapsed to the same few points would pass the
  // comparisons below.
  EXPECT_GT(turn, 100);
  EXPECT_EQ(Named(L"Two")->pointCount, turn) << "720 degrees: one turn, not a single point";
  EXPECT_EQ(Named(L"Back")->pointCount, turn);
  EXPECT_EQ(Named(L"Half")->pointCount, turn) << "540 degrees: one turn, not half of one";
}

// The limit applies to the converted number: 99999999 MHz is 99999999000 kHz, past the 2147483647
// an int holds. The second airspace stays just below it, with 2000000000 m and with FL70000000,
// which is 2133600000 m.
TEST_F(OpenAir, NumbersNoIntHoldsAreRefusedWithTheirLines) {
  const std::wstring path = Write("Airspace/huge.txt",
                                  "AC R\n"                       // 1
                                  "AN Huge\n"                    // 2
                                  "AF 99999999\n"                // 3: kHz beyond an int
                                  "AL 99999999999 ft\n"          // 4
                                  "AH FL99999999999\n"           // 5
                                  "AH 99999999999 m\n"           // 6
                                  "AL 99999999999\n"             // 7: no keyword, feet
                                  "DP 50:00:00 N 010:00:00 E\n"  // 8
                                  "DP 50:00:00 N 010:10:00 E\n"  // 9
                                  "DP 50:10:00 N 010:10:00 E\n"  // 10
                                  "AC Q\n"                       // 11
                                  "AN Fine\n"                    // 12
                                  "AF 136.975\n"                 // 13
                                  "AL 2000000000 m\n"            // 14
                                  "AH FL70000000\n"              // 15
                                  "DP 51:00:00 N 010:00:00 E\n"
                                  "DP 51:00:00 N 010:10:00 E\n"
                                  "DP 51:10:00 N 010:10:00 E\n");
  int error = 0;
  EXPECT_FALSE(Load(path, error));
  EXPECT_EQ(db->GetLoadErrorLines(), (std::vector<int>{3, 4, 5, 6, 7}));
  ASSERT_EQ(db->GetCount(), 2);
  const CAirspaceItem* huge = Named(L"Huge");
  EXPECT_EQ(huge->frequency, -16384);
  EXPECT_EQ(huge->lowerRef, kRefNone) << "a refused limit keeps its reference too";
  EXPECT_EQ(huge->lower, -16384.0f);
  EXPECT_EQ(huge->upperRef, kRefNone);
  EXPECT_EQ(huge->upper, -16384.0f);
  const CAirspaceItem* fine = Named(L"Fine");
  EXPECT_EQ(fine->frequency, 136975);
  // The exact comparison works because floats of this size are 128 apart and 2000000000 is a
  // multiple of 128.
  EXPECT_EQ(fine->lower, 2e9f);
  EXPECT_NEAR(fine->upper, 70000000 * 30.48, 1e3);
}

TEST_F(OpenAir, CirclesBeyondThePointCapsAreRefusedByLine) {
  // One airspace of nothing but 1 nm circles: each adds 182 points.
  std::string text = "AC R\nAN Rings\nV X=50:00:00 N 010:00:00 E\n";
  constexpr int kCircles = 300;
  for (int i = 0; i < kCircles; ++i) text += "DC 1\n";
  const std::wstring path = Write("Airspace/rings.txt", text);
  int error = 0;
  EXPECT_FALSE(Load(path, error));
  // The division rounds down because a circle that does not fit whole is refused whole. The
  // closing point is added on top and not counted here.
  constexpr int kWhole = COpenAirParser::kMaxPointsPerAirspace / 182;
  std::vector<int> refused;
  for (int i = kWhole; i < kCircles; ++i) refused.push_back(4 + i);
  EXPECT_EQ(db->GetLoadErrorLines(), refused);
  ASSERT_EQ(db->GetCount(), 1);
  EXPECT_EQ(At(0)->pointCount, kWhole * 182 + 1) << "whole circles and the closing point";
}

TEST_F(OpenAir, TheFileCapEndsOnWholeAirspacesAndIsReported) {
  // Small circles, each its own airspace, until the file's points run out: a
  // small file may give the floor's points.
  std::string text = "AC R\nV X=50:00:00 N 010:00:00 E\nDC 1\n";
  // An airspace of one circle takes 183 points, the closing one included. With the floor of
  // 2000000 points 10928 of them fit, and 20 more are written to run past it. At 10 bytes per
  // airspace the file is far too small to raise the limit above the floor.
  constexpr int kItems = COpenAirParser::kPointsPerFileFloor / 183 + 20;
  for (int i = 1; i < kItems; ++i) text += "AC R\nDC 1\n";
  const std::wstring path = Write("Airspace/many.txt", text);
  int error = 0;
  EXPECT_FALSE(Load(path, error));
  constexpr int kLoaded = COpenAirParser::kPointsPerFileFloor / 183;
  const std::vector<int>& refused = db->GetLoadErrorLines();
  ASSERT_EQ(refused.size(), size_t(kItems - kLoaded));
  EXPECT_EQ(refused.front(), 3 + 2 * kLoaded) << "the first circle past the cap";
  EXPECT_EQ(refused.back(), 3 + 2 * (kItems - 1));
  EXPECT_EQ(db->GetCount(), kLoaded) << "airspaces without points are not kept";
  EXPECT_EQ(db->GetLoadPointLimit(), COpenAirParser::kPointsPerFileFloor);
  EXPECT_EQ(db->GetLoadPointLimitLine(), refused.front());
  const std::wstring said = DescribePointLimit(path, db->GetLoadPointLimit(), db->GetLoadPointLimitLine());
  EXPECT_NE(said.find(L"2000000 outline points"), std::wstring::npos);
  EXPECT_NE(said.find(L"from line " + std::to_wstring(refused.front()) + L" on"), std::wstring::npos);

  // The next load starts without the mark.
  EXPECT_TRUE(Load(Write("Airspace/one.txt", "AC R\nV X=50:00:00 N 010:00:00 E\nDC 1\n"), error));
  // Zero means that the load did not reach the point limit.
  EXPECT_EQ(db->GetLoadPointLimitLine(), 0);
}

// Between the two bounds the limit is one point per byte of the file.
TEST(OpenAirPointLimit, GrowsWithTheFileBetweenTheFloorAndTheCeiling) {
  const struct {
    uint64_t bytes;
    int limit;
  } cases[] = {{0, COpenAirParser::kPointsPerFileFloor},
               {1000000, COpenAirParser::kPointsPerFileFloor},
               {46000000, 46000000},  // the national file two hundred times over
               {uint64_t(1) << 40, COpenAirParser::kMaxPointsPerFile}};
  for (const auto& c : cases) EXPECT_EQ(COpenAirParser::FilePointLimit(c.bytes), c.limit) << c.bytes;
}

// A file past the floor's size may give past the floor's points: padding
// makes a file of whole circles larger than the points they give.
TEST_F(OpenAir, ALargerFileMayGiveMorePoints) {
  const std::string padding(200, 'x');
  std::string text = "AC R\nV X=50:00:00 N 010:00:00 E\nDC 1\n";
  // 11128 airspaces need 2036424 points, more than the floor, so the load succeeds only if the
  // size of the file raises the limit.
  constexpr int kItems = COpenAirParser::kPointsPerFileFloor / 183 + 200;
  for (int i = 1; i < kItems; ++i) text += "AC R\n* " + padding + "\nDC 1\n";
  // Precondition of the test: with one point per byte the text must be longer than the points it
  // asks for. The padding brings an airspace to 213 bytes for its 183 points.
  ASSERT_GT(text.size(), size_t(183) * kItems);
  const std::wstring path = Write("Airspace/padded.txt", text);
  int error = 0;
  EXPECT_TRUE(Load(path, error));
  EXPECT_EQ(db->GetCount(), kItems);
  EXPECT_EQ(db->GetLoadPointLimitLine(), 0);
}

// A file that cannot be opened gives -1, unlike the -2 for refused lines, and leaves no file entry
// in the container.
TEST_F(OpenAir, MissingFileFailsWithOpenError) {
  int error = 0;
  EXPECT_FALSE(Load(L"\\Airspace\\none.txt", error));
  EXPECT_EQ(error, -1);
  EXPECT_EQ(db->GetFileCount(), 0);
}

}  // namespace
