// The LO4 library's text and number routines at their edges, against values
// written by hand.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>

#include "drivers/ostrel4/text/Lo4ConversionBuffer.h"
#include "drivers/ostrel4/text/Lo4Text.h"
#include "drivers/ostrel4/waypoints/Lo4WaypointImage.h"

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

// The single-precision degrees of the flight memory as IGC positions: the
// float is widened, times 60000, cut toward zero, at every edge it can hold.
TEST(Lo4Text, MemoryFloatsAtTheirEdgesWrittenAsIgcPositions) {
  constexpr float kMax = std::numeric_limits<float>::max();
  constexpr float kTiny = std::numeric_limits<float>::denorm_min();
  struct Case {
    float degrees;
    bool latitude;
    const char* text;
  };
  const Case cases[] = {
      {-0.0f, true, "0000000N"},     {-0.0f, false, "00000000E"},   {kTiny, true, "0000000N"},
      {-kTiny, false, "00000000E"},  {kMax, true, "9000000N"},      {-kMax, true, "9000000S"},
      {kMax, false, "18000000E"},    {-kMax, false, "18000000W"},   {90.0f, true, "9000000N"},
      {89.99999237f, true, "8959999N"}, {179.99998474f, false, "17959999E"}, {-180.0f, false, "18000000W"},
      // 7.1 is 7.0999999046 as a float: the cut takes the last thousandth.
      {7.1f, false, "00705999E"},    {46.2f, true, "4612000N"},     {46.20575f, true, "4612344N"},
      {-0.5f / 60, true, "0000500S"},
  };
  for (const Case& c : cases) {
    const int32_t n = ThousandthsOfMinute(double(c.degrees), c.latitude ? 90 : 180);
    EXPECT_EQ(c.latitude ? FormatLatitudeThousandths(n, false) : FormatLongitudeThousandths(n, false), c.text)
        << c.degrees;
  }
}

// The number fields of a CUP line through the waypoint memory and back:
// what each field's two or four bytes hold and how they are written again.
TEST(Lo4Text, CupNumbersThroughTheWaypointMemoryAtTheirEdges) {
  struct Case {
    const wchar_t* field;  // column: "lat", "lon", "elev", "rwdir" or "freq"
    const wchar_t* value;
    const wchar_t* back;  // the written line from the latitude on
  };
  const Case cases[] = {
      // Single precision and a cut instead of rounding: a thousandth goes.
      {L"lat", L"4612.345N", L"4612.344N,00000.000E,0ft,1,0,"},
      {L"lat", L"0000.000S", L"0000.000N,00000.000E,0ft,1,0,"},
      {L"lat", L"0000.001S", L"0000.001S,00000.000E,0ft,1,0,"},
      {L"lat", L"9000.000S", L"9000.000S,00000.000E,0ft,1,0,"},
      {L"lon", L"18000.000E", L"0000.000N,18000.000E,0ft,1,0,"},
      {L"lon", L"17959.999W", L"0000.000N,17959.999W,0ft,1,0,"},
      {L"lon", L"00706.000E", L"0000.000N,00705.999E,0ft,1,0,"},
      // Feet in two bytes, cut toward zero; nothing below sea level or above them wraps.
      {L"elev", L"500m", L"0000.000N,00000.000E,1640ft,1,0,"},
      {L"elev", L"1500ft", L"0000.000N,00000.000E,1500ft,1,0,"},
      {L"elev", L"19975m", L"0000.000N,00000.000E,65534ft,1,0,"},
      {L"elev", L"65535ft", L"0000.000N,00000.000E,65535ft,1,0,"},
      {L"elev", L"19976m", L"0000.000N,00000.000E,65535ft,1,0,"},
      {L"elev", L"-1m", L"0000.000N,00000.000E,0ft,1,0,"},
      {L"elev", L"-0m", L"0000.000N,00000.000E,0ft,1,0,"},
      // Tens of degrees in one byte.
      {L"rwdir", L"359", L"0000.000N,00000.000E,0ft,1,350,"},
      {L"rwdir", L"2559", L"0000.000N,00000.000E,0ft,1,2550,"},
      {L"rwdir", L"2560", L"0000.000N,00000.000E,0ft,1,0,"},
      // The frequency is written rounded, from its single-precision value.
      {L"freq", L"123.4567", L"0000.000N,00000.000E,0ft,1,0,123.457"},
      {L"freq", L"122.5", L"0000.000N,00000.000E,0ft,1,0,122.500"},
      {L"freq", L"99.9995", L"0000.000N,00000.000E,0ft,1,0,99.999"},
      {L"freq", L"999.9995", L"0000.000N,00000.000E,0ft,1,0,1000.000"},
      {L"freq", L"0.0005", L"0000.000N,00000.000E,0ft,1,0, 0.001"},
      {L"freq", L"0", L"0000.000N,00000.000E,0ft,1,0,"},
      {L"freq", L"-0", L"0000.000N,00000.000E,0ft,1,0,"},
      {L"freq", L"-1", L"0000.000N,00000.000E,0ft,1,0,"},
  };
  for (const Case& c : cases) {
    const std::wstring text = std::wstring(L"name,") + c.field + L"\r\nP," + c.value + L"\r\n";
    const std::vector<uint8_t> image = BuildWaypointImage(text);
    const std::wstring back = WaypointImageText(image.data());
    const std::wstring expected = std::wstring(L"P       ,") + c.back + L"\r\n";
    EXPECT_NE(back.find(expected), std::wstring::npos) << c.field << L"=" << c.value << L"\n" << back;
  }
}

// The one conversion buffer grows in whole kilobytes to three times what a
// conversion asks for, and is kept while it is big enough.
TEST(Lo4Text, TheConversionBufferGrowsByItsRule) {
  CLo4ConversionBuffer buffer;
  EXPECT_EQ(buffer.Capacity(), 0u);
  const std::pair<size_t, size_t> steps[] = {
      {1, 1024}, {341, 1024}, {342, 2048}, {100, 2048}, {2002, 6144}, {2048, 6144}, {2049, 7168}, {0, 7168}};
  for (const auto& [asked, capacity] : steps) {
    ASSERT_NE(buffer.Reserve(asked), nullptr);
    EXPECT_EQ(buffer.Capacity(), capacity) << asked;
  }
  // The library's own: a request of 1000 bytes is widened in it (2 x 1001 bytes asked).
  const std::string request(1000, 'x');
  EXPECT_EQ(AnsiToWide(request), std::wstring(1000, L'x'));
  EXPECT_GE(ConversionBuffer().Capacity(), 3u * 2 * 1001);
  // Characters beyond the handheld's 16 bits take four bytes each in UTF-8,
  // more than the buffer's rule reckons with: the text still comes out whole.
  const std::string narrow = WideToAnsi(std::wstring(1000, L'\U0001F600'));
  EXPECT_TRUE(narrow == std::string(1000, '?') || narrow.size() == 4000u) << narrow.size();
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
