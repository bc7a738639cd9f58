/*
 * Checks the way back from typed or stored text to SI values and radians. A parser returns a
 * number and reports bad text through an optional flag, so the tables check both, including input
 * that yields a usable value together with an error. Unknown, empty and wrong text are three
 * separate outcomes, and empty text is treated differently from parser to parser. Each case gets a
 * fresh converter and a cleared flag, because the parsers set the flag but do not reset it.
 */
#include "core/geo/UnitConverter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {
// Returned for text that stands for an unknown value, such as "---", normally without an error.
constexpr double kUnitParseTestNo = -16384.0;
constexpr double kUnitParseTestDeg = 0.017453292519943295;

// Turns wide text into a printable narrow string, so a failure can name its input.
std::string Show(const wchar_t* text) { return testing::PrintToString(std::wstring(text)); }
}  // namespace

enum class Parser { Distance, Speed, Pressure, Weight, Load, Area, Angle };

struct ParseCase {
  Parser parser;
  const wchar_t* text;
  // Display units per SI unit, used only when the text names no unit. The number is divided by it:
  // "12" with 0.001 gives 12000 m.
  double defaultFactor;
  double expected;
  bool error;
};

TEST(CUnitConverterParse, NumbersWithUnits) {
  using P = Parser;
  // A unit in the text overrides the default factor and is matched ignoring case. Dashes mean
  // unknown and blank text means 0, both without an error, while text that is not a number gives 0
  // with the error set.
  const ParseCase cases[] = {
      {P::Distance, L"12km", 1.0, 12000.0, false},
      {P::Distance, L"12 KM", 1.0, 12000.0, false},
      {P::Distance, L"5 ft", 1.0, 1.524, false},
      {P::Distance, L"3 miles", 1.0, 4828.029, false},
      {P::Distance, L"12 nm", 1.0, 22238.172, false},
      {P::Distance, L"12 NM", 1.0, 22238.172, false},
      {P::Distance, L"12", 1 / 1853.181, 22238.172, false},
      {P::Distance, L"12", 0.001, 12000.0, false},
      {P::Distance, L"5 km 300 m", 1.0, 5000.0, false},  // after the first unit: ignored
      {P::Distance, L"30cm", 1.0, 0.3, false},
      {P::Distance, L"---", 0.001, kUnitParseTestNo, false},
      {P::Distance, L"", 0.001, 0.0, false},
      {P::Distance, L"   ", 0.001, 0.0, false},
      {P::Distance, L"km 12", 1.0, 0.0, false},  // unit in front: no number
      {P::Distance, L"12,5km", 1.0, 0.0, true},
      {P::Distance, L"abc", 1.0, 0.0, true},
      {P::Distance, L"1e400x", 1.0, 0.0, true},
      {P::Speed, L" 20 kts ", 1.0, 20 * 0.5147724242, false},
      {P::Speed, L"100km/h", 1.0, 27.77777777, false},
      {P::Speed, L"300 fpm", 1.0, 300 * 0.0050799999, false},
      {P::Speed, L"2.5", 1.0, 2.5, false},
      {P::Speed, L"   ", 1.0, 0.0, false},
      {P::Speed, L"---", 1.0, kUnitParseTestNo, false},
      {P::Speed, L"fast", 1.0, 0.0, true},
      {P::Pressure, L"1013 hPa", 1.0, 101300.0, false},
      {P::Pressure, L"29.92inHg", 1.0, 101320.74890646721, false},
      {P::Pressure, L"760 mmHg", 1.0, 760 * 133.32239, false},
      {P::Pressure, L"1013.25", 0.01, 101325.0, false},
      {P::Pressure, L"QNH", 0.01, 0.0, true},
      {P::Weight, L"80 lbs", 1.0, 80 * 0.45359237, false},
      {P::Weight, L"75", 1.0, 75.0, false},
      {P::Load, L"7 lb/ft2", 1.0, 7 * 4.8824276, false},
      {P::Area, L"---ft2", 1.0, kUnitParseTestNo, false},
      {P::Area, L"--- ft2", 1.0, 0.0, false},  // the blank makes it a number
      {P::Area, L"100 ft2", 1.0, 9.290304, false},
      {P::Angle, L"12.5\u00b0", 1.0, 0.2181661564992912, false},
      {P::Angle, L"12.5", 57.29577951308232, 0.2181661564992912, false},
      {P::Angle, L"---", 57.29577951308232, kUnitParseTestNo, false},
      {P::Angle, L"north", 57.29577951308232, 0.0, true},
  };
  for (const ParseCase& c : cases) {
    SCOPED_TRACE(Show(c.text));
    CUnitConverter u;
    bool error = false;
    double v = 0;
    switch (c.parser) {
      case P::Distance: v = u.ParseDistance(c.text, c.defaultFactor, &error); break;
      case P::Speed: v = u.ParseSpeed(c.text, c.defaultFactor, &error); break;
      case P::Pressure: v = u.ParsePressure(c.text, c.defaultFactor, &error); break;
      case P::Weight: v = u.ParseWeight(c.text, c.defaultFactor, &error); break;
      case P::Load: v = u.ParseLoad(c.text, c.defaultFactor, &error); break;
      case P::Area: v = u.ParseArea(c.text, c.defaultFactor, &error); break;
      case P::Angle: v = u.ParseAngle(c.text, c.defaultFactor, &error); break;
    }
    // The tolerance is relative for large values and stays at 1e-9 for those below 1, so an
    // expected 0 can still be compared.
    EXPECT_NEAR(v, c.expected, 1e-9 * std::fmax(1.0, std::fabs(c.expected)));
    EXPECT_EQ(error, c.error);
  }
}

// A caller can parse several fields with one flag and check it once at the end, but has to clear
// it before the first.
TEST(CUnitConverterParse, ErrorFlagIsOptionalAndNeverCleared) {
  CUnitConverter u;
  // Without the flag, bad text cannot be told from a real zero.
  EXPECT_EQ(u.ParseDistance(L"garbage", 1.0), 0.0);
  bool error = true;
  u.ParseDistance(L"12km", 1.0, &error);
  EXPECT_TRUE(error);
}

// Whatever sets the error in the plain parser selects the fallback here. That includes E200, which
// is readable but out of range, and an empty coordinate, which is an error although an empty
// distance is not.
TEST(CUnitConverterParse, FallbackFormsReturnTheFallbackOnBadText) {
  CUnitConverter u;
  EXPECT_EQ(u.ParseDistanceOr(L"12km", -1.0, 1.0), 12000.0);
  EXPECT_EQ(u.ParseDistanceOr(L"x12", -1.0, 1.0), -1.0);
  EXPECT_EQ(u.ParseSpeedOr(L"zz", 7.0, 1.0), 7.0);
  EXPECT_EQ(u.ParseAngleOr(L"?", 0.5, 1.0), 0.5);
  EXPECT_EQ(u.ParseLongitudeOr(L"E200", 0.1), 0.1);
  EXPECT_EQ(u.ParseLatitudeOr(L"", 0.2), 0.2);
  EXPECT_NEAR(u.ParseLatitudeOr(L"N45.5\u00b0", 0.2), 45.5 * kUnitParseTestDeg, 1e-15);
}

// The numbers are start and length: 2 and 4 pick "12km" out of "AB12kmCD". A length of -1 reads to
// the end, and a start beyond the text acts like an empty field, giving 0 without an error.
TEST(CUnitConverterParse, DistanceField) {
  CUnitConverter u;
  bool error = false;
  EXPECT_EQ(u.ParseDistanceField(L"AB12kmCD", 2, 4, 1.0, &error), 12000.0);
  EXPECT_EQ(u.ParseDistanceField(L"AB350", 2, -1, 1.0, &error), 350.0);
  EXPECT_EQ(u.ParseDistanceField(L"AB", 9, 3, 1.0, &error), 0.0);
  EXPECT_FALSE(error);
}

TEST(CUnitConverterParse, BallastByKind) {
  CUnitConverter u;
  ASSERT_TRUE(u.SetUnitName(EQuantity::Weight, L"lbs"));
  bool error = false;
  EXPECT_EQ(u.ParseBallast(L"1.5", kBallastRatio, &error), 1.5);
  EXPECT_EQ(u.ParseBallast(L"40", kBallastLoad, &error), 40.0);
  EXPECT_NEAR(u.ParseBallast(L"100", kBallastWater, &error), 45.359237, 1e-9);
  EXPECT_EQ(u.ParseBallast(L"100", 9, &error), kUnitParseTestNo);
  EXPECT_FALSE(error);
}

struct CoordCase {
  bool latitude;
  const wchar_t* text;
  double expectedDeg;  // ignored for a no-value result
  bool noValue;
  bool error;
};

// Limits are inclusive: 180 passes and 180.0001 does not. A value out of range is still returned
// along with the error, so callers must check the flag before using it. A letter of the wrong axis
// gives 0 and an error.
TEST(CUnitConverterParse, DisplayCoordinates) {
  const CoordCase cases[] = {
      {false, L"E8\u00b030'", 8.5, false, false},
      {false, L"8.5", 8.5, false, false},
      {false, L"E008\u00b030'00\"", 8.5, false, false},
      {false, L"W008\u00b030.000'", -8.5, false, false},
      {false, L"w8\u00b030'", -8.5, false, false},
      {false, L"E008.5000\u00b0", 8.5, false, false},
      {false, L"E8.5", 8.5, false, false},  // plain degrees after the letter
      {false, L"E180", 180.0, false, false},
      {false, L"W180", -180.0, false, false},
      {false, L"W8.25", -8.25, false, false},
      {false, L"E181", 181.0, false, true},
      {false, L"E", 0.0, false, true},
      {true, L"S45", -45.0, false, false},
      {false, L"180", 180.0, false, false},
      {false, L"-180", -180.0, false, false},
      {false, L"E180\u00b0", 180.0, false, false},
      {false, L"W180\u00b0", -180.0, false, false},
      {false, L"E180.0001\u00b0", 180.0001, false, true},
      {false, L"200", 200.0, false, true},
      {false, L"E---\u00b0--'--\"", 0.0, true, false},
      {false, L"E---.----\u00b0", 0.0, true, false},
      {false, L"", -16384.0, false, true},
      {false, L"12,5", 0.0, false, true},
      {true, L"N45.5\u00b0", 45.5, false, false},
      {true, L"S33\u00b052'35.4\"", -(33 + 52 / 60.0 + 35.4 / 3600), false, false},
      {true, L"N--\u00b0--.---'", 0.0, true, false},
      {true, L"N90.1\u00b0", 90.1, false, true},
      {true, L"-90", -90.0, false, false},
      {true, L"E45\u00b0", 0.0, false, true},  // east is no latitude
  };
  for (const CoordCase& c : cases) {
    SCOPED_TRACE(Show(c.text));
    CUnitConverter u;
    bool error = false;
    const double v = c.latitude ? u.ParseLatitude(c.text, &error) : u.ParseLongitude(c.text, &error);
    // Dashes must give the exact marker, not one scaled to radians, so this comparison has no
    // tolerance.
    if (c.noValue)
      EXPECT_EQ(v, kUnitParseTestNo);
    else
      EXPECT_NEAR(v, c.expectedDeg * kUnitParseTestDeg, 1e-12);
    EXPECT_EQ(error, c.error);
  }
}

// Reading back has to work in whichever style the text was written.
TEST(CUnitConverterParse, FormattedCoordinatesReadBack) {
  CUnitConverter u;
  for (const wchar_t* mask : {L"DDMMSS", L"DDMMmmm", L"DDdddd"}) {
    u.SetCoordMask(mask);
    u.UpdateFactors();
    // These angles and their halves fit whole seconds and four decimals of a degree, so formatting
    // loses nothing and the tight tolerance can hold. Halving keeps latitudes in range: -179.5
    // becomes -89.75.
    for (double deg : {-179.5, -8.5, 0.0, 13.125, 47.25}) {
      std::wstring text;
      bool error = false;
      u.FormatLongitude(text, deg * kUnitParseTestDeg);
      EXPECT_NEAR(u.ParseLongitude(text, &error), deg * kUnitParseTestDeg, 1e-9) << Show(text.c_str());
      u.FormatLatitude(text, deg / 2 * kUnitParseTestDeg);
      EXPECT_NEAR(u.ParseLatitude(text, &error), deg / 2 * kUnitParseTestDeg, 1e-9) << Show(text.c_str());
      EXPECT_FALSE(error);
    }
  }
}

// The columns are split by position: "00830000W" is 008 degrees and 30.000 minutes west, or -8.5.
// The last flag says whether a decimal point takes up a column. Without a letter the value is
// positive.
TEST(CUnitConverterParse, FixedColumnCoordinates) {
  const struct {
    bool latitude;
    bool point;
    const wchar_t* text;
    double expectedDeg;
    bool noValue;
    bool error;
  } cases[] = {
      {true, false, L"4530000N", 45.5, false, false},
      {true, true, L"4530.000N", 45.5, false, false},
      {false, false, L"00830000W", -8.5, false, false},
      {false, true, L"00830.000W", -8.5, false, false},
      {false, true, L"00830.000", 8.5, false, false},  // too short for the letter
      {false, false, L"18000000W", -180.0, false, true},
      {false, false, L"18000000E", 180.0, false, false},
      {true, false, L"9100000N", 91.0, false, true},
      {true, false, L"9000000S", -90.0, false, false},
      {false, true, L"n/a", 0.0, true, false},
      {true, false, L"N/A", 0.0, true, false},
      {false, false, L"0x830000W", -0.5, false, true},
      {false, false, L"", 0.0, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(Show(c.text));
    CUnitConverter u;
    bool error = false;
    // The point flag must match the text, since it shifts the columns after the whole minutes.
    const double v = c.latitude ? u.ParseLatitudeDdmm(c.text, &error, c.point)
                                : u.ParseLongitudeDdmm(c.text, &error, c.point);
    if (c.noValue)
      EXPECT_EQ(v, kUnitParseTestNo);
    else
      EXPECT_NEAR(v, c.expectedDeg * kUnitParseTestDeg, 1e-12);
    EXPECT_EQ(error, c.error);
  }
}

// A bare number is seconds, but the first part before a colon is hours, so "1:30" is 5400. An
// empty middle part counts as 0. In "1:xx" the hours already read are kept, giving 3600 with an
// error.
TEST(CUnitConverterParse, Durations) {
  const struct {
    const wchar_t* text;
    int32_t seconds;
    bool error;
  } cases[] = {
      {L"90", 90, false},       {L"1.5min", 90, false},   {L"2h", 7200, false},
      {L"1:30", 5400, false},   {L"1:30:15", 5415, false}, {L"1::15", 3615, false},
      {L"45 s", 45, false},     {L"1.5 h", 5400, false},   {L"10sec", 10, false},
      {L" 0:05 ", 300, false},  {L"---", -16384, false},   {L"", 0, false},
      {L"abc", 0, true},       {L"1:xx", 3600, true},
      {L"99999999999", 0, true},  // beyond 32 bits of seconds
      {L"999999:00", 0, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(Show(c.text));
    CUnitConverter u;
    bool error = false;
    EXPECT_EQ(u.ParseDuration(c.text, &error), c.seconds);
    EXPECT_EQ(error, c.error);
  }
}

// The result is a fraction of a day, and a bare number is minutes: 90 / 1440 = 0.0625. A dot
// separates hours from minutes, so "1.30" is an hour and a half, not 1.3 hours. Empty text is
// unknown here, whereas ParseDuration gives 0.
TEST(CUnitConverterParse, HoursAndMinutes) {
  const struct {
    const wchar_t* text;
    double days;
  } cases[] = {
      {L"1:30", 0.0625}, {L"90", 0.0625},  {L"0:05", 0.003472222222222222},
      {L"1.30", 0.0625}, {L"1h30", 0.0625}, {L" 2:00 ", 2.0 / 24},
      {L"", kUnitParseTestNo},        {L"---", kUnitParseTestNo},     {L"---:--", kUnitParseTestNo},
  };
  for (const auto& c : cases) {
    CUnitConverter u;
    EXPECT_NEAR(u.ParseHoursMinutes(c.text), c.days, 1e-15) << Show(c.text);
  }
  CUnitConverter u;
  bool error = false;
  u.ParseHoursMinutes(L"1:3x", &error);
  EXPECT_TRUE(error);
}

// Megahertz in the text become whole kilohertz. Values outside the band, such as 108.0 and
// 137.000, return the same marker as unreadable text. So does 1e308, which no int32_t could hold.
TEST(CUnitConverterParse, AirbandFrequencies) {
  const struct {
    const wchar_t* text;
    int32_t kHz;
  } cases[] = {
      {L"122.5", 122500},   {L"118.005", 118005}, {L"136.990", 136990}, {L"137.000", -16384},
      {L"108.0", -16384},   {L"N/A", -16384},     {L"---", -16384},     {L"n/a", -16384},
      {L"radio", -16384},   {L"1e308", -16384},
  };
  for (const auto& c : cases) {
    CUnitConverter u;
    EXPECT_EQ(u.ParseFrequency(c.text), c.kHz) << Show(c.text);
  }
}

TEST(CUnitConverterParse, NumbersFollowTheObjectsLocale) {
  CUnitConverter u;
  // The locale belongs to this converter. Without it "12,5km" is an error, as in the table of
  // numbers with units.
  u.SetLocale(1031);  // German: decimal comma
  bool error = false;
  EXPECT_DOUBLE_EQ(u.ParseDistance(L"12,5km", 1.0, &error), 12500.0);
  EXPECT_DOUBLE_EQ(u.ParseSpeed(L"3,5 m/s", 1.0, &error), 3.5);
  EXPECT_FALSE(error);
}
