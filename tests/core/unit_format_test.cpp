/*
 * Checks how SI values and radians become display text: quantities with units, bearings, glide
 * ratios, times, coordinates and ballast, plus a few related unit helpers. Most tests run a table
 * of inputs through a converter and compare the whole string, so rounding, signs, padding and unit
 * suffixes are all pinned. Units and the coordinate mask are state of the converter, set before
 * formatting, while the text lookup for compass points is shared by all converters and has to be
 * put back after use.
 */
#include "core/geo/UnitConverter.h"
#include "core/geo/UnitTexts.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {
// Marks an unknown value. Formatters must recognise it before any scaling and print a placeholder
// instead of a number.
constexpr double kNo = -16384.0;
// Radians per degree, so the tables can be written in degrees.
constexpr double kDeg = 0.017453292519943295;

CUnitConverter UnitsWith(EQuantity q, const wchar_t* unit) {
  CUnitConverter u;
  // An ASSERT cannot be used in a function that returns a value, so after a rejected unit name the
  // test carries on with the converter as it is.
  EXPECT_TRUE(u.SetUnitName(q, unit)) << unit;
  return u;
}
}  // namespace

struct QuantityCase {
  EQuantity quantity;
  const wchar_t* unit;
  const wchar_t* format;
  // In the SI unit of the quantity: metres, metres per second, pascals, kilograms or kilograms per
  // square metre.
  double si;
  bool withUnit;
  const wchar_t* expected;
};

TEST(CUnitConverterFormat, EveryQuantityInEveryUnit) {
  using Q = EQuantity;
  // The value is scaled to the unit first and then goes through the format: 12345 m / 1000 =
  // 12.345, printed as 12.3. An unknown value ignores the format but still gets its unit when one
  // is asked for, hence "---km" beside a bare "---".
  const QuantityCase cases[] = {
      {Q::Distance, L"km", L"%.1f", 12345.0, true, L"12.3km"},
      {Q::Distance, L"mi", L"%.3f", 1609.343, true, L"1.000mi"},
      {Q::Distance, L"nm", L"%.3f", 22238.172, true, L"12.000nm"},
      {Q::Distance, L"m", L"%.0f", 950.4, false, L"950"},
      {Q::Distance, L"km", L"%.1f", kNo, true, L"---km"},
      {Q::Altitude, L"ft", L"%.0f", 1000.0, true, L"3281ft"},
      {Q::Altitude, L"m", L"%+.0f", -12.6, true, L"-13m"},
      {Q::Altitude, L"ft", L"%.0f", kNo, false, L"---"},
      {Q::Speed, L"km/h", L"%.1f", 10.0, true, L"36.0km/h"},
      {Q::Speed, L"kts", L"%.1f", 10.0, true, L"19.4kts"},
      {Q::Speed, L"mph", L"%.1f", 10.0, true, L"22.4mph"},
      {Q::Speed, L"m/s", L"%.2f", 7.25, true, L"7.25m/s"},
      {Q::VertSpeed, L"m/s", L"%.1f", -2.04, true, L"-2.0m/s"},
      {Q::VertSpeed, L"fpm", L"%.0f", 1.0, true, L"197fpm"},
      {Q::VertSpeed, L"kts", L"%.1f", 2.0, false, L"3.9"},
      {Q::XcSpeed, L"km/h", L"%.0f", 25.0, true, L"90km/h"},
      {Q::Wind, L"kts", L"%.0f", 5.0, true, L"10kts"},
      {Q::Load, L"kg/m2", L"%.1f", 35.0, true, L"35.0kg/m2"},
      {Q::Load, L"lb/ft2", L"%.2f", 35.0, true, L"7.17lb/ft2"},
      {Q::Pressure, L"mbar", L"%.1f", 101330.0, true, L"1013.3mbar"},
      {Q::Pressure, L"hPa", L"%.0f", 101325.0, true, L"1013hPa"},
      {Q::Pressure, L"inHg", L"%.2f", 101325.0, true, L"29.92inHg"},
      {Q::Pressure, L"mmHg", L"%.0f", 101325.0, true, L"760mmHg"},
      {Q::Weight, L"kg", L"%.0f", 100.0, true, L"100kg"},
      {Q::Weight, L"lbs", L"%.0f", 100.0, true, L"220lbs"},
  };
  // Indexed by the numeric value of the quantity, so the order here must follow that of EQuantity.
  const char* const names[] = {"FormatDistance", "FormatAltitude", "FormatSpeed",
                               "FormatVertSpeed", "FormatXcSpeed",  "FormatWind",
                               "FormatLoad",      "FormatPressure", "FormatWeight"};
  for (const QuantityCase& c : cases) {
    SCOPED_TRACE(testing::Message() << names[static_cast<int>(c.quantity)] << " " << c.si << " "
                                    << testing::PrintToString(std::wstring(c.unit)));
    CUnitConverter u = UnitsWith(c.quantity, c.unit);
    std::wstring out;
    switch (c.quantity) {
      case Q::Distance: u.FormatDistance(out, c.format, c.si, c.withUnit); break;
      case Q::Altitude: u.FormatAltitude(out, c.format, c.si, c.withUnit); break;
      case Q::Speed: u.FormatSpeed(out, c.format, c.si, c.withUnit); break;
      case Q::VertSpeed: u.FormatVertSpeed(out, c.format, c.si, c.withUnit); break;
      case Q::XcSpeed: u.FormatXcSpeed(out, c.format, c.si, c.withUnit); break;
      case Q::Wind: u.FormatWind(out, c.format, c.si, c.withUnit); break;
      case Q::Load: u.FormatLoad(out, c.format, c.si, c.withUnit); break;
      case Q::Pressure: u.FormatPressure(out, c.format, c.si, c.withUnit); break;
      case Q::Weight: u.FormatWeight(out, c.format, c.si, c.withUnit); break;
    }
    EXPECT_EQ(out, c.expected);
  }
}

// Precision falls as the number grows, which keeps three digits: 5.00, 12.3, 123. The choice goes
// by the size of the number without its sign, in display units.
TEST(CUnitConverterFormat, DistanceAutoPrecisionAndMetresBelowOneKilometre) {
  CUnitConverter km;
  CUnitConverter mi = UnitsWith(EQuantity::Distance, L"mi");
  std::wstring out, unit;
  // A default converter works in km. FormatDistanceWithUnit changes to metres for short distances,
  // whereas FormatDistanceAuto keeps the unit and gives 0.75km.
  EXPECT_EQ(km.FormatDistanceWithUnit(out, 750.0), L"750m");
  EXPECT_EQ(km.FormatDistanceAuto(out, 750.0, true), L"0.75km");
  EXPECT_EQ(km.FormatDistanceAuto(out, 12345.0, true), L"12.3km");
  EXPECT_EQ(km.FormatDistanceAuto(out, 123400.0, true), L"123km");
  EXPECT_EQ(km.FormatDistanceAuto(out, -5000.0, false), L"-5.00");
  EXPECT_EQ(km.FormatDistanceWithUnit(out, 1500.0), L"1.50km");
  EXPECT_EQ(km.FormatDistanceWithUnit(out, kNo), L"---km");
  EXPECT_EQ(mi.FormatDistanceWithUnit(out, 800.0), L"0.50mi");  // only km switches to metres
  // The number and its unit come back separately: 32186.86 / 1609.343 = 20.0, with "mi" in the
  // last argument.
  EXPECT_EQ(mi.FormatDistanceSplit(out, 32186.86, unit), L"20.0");
  EXPECT_EQ(unit, L"mi");
}

// Precision depends on the converted value, not the SI one: 2.5 m/s is 9.0 km/h and keeps a
// decimal, 25 m/s is 90 km/h and does not.
TEST(CUnitConverterFormat, SpeedWindAndLoadAutoPrecision) {
  CUnitConverter u;
  std::wstring out;
  EXPECT_EQ(u.FormatSpeedAuto(out, 2.5, true), L"9.0km/h");
  EXPECT_EQ(u.FormatSpeedAuto(out, 25.0, true), L"90km/h");
  EXPECT_EQ(u.FormatXcSpeedAuto(out, 2.0, false), L"7.2");
  EXPECT_EQ(u.FormatWindAuto(out, 10.0, false), L"36");
  // Wing loading has its own threshold: 14.94 still shows a decimal, 15.0 no longer does.
  EXPECT_EQ(u.FormatLoadAuto(out, 14.94, true), L"14.9kg/m2");
  EXPECT_EQ(u.FormatLoadAuto(out, 15.0, true), L"15kg/m2");
  EXPECT_EQ(u.FormatSpeedAuto(out, kNo, false), L"---");
}

// Climb rates carry a sign even when positive. In feet per minute larger values are rounded to
// tens, so 1.25 m/s = 246 fpm shows as +250, while values below ten stay at whole feet: 0.9 gives
// +1 and -9.4 gives -9.
TEST(CUnitConverterFormat, VarioInMetresKnotsAndFeetPerMinute) {
  struct Case {
    const wchar_t* unit;
    double ms;
    const wchar_t* expected;
  } cases[] = {
      {L"m/s", 1.26, L"+1.3"},         {L"m/s", 150.0, L"+150"},  {L"m/s", -0.44, L"-0.4"},
      {L"fpm", 1.25, L"+250"},         {L"fpm", 0.9 * 0.0050799999, L"+1"},
      {L"fpm", -9.4 * 0.0050799999, L"-9"}, {L"kts", 1.0, L"+1.9"},  {L"m/s", kNo, L"---"},
  };
  for (const Case& c : cases) {
    CUnitConverter u = UnitsWith(EQuantity::VertSpeed, c.unit);
    std::wstring out;
    EXPECT_EQ(u.FormatVario(out, c.ms, false), c.expected) << c.ms;
  }
  CUnitConverter u;
  std::wstring out;
  EXPECT_EQ(u.FormatVario(out, 2.0, true), L"+2.0m/s");
}

TEST(CUnitConverterFormat, BearingTruncatesAndWrapsAt360) {
  struct Case {
    double rad;
    // The first flag appends the degree sign, also to an unknown bearing. The second prints north
    // as 360 instead of 0.
    bool sign, north360;
    const wchar_t* expected;
  } cases[] = {
      {-0.0001, false, false, L"359"},      {0.0, false, false, L"0"},
      {0.0, false, true, L"360"},           {kNo, true, false, L"---\u00b0"},
      {359.9 * kDeg, false, false, L"359"}, {90.0 * kDeg, true, false, L"90\u00b0"},
      {-1000.5 * kDeg, false, false, L"79"}, {725.0 * kDeg, false, false, L"5"},
  };
  CUnitConverter u;
  for (const Case& c : cases) {
    std::wstring out;
    EXPECT_EQ(u.FormatBearing(out, c.rad, c.sign, c.north360, false), c.expected) << c.rad;
  }
}

// Each of the eight points covers 45 degrees centred on itself, so N ends at 22.5, between the
// first two cases. Angles outside one turn are wrapped: 1000 - 720 = 280, which is W.
TEST(CUnitConverterFormat, CompassPoints) {
  struct Case {
    double deg;
    const wchar_t* expected;
  } cases[] = {{22.4, L"N"}, {22.6, L"NE"}, {359.0, L"N"}, {-90.0, L"W"}, {180.0, L"S"},
               {135.0, L"SE"}, {250.0, L"W"}, {300.0, L"NW"}, {1000.0, L"W"}};
  CUnitConverter u;
  for (const Case& c : cases) {
    std::wstring out;
    EXPECT_EQ(u.FormatCompassPoint(out, c.deg * kDeg, false), c.expected) << c.deg;
  }
  std::wstring out;
  EXPECT_EQ(u.FormatCompassPoint(out, kNo, false), L"--");
}

TEST(CUnitConverterFormat, CompassPointsGoThroughTheTranslation) {
  SetUnitTextLookup([](int id, const wchar_t* english) {
    // Just one id is translated, and other texts come back in English.
    return id == 45519 ? std::wstring(L"Sud") : std::wstring(english);
  });
  CUnitConverter u;
  std::wstring out;
  EXPECT_EQ(u.FormatCompassPoint(out, 180.0 * kDeg, false), L"Sud");
  // The lookup outlives this test, so without this reset later compass tests would read "Sud" for
  // south.
  SetUnitTextLookup(nullptr);
  EXPECT_EQ(u.FormatCompassPoint(out, 180.0 * kDeg, false), L"S");
}

TEST(CUnitConverterFormat, GlideRatio) {
  CUnitConverter u;
  std::wstring out;
  // Level flight has no finite ratio, so a height of zero gives INF and no division result.
  EXPECT_EQ(u.FormatGlideRatio(out, 1000.0, 0.0), L"INF");
  EXPECT_EQ(u.FormatGlideRatio(out, 1996.0, 100.0), L"20.0");
  EXPECT_EQ(u.FormatGlideRatio(out, 3000.0, 100.0), L"30");
  EXPECT_EQ(u.FormatGlideRatioValue(out, 19.96), L"20.0");
  EXPECT_EQ(u.FormatGlideRatioValue(out, 998.6), L"999");
  // The limit applies to the unrounded ratio: 998.6 is below it and prints as 999, whereas 999.0
  // itself is already INF.
  EXPECT_EQ(u.FormatGlideRatioValue(out, 999.0), L"INF");
  EXPECT_EQ(u.FormatGlideRatioValue(out, kNo), L"N/A");
  // An unknown distance or height is no ratio (not 1.0 or -0.1).
  EXPECT_EQ(u.FormatGlideRatio(out, kNo, kNo), L"N/A");
  EXPECT_EQ(u.FormatGlideRatio(out, kNo, 500.0), L"N/A");
  EXPECT_EQ(u.FormatGlideRatio(out, 5000.0, kNo), L"N/A");
}

// The value divided by the divisor is a count of days, of which only the fraction is shown. The
// minute rounds up at 31 seconds but not at 30.
TEST(CUnitConverterFormat, HoursMinutesRoundFromTwentyNineSeconds) {
  struct Case {
    double value, divisor;
    const wchar_t* expected;
  } cases[] = {
      {(12 * 3600 + 30 * 60 + 31) / 86400.0, 1.0, L"12:31"},
      {(12 * 3600 + 30 * 60 + 30) / 86400.0, 1.0, L"12:30"},
      {(23 * 3600 + 59 * 60 + 40) / 86400.0, 1.0, L"24:00"},
      {3 * 86400.0 + 3661.0, 86400.0, L"01:01"},  // seconds, days dropped
      {45000.25, 1.0, L"06:00"},                  // a day number: time of day only
      {kNo, 1.0, L"---"},
  };
  for (const Case& c : cases) {
    std::wstring out;
    EXPECT_EQ(CUnitConverter::FormatHoursMinutes(out, c.value, c.divisor), c.expected) << c.value;
  }
}

// Longitude has three degree digits and latitude two. Rounding has to carry into the larger
// fields: 47.9999999 degrees is 47 degrees 59.999994 minutes, which must print as 48 degrees
// 00.000 and never as 60 minutes. Zero takes E or N, and an unknown value keeps the layout with
// dashes for digits.
TEST(CUnitConverterFormat, CoordinatesInTheThreeStyles) {
  struct Case {
    const wchar_t* mask;
    double lonDeg, latDeg;
    const wchar_t* lon;
    const wchar_t* lat;
  } cases[] = {
      {L"DDMMSS", 8.5, 45.5, L"E008\u00b030'00\"", L"N45\u00b030'00\""},
      {L"DDMMmmm", 8.5, 45.5, L"E008\u00b030.000'", L"N45\u00b030.000'"},
      {L"DDdddd", 8.5, 45.5, L"E008.5000\u00b0", L"N45.5000\u00b0"},
      {L"DDMMSS", -8.5, -45.5, L"W008\u00b030'00\"", L"S45\u00b030'00\""},
      {L"DDMMmmm", -8.5, -0.01, L"W008\u00b030.000'", L"S00\u00b000.600'"},
      {L"DDdddd", -8.5, 0.0, L"W008.5000\u00b0", L"N00.0000\u00b0"},
      {L"DDMMSS", 0.0, 89.99999, L"E000\u00b000'00\"", L"N90\u00b000'00\""},  // seconds round up
      {L"DDMMSS", 179.9999, 12.0, L"E180\u00b000'00\"", L"N12\u00b000'00\""},
      {L"DDMMmmm", 13.123456, 47.9999999, L"E013\u00b007.407'", L"N48\u00b000.000'"},
      {L"DDMMSS", kNo, kNo, L"E---\u00b0--'--\"", L"N--\u00b0--'--\""},
      {L"DDMMmmm", kNo, kNo, L"E---\u00b0--.---'", L"N--\u00b0--.---'"},
      {L"DDdddd", kNo, kNo, L"E---.----\u00b0", L"N--.----\u00b0"},
  };
  for (const Case& c : cases) {
    CUnitConverter u;
    u.SetCoordMask(c.mask);
    // Called after each change of mask, before the converter is used to format.
    u.UpdateFactors();
    std::wstring out;
    // The marker must not be scaled: -16384 degrees would become about -285.96 radians, which is
    // no longer recognised as unknown.
    const double lon = c.lonDeg == kNo ? kNo : c.lonDeg * kDeg;
    const double lat = c.latDeg == kNo ? kNo : c.latDeg * kDeg;
    EXPECT_EQ(u.FormatLongitude(out, lon), c.lon) << c.lonDeg;
    EXPECT_EQ(u.FormatLatitude(out, lat), c.lat) << c.latDeg;
  }
}

// Values far beyond any real one still print whole: 1e300 m once came out as
// "m" alone (read back as 0), and a coordinate far off the globe read past
// the end of its 64-character buffer.
TEST(CUnitConverterFormat, HugeValuesPrintWholeNeverEmpty) {
  CUnitConverter u;
  std::wstring out;
  u.FormatAltitude(out, L"%.0f", 1e300, true);
  // 1e300 has 301 digits before the decimal point, and the unit adds one character.
  EXPECT_EQ(out.size(), 302u);
  EXPECT_EQ(out.substr(0, 4), L"1000");
  EXPECT_EQ(out.back(), L'm');
  u.SetCoordMask(L"DDdddd");
  u.UpdateFactors();
  u.FormatLongitude(out, 1e300);
  // Converted to degrees, 1e300 radians is about 5.7e301, so the text is longer than any small
  // fixed buffer.
  EXPECT_GT(out.size(), 300u);
  EXPECT_EQ(out.front(), L'E');
  EXPECT_EQ(out.back(), L'\u00b0');
}

TEST(CUnitConverterFormat, UnknownCoordinateMaskFallsBackToDegreesMinutesSeconds) {
  CUnitConverter u;
  // The dot makes this differ from the known mask DDMMmmm, so it matches no entry.
  u.SetCoordMask(L"DDMM.mmm");
  u.UpdateFactors();
  EXPECT_EQ(u.GetCoordStyle(), 0);
}

TEST(CUnitConverterFormat, CoordinateMaskIsLookedUpInTheChoiceTable) {
  // The settings page offers the same table; its texts match ignoring case.
  const struct {
    const wchar_t* mask;
    int32_t style;
  } cases[] = {{L"DDMMSS", 0}, {L"DDMMmmm", 1}, {L"DDdddd", 2}, {L"dddddd", 2}, {L"ddmmMMM", 1}, {L"", 0}};
  for (const auto& c : cases) {
    CUnitConverter u;
    // Starting from style 2 shows that an empty mask really sets style 0 and does not just leave a
    // fresh converter's value.
    u.SetCoordMask(L"DDdddd");
    u.UpdateFactors();
    u.SetCoordMask(c.mask);
    u.UpdateFactors();
    EXPECT_EQ(u.GetCoordStyle(), c.style) << c.style;
    // The table search itself reports an empty text as -1. The fallback to style 0 belongs to the
    // converter.
    EXPECT_EQ(FindTableIdByText(g_coordStyleTable, c.mask), c.mask[0] ? c.style : -1);
  }
}

// Fixed columns of degrees, two digits of minutes and three decimals of a minute, with an optional
// point and comma. For -33.8765 the fraction is 0.8765 x 60 = 52.590 minutes, giving 3352.590,S.
// The sign appears only as the letter.
TEST(FormatDdmm, IgcCupAndNmeaColumns) {
  struct Case {
    bool latitude;
    double deg;
    bool point, comma;
    const wchar_t* expected;
  } cases[] = {
      {false, -8.5, false, false, L"00830000W"},      // IGC B record
      {false, -8.5, true, false, L"00830.000W"},      // CUP
      {false, -8.5, true, true, L"00830.000,W"},      // NMEA
      {true, 45.5, false, false, L"4530000N"},
      {true, -33.8765, true, true, L"3352.590,S"},
      {false, 0.0, false, false, L"00000000E"},       // exactly 0 takes the caller's letter
      {false, 179.99999999, true, false, L"18000.000E"},
      {true, 0.00001, false, false, L"0000001N"},
      {false, kNo, true, true, L"N/A"},
  };
  for (const Case& c : cases) {
    std::wstring out;
    const double rad = c.deg == kNo ? kNo : c.deg * kDeg;
    if (c.latitude)
      FormatLatitudeDdmm(out, rad, c.point, c.comma, L'N');
    else
      FormatLongitudeDdmm(out, rad, c.point, c.comma, L'E');
    EXPECT_EQ(out, c.expected) << c.deg;
  }
}

// The kind decides both precision and unit. An unknown amount prints dashes without a unit even
// when one is requested, and an unlisted kind gives an empty text.
TEST(CUnitConverterFormat, BallastByKind) {
  CUnitConverter u;
  std::wstring out;
  EXPECT_EQ(u.FormatBallast(out, 1.25, kBallastRatio, true), L"1.2");  // never a unit
  EXPECT_EQ(u.FormatBallast(out, 38.0, kBallastLoad, true), L"38kg/m2");
  EXPECT_EQ(u.FormatBallast(out, 120.4, kBallastWater, true), L"120kg");
  EXPECT_EQ(u.FormatBallast(out, kNo, kBallastWater, true), L"---");
  EXPECT_EQ(u.FormatBallast(out, 5.0, 7, true), L"");
}

// Area has no unit setting of its own here. With lb/ft2 as the load unit, 10 m2 x 10.7639 becomes
// 107.6ft2.
TEST(CUnitConverterFormat, AreaFollowsTheWingLoadingUnit) {
  CUnitConverter u;
  std::wstring out;
  EXPECT_EQ(u.FormatAreaDefault(out, 10.5, true), L"10.5m2");
  ASSERT_TRUE(u.SetUnitName(EQuantity::Load, L"lb/ft2"));
  EXPECT_EQ(u.FormatAreaDefault(out, 10.0, true), L"107.6ft2");
  ASSERT_TRUE(u.SetUnitName(EQuantity::Load, L"LB/FT2"));  // the test is case-sensitive
  EXPECT_EQ(u.FormatAreaDefault(out, 10.0, true), L"10.0m2");
}

// Three decimals are kept, trailing zeros included, because channels can differ in the last digit.
TEST(FormatFrequency, KilohertzAsMegahertz) {
  std::wstring out;
  EXPECT_EQ(FormatFrequency(out, 122500), L"122.500");
  EXPECT_EQ(FormatFrequency(out, 118005), L"118.005");
  EXPECT_EQ(FormatFrequency(out, -16384), L"---");
}

// The second argument receives the factor from metres to the returned unit, not to the one passed
// in. The name is matched ignoring case.
TEST(GetXcDistanceUnit, TheOtherUnit) {
  double f = 0;
  EXPECT_EQ(GetXcDistanceUnit(L"KM", f), L"nm");
  EXPECT_EQ(f, 0.0005396127);
  EXPECT_EQ(GetXcDistanceUnit(L"nm", f), L"km");
  EXPECT_EQ(f, 0.001);
}

// The result is the smallest 1, 2 or 5 times a power of ten that reaches minimum x scale x factor,
// divided by the factor again. So 50 x 10.1 = 505 moves up to 1000, and 50 x 3 x 0.001 = 0.15 is
// raised to 1 unit, which is 1000 m.
TEST(NiceScaleStep, OneTwoFiveSteps) {
  struct Case {
    double minimum, scale, factor, expected;
  } cases[] = {
      {50, 10.0, 1.0, 500.0},               // 500 m in metres
      {50, 10.1, 1.0, 1000.0},
      {50, 3.0, 0.001, 1000.0},             // never below one display unit
      {50, 100.0, 3.280839895013123, 20000.0 / 3.280839895013123},  // 20000 ft
      {0, 1.0, 1.0, 1.0},
  };
  for (const Case& c : cases)
    EXPECT_NEAR(NiceScaleStep(c.minimum, c.scale, c.factor), c.expected, 1e-9 * c.expected) << c.scale;
  // A broken factor ends instead of looping for ever.
  EXPECT_LE(NiceScaleStep(50, 10, -1.0), 0.0);
}

TEST(AirspeedCorrection, TasAndIasAreInverse) {
  EXPECT_EQ(TasToIas(kNo, 3000.0), kNo);
  // With an unknown altitude, or a low one such as 99, the speed is returned unchanged.
  EXPECT_EQ(TasToIas(30.0, kNo), 30.0);
  EXPECT_EQ(TasToIas(30.0, 99.0), 30.0);
  // This comes to about 0.8621, so a true airspeed of 30 reads about 25.86 at 3000.
  const double k = (0.03 * 5.2568 - 4.7231) * 0.03 + 0.9991;
  EXPECT_DOUBLE_EQ(TasToIas(30.0, 3000.0), 30.0 * k);
  EXPECT_DOUBLE_EQ(IasToTas(TasToIas(30.0, 3000.0), 3000.0), 30.0);
  EXPECT_LT(TasToIas(30.0, 3000.0), 30.0);
}
