/*
 * Checks the two text forms of a point: the C record with its fixed columns, and the
 * comma-separated list of keys and values. Both are parsed into CPointTextFields and formatted
 * from it, so the tests read known texts, compare written ones and send fields through both
 * directions. Positions are in radians with south and west negative. The forms differ on missing
 * data: a C record that is too short gives coordinates of 0, while the key text gives the unset
 * value.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/geo/Geodesy.h"
#include "core/geo/UnitConverter.h"
#include "waypoints/taskpoint/PointText.h"

namespace {

constexpr double kPointTextUnset = -16384.0;

// The sign goes in front of the call, as in -PointTextDeg(0, 6.417). A negative degrees argument
// would have the minutes added the wrong way, and zero degrees could not carry a sign.
double PointTextDeg(double degrees, double minutes) { return (degrees + minutes / 60.0) * geo::kDegToRad; }

// After the C come seven latitude digits and N or S, eight longitude digits and E or W, then the
// name and, after "::", the elevation. 5107830N is 51 degrees 7.830 minutes. An elevation that is
// no number gives 0, but a missing one stays unset.
TEST(IgcCRecord, ColumnsGiveThePositionNameAndElevation) {
  const struct {
    const wchar_t* text;
    double lat, lon;
    const wchar_t* name;
    double elevation;
  } cases[] = {
      {L"C5107830N00006417WLasham", PointTextDeg(51, 7.83), -PointTextDeg(0, 6.417), L"Lasham", kPointTextUnset},
      {L"C5107830s00006417wGate::350", -PointTextDeg(51, 7.83), -PointTextDeg(0, 6.417), L"Gate", 350},
      {L"C5107830N00006417EGate::high", PointTextDeg(51, 7.83), PointTextDeg(0, 6.417), L"Gate", 0},
      {L"C5107830N000", PointTextDeg(51, 7.83), 0, L"", kPointTextUnset},  // 12 characters
      {L"C51078", 0, 0, L"", kPointTextUnset},
      {L"C5107830N00006417E", PointTextDeg(51, 7.83), PointTextDeg(0, 6.417), L"", kPointTextUnset},
      {L"", 0, 0, L"", kPointTextUnset},
  };
  for (const auto& c : cases) {
    CPointTextFields p;
    ParseIgcCRecord(c.text, p);
    EXPECT_NEAR(p.latitude, c.lat, 1e-12) << c.text;
    EXPECT_NEAR(p.longitude, c.lon, 1e-12) << c.text;
    EXPECT_EQ(p.name, c.name) << c.text;
    EXPECT_EQ(p.elevation, c.elevation) << c.text;
  }
}

TEST(IgcCRecord, WritesWhatItReads) {
  CPointTextFields p;
  p.name = L"Turn 1";
  p.latitude = -PointTextDeg(33, 51.417);
  p.longitude = PointTextDeg(151, 12.916);
  p.elevation = 4.6;
  // The elevation is written only on request and as a whole number, so 4.6 becomes 5 and reads
  // back as 5.
  EXPECT_EQ(FormatIgcCRecord(p, true), L"C3351417S15112916ETurn 1::5");
  EXPECT_EQ(FormatIgcCRecord(p, false), L"C3351417S15112916ETurn 1");
  CPointTextFields back;
  ParseIgcCRecord(FormatIgcCRecord(p, true), back);
  EXPECT_NEAR(back.latitude, p.latitude, 1e-9);
  EXPECT_NEAR(back.longitude, p.longitude, 1e-9);
  EXPECT_EQ(back.name, p.name);
  EXPECT_EQ(back.elevation, 5);

  CPointTextFields none;
  none.name = L"X";
  // A point with just a name gets zeros for its position, and no "::" part even though the
  // elevation was asked for.
  EXPECT_EQ(FormatIgcCRecord(none, true), L"C0000000N00000000EX");
}

TEST(PointText, RoundTripsNamesCodesPositionAndElevation) {
  CUnitConverter units;
  CPointTextFields p;
  // Comma and quotes also have a meaning in the text itself, so the name survives only if it is
  // written and read with matching quoting.
  p.name = L"Gap, \"north\"";
  p.code = L"G1";
  p.latitude = PointTextDeg(46, 30.125);
  p.longitude = -PointTextDeg(7, 0.5);
  p.elevation = 1234;
  const std::wstring text = FormatPointText(p, units);
  EXPECT_NE(text.find(L"Lat=4630.125N,Lon=00700.500W,Elev=1234m"), std::wstring::npos) << text;
  CPointTextFields back;
  ASSERT_TRUE(ParsePointText(text, back, units)) << text;
  EXPECT_EQ(back.name, p.name);
  EXPECT_EQ(back.code, p.code);
  EXPECT_NEAR(back.latitude, p.latitude, 1e-9);
  EXPECT_NEAR(back.longitude, p.longitude, 1e-9);
  EXPECT_EQ(back.elevation, 1234);
  EXPECT_EQ(back.speedStyle, CPointTextFields::kNoSpeedStyle);

  p.elevation = kPointTextUnset;
  ASSERT_TRUE(ParsePointText(FormatPointText(p, units), back, units));
  // back still held 1234 from the first reading, so the parser must reset a field that the text
  // does not set.
  EXPECT_EQ(back.elevation, kPointTextUnset);
}

TEST(PointText, ReadsKeysByContainmentAndReportsBadCoordinates) {
  CUnitConverter units;
  CPointTextFields p;
  // "PtLat" counts as Lat because it contains it, and "junk" is skipped without an error. 3000 ft
  // times 0.3048 is 914.4 m.
  EXPECT_TRUE(ParsePointText(L"name=A,PtLat=4630.000N,PtLon=00700.000E,Elev=3000ft,SpeedStyle=2,junk", p, units));
  EXPECT_EQ(p.name, L"A");
  EXPECT_NEAR(p.elevation, 914.4, 1e-9);
  EXPECT_EQ(p.speedStyle, 2);
  EXPECT_NEAR(p.latitude, PointTextDeg(46, 30), 1e-12);

  EXPECT_TRUE(ParsePointText(L"Name=A,Lat=4630.000N,Lon=00700.000E,Elev=abc", p, units));
  EXPECT_EQ(p.elevation, kPointTextUnset);  // the earlier value: none

  // A coordinate that cannot be read makes the call fail, unlike the unreadable elevation above.
  EXPECT_FALSE(ParsePointText(L"Name=A,Lat=north,Lon=00700.000E", p, units));
  EXPECT_FALSE(ParsePointText(L"Name=A,Lat=4630.000N,Lon=east", p, units));
  // "N/A" is how an unknown coordinate is written.
  EXPECT_TRUE(ParsePointText(L"Name=A,Lat=4630.000N,Lon=N/A", p, units));
  EXPECT_EQ(p.longitude, kPointTextUnset);

  // All zero: no point, and that is no error.
  EXPECT_TRUE(ParsePointText(L"Name=A,Lat=0000.000N,Lon=00000.000E", p, units));
  // The name is dropped along with the position, so nothing of the point remains.
  EXPECT_EQ(p.name, L"");
  EXPECT_EQ(p.latitude, kPointTextUnset);
}

}  // namespace
