// The LO4 library's text and number routines at their edges, against values
// written by hand.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>

#include "drivers/ostrel4/text/Lo4Text.h"

namespace lo4 {
namespace {

constexpr double kRad = std::numbers::pi / 180.0;

TEST(Lo4Text, CupCoordinatesReadWithTheirErrorsOnlyOutOfRange) {
  struct Case {
    const wchar_t* text;
    bool latitude;
    double degrees;  // kNoCoordinate: "N/A"
    bool error;
  };
  const Case cases[] = {
      {L"4612.345N", true, 46 + 12.345 / 60, false},  {L"4612.345S", true, -(46 + 12.345 / 60), false},
      {L"N/A", true, kNoCoordinate, false},            {L"n/a", false, kNoCoordinate, false},
      {L"46A2.345N", true, 46 + 0.345 / 60, false},    {L"9000.000N", true, 90, false},
      {L"9000.000S", true, -90, false},                {L"9000.001N", true, 90 + 0.001 / 60, true},
      {L"9100.000N", true, 91, true},                  {L"18000.000E", false, 180, false},
      {L"18000.000W", false, -180, true},              {L"17959.999W", false, -(179 + 59.999 / 60), false},
      {L"00730.500E", false, 7 + 30.5 / 60, false},    {L"46", true, 46, false},
      {L"", true, 0, false},
  };
  for (const Case& c : cases) {
    bool error = false;
    const double value = c.latitude ? ParseCupLatitude(c.text, error) : ParseCupLongitude(c.text, error);
    const double expected = c.degrees == kNoCoordinate ? kNoCoordinate : c.degrees * kRad;
    EXPECT_NEAR(value, expected, 1e-12) << c.text;
    EXPECT_EQ(error, c.error) << c.text;
  }
  bool earlier = true;
  ParseCupLatitude(L"4612.345N", earlier);
  EXPECT_TRUE(earlier) << "a flag already set stays set";
}

TEST(Lo4Text, NumbersAndDistancesNeverFail) {
  const std::pair<const wchar_t*, double> decimals[] = {
      {L"-12.5", -12.5}, {L"x12.5y", 12.5}, {L"1.2.3", 12.3}, {L"--3", 3}, {L"007", 7}, {L"0.25", 0.25},
      {L"", 0},          {L"abc", 0},       {L"-", 0},        {L".5", 0.5}};
  for (const auto& [text, value] : decimals) EXPECT_DOUBLE_EQ(ParseDoubleLoose(text), value) << text;
  struct Distance {
    const wchar_t* text;
    double factor, metres;
  };
  const Distance distances[] = {{L"1200FT", 1, 365.76},  {L"1200", 1, 1200},    {L"abc", 1, 0},
                                {L"2km", 1, 2000},       {L"1NM", 1, 1853.181}, {L"500m", 1, 500},
                                {L"10", 0.3048, 32.808398950131235}, {L"3mi", 1, 4828.029}, {L"12\"", 1, 0.3048}};
  for (const Distance& d : distances) {
    bool error = false;
    EXPECT_NEAR(ParseDistanceText(d.text, error, d.factor), d.metres, 1e-9) << d.text;
    EXPECT_FALSE(error);
  }
  EXPECT_EQ(ParseIntFieldLoose(L"4612", 2, 2, 7), 12);
  EXPECT_EQ(ParseIntFieldLoose(L"46A2", 2, 2, 7), 7);
  EXPECT_EQ(ParseIntFieldLoose(L"46", 5, 2, 7), 7) << "past the end";
  EXPECT_EQ(ParseIntFieldLoose(L"4612345", 2, -1, 7), 12345);
}

TEST(Lo4Text, CoordinatesWrittenTruncatedToThousandthsOfAMinute) {
  struct Case {
    double degrees;
    bool latitude, point;
    const char* text;
  };
  const Case cases[] = {
      {-0.5 / 60, true, true, "0000.500S"},          {10 + 30.4567 / 60, false, true, "01030.456E"},
      {-0.0, true, true, "0000.000N"},                {-0.0, false, false, "00000000E"},
      {90, true, true, "9000.000N"},                  {-90, true, false, "9000000S"},
      {-180, false, true, "18000.000W"},              {46.5, true, false, "4630000N"},
      {-(7 + 15.0 / 60), false, false, "00715000W"},  {0.000001 / 60, true, true, "0000.000N"},
  };
  for (const Case& c : cases) {
    const int32_t n = ThousandthsOfMinute(c.degrees, c.latitude ? 90 : 180);
    const std::string text = c.latitude ? FormatLatitudeThousandths(n, c.point) : FormatLongitudeThousandths(n, c.point);
    EXPECT_EQ(text, c.text) << c.degrees;
  }
  // A logger's value that is no number, or beyond the globe, stays inside the field.
  EXPECT_EQ(ThousandthsOfMinute(std::numeric_limits<double>::quiet_NaN(), 90), 0);
  EXPECT_EQ(ThousandthsOfMinute(1e30, 180), 180 * 60000);
  EXPECT_EQ(ThousandthsOfMinute(-1e30, 90), -90 * 60000);
}

TEST(Lo4Text, TextsCrossBetweenWideAndEightBit) {
  EXPECT_EQ(WideToAnsi(L"ABC 1_"), "ABC 1_");
  EXPECT_EQ(AnsiToWide("LIENZ   "), L"LIENZ   ");
  EXPECT_EQ(AnsiToWide(WideToAnsi(L"")), L"");
  // The handheld's code page 1252: the euro sign is one byte, a character it lacks a '?'.
  EXPECT_EQ(WideToAnsi(L"A\u20ACB\u4E2D"), "A\x80" "B?");
  EXPECT_EQ(AnsiToWide("\x80\xE9"), L"\u20AC\u00E9");
}

}  // namespace
}  // namespace lo4
