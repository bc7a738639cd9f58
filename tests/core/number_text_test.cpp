/*
 * Tables of accepted and rejected texts for the number parsers, along with checks of dash-only
 * placeholders, rounding and 64-bit formatting. The parsers share one contract: on bad input they
 * return the caller's default and set the error flag. The defaults used here, such as 99 and -7,
 * differ from the expected values, so a default cannot pass for a parsed number.
 */
#include "core/text/NumberText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

struct IntCase {
  const wchar_t* text;
  int32_t value;  // expected when good
  bool bad;
};

// Signs may be stacked and each minus flips the result: --5 is 5 and +-3 is -3. The range is
// checked after that, so -2147483648 fits, but --2147483648 means +2147483648, one too many. Empty
// text is a good zero, not an error.
TEST(ParseIntPlain, AcceptsTheProgramsFormsOnly) {
  const IntCase cases[] = {
      {L"007", 7, false},          {L" -12 ", -12, false},      {L"0", 0, false},
      {L"", 0, false},             {L"--5", 5, false},          {L"+-3", -3, false},
      {L"12.5", 0, true},          {L"1 2", 0, true},           {L"5-", 0, true},
      {L"abc", 0, true},           {L"0x10", 0, true},          {L"2147483647", 2147483647, false},
      {L"-2147483648", std::numeric_limits<int32_t>::min(), false},
      {L"2147483648", 0, true},    {L"--2147483648", 0, true},  {L"99999999999999999999", 0, true},
      {L"-99999999999", 0, true},  {L"4294967296", 0, true},
  };
  for (const auto& c : cases) {
    bool error = false;
    const int32_t got = ParseIntPlain(c.text, 99, &error);
    EXPECT_EQ(error, c.bad) << testing::PrintToString(std::wstring(c.text));
    EXPECT_EQ(got, c.bad ? 99 : c.value) << testing::PrintToString(std::wstring(c.text));
  }
}

struct DoubleCase {
  const char* text;
  double value;
  bool bad;
};

// With several points the last one counts, so 1.2.3 reads as 12.3. An exponent needs digits on
// both sides: 1e and e5 are errors.
TEST(ParseDoublePlain, AcceptsTheProgramsFormsOnly) {
  const DoubleCase cases[] = {
      {".5", 0.5, false},         {"-.5", -0.5, false},       {"-0.5", -0.5, false},
      {"1.", 1.0, false},         {"1.2.3", 12.3, false},     {" 45.125 ", 45.125, false},
      {"0", 0.0, false},          {"", 0.0, false},           {"--2.5", 2.5, false},
      {"1,5", 0, true},           {"5-", 0, true},            {"12 .5", 0, true},
      // the exponent of formatted doubles, complete or not at all
      {"1E-05", 1e-5, false},     {"-2.5e3", -2500, false},   {"1e+2 ", 100, false},
      {"1e", 0, true},            {"1e-", 0, true},           {"e5", 0, true},
      {".e5", 0, true},           {"1e5.5", 0, true},
      // more digits than a 64-bit mantissa holds still read correctly
      {"3.14159265358979323846264338", 3.141592653589793, false},
      {"12345678901234567890123", 1.2345678901234568e22, false},
  };
  for (const auto& c : cases) {
    bool error = false;
    const double got = ParseDoublePlain(std::string_view(c.text), -7.0, &error);
    EXPECT_EQ(error, c.bad) << c.text;
    EXPECT_DOUBLE_EQ(got, c.bad ? -7.0 : c.value) << c.text;
  }
  bool error = false;  // beyond the range of a double: reported, not infinity
  // 400 nines are about 1e400, while a double ends near 1.8e308.
  EXPECT_EQ(ParseDoublePlain(std::string(400, '9'), -7.0, &error), -7.0);
  EXPECT_TRUE(error);
}

// The wide and narrow overloads must not drift apart.
TEST(ParseDoublePlain, WideAndNarrowAgree) {
  EXPECT_EQ(ParseDoublePlain(L"-12.75", 0), ParseDoublePlain("-12.75", 0));
  EXPECT_EQ(ParseIntPlain(L"-12", 0), ParseIntPlain("-12", 0));
}

// The arguments after the text are start and length. A negative length is an error, but a start at
// the end or a length running past it is not.
TEST(ParseIntRange, ReadsFixedColumns) {
  bool error = false;
  EXPECT_EQ(ParseIntRange(L"AB123CD", 2, 3, &error, -1), 123);
  EXPECT_FALSE(error);
  EXPECT_EQ(ParseIntRange(L"AB123CD", 2, -1, &error, -1), -1);
  EXPECT_TRUE(error);
  // Reset by hand, so the check at the end does not depend on a good call clearing the flag.
  error = false;
  EXPECT_EQ(ParseIntRange(L"AB123CD", 7, 2, &error, -1), -1);  // starts at the end
  EXPECT_EQ(ParseIntRange(L"", 0, 2, &error, -1), -1);
  // A column of dashes means no value, which is kept distinct from the default of -1.
  EXPECT_EQ(ParseIntRange(L"12---", 2, 3, &error, -1), kNoValue);
  EXPECT_EQ(ParseIntRange(L"1234", 2, 10, &error, -1), 34);  // clipped at the end
  EXPECT_FALSE(error);
}

// Empty text is not undefined, and a single trailing blank already disqualifies the dashes.
TEST(IsUndefinedText, OnlyDashes) {
  EXPECT_TRUE(IsUndefinedText(L"-"));
  EXPECT_TRUE(IsUndefinedText(L"---"));
  EXPECT_FALSE(IsUndefinedText(L""));
  EXPECT_FALSE(IsUndefinedText(L"-1"));
  EXPECT_FALSE(IsUndefinedText(L"- "));
}

// Two rows defeat the shortcut of adding 0.5 and cutting off. 0.49999999999999994 + 0.5 rounds to
// 1.0 in a double, and 4503599627370497 + 0.5 rounds up to the next even number.
TEST(RoundHalfAway, HalvesGoAwayFromZero) {
  const double cases[][2] = {{2.5, 3},   {-2.5, -3},  {0.5, 1},   {-0.5, -1}, {0.49999999999999994, 0},
                             {1.4999, 1}, {-1.6, -2}, {4503599627370497.0, 4503599627370497.0}};
  for (const auto& c : cases) EXPECT_EQ(RoundHalfAway(c[0]), c[1]) << c[0];
  // Rounding -0.3 gives negative zero; comparing with 0 would not show the lost sign.
  EXPECT_TRUE(std::signbit(RoundHalfAway(-0.3)));
  EXPECT_TRUE(std::isinf(RoundHalfAway(INFINITY)));
  EXPECT_TRUE(std::isnan(RoundHalfAway(NAN)));
}

TEST(FormatInt64, BeyondThirtyTwoBits) {
  std::wstring out;
  FormatInt64(out, -9000000000LL);
  EXPECT_EQ(out, L"-9000000000");
}

}  // namespace
