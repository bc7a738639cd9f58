// The checked road from floats to integers and the checked printf: both must
// refuse what they cannot do instead of giving a cut, stale or undefined result.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

#include "core/text/CheckedInt.h"
#include "core/text/FormatText.h"

namespace {

constexpr double kNan = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// The fraction is cut toward zero before the range counts, so 2147483647.9 is accepted as
// 2147483647 and -2147483648.9 as -2147483648. The first refused values are 2147483648.0 and
// -2147483649.0. NaN and both infinities are refused as well.
TEST(ToIntChecked, RefusesWhatTheTypeDoesNotHold) {
  const struct {
    double value;
    bool ok;
    int64_t expected;
  } cases[] = {
      {0.0, true, 0},           {-0.9, true, 0},          {2.9, true, 2},            {-2.9, true, -2},
      {2147483647.9, true, 2147483647},                   {-2147483648.9, true, -2147483648LL},
      {2147483648.0, false, 0}, {-2147483649.0, false, 0}, {1e9 * 1000, false, 0},   {1e30, false, 0},
      {-1e300, false, 0},       {kNan, false, 0},         {kInf, false, 0},          {-kInf, false, 0},
  };
  for (const auto& c : cases) {
    // A refused conversion must leave its target alone, which the preset 77 reveals.
    int32_t out = 77;
    EXPECT_EQ(ToIntChecked(c.value, out), c.ok) << c.value;
    EXPECT_EQ(out, c.ok ? c.expected : 77) << c.value;
  }
}

TEST(ToIntChecked, SmallAndUnsignedTypes) {
  int16_t s = 5;
  EXPECT_TRUE(ToIntChecked(-32768.5, s));
  EXPECT_EQ(s, -32768);
  EXPECT_FALSE(ToIntChecked(32768.0, s));
  uint8_t u = 9;
  EXPECT_TRUE(ToIntChecked(-0.5, u));  // cut toward zero: 0
  EXPECT_EQ(u, 0);
  EXPECT_FALSE(ToIntChecked(-1.0, u));
  EXPECT_FALSE(ToIntChecked(256.0, u));
  int64_t big = 0;
  // -2^63 is exactly a double and fits int64_t. 2^63 is a double too, but one above the largest
  // int64_t, so a limit check done in double must exclude it.
  EXPECT_TRUE(ToIntChecked(-9223372036854775808.0, big));
  EXPECT_FALSE(ToIntChecked(9223372036854775808.0, big));
}

TEST(FormatText, GivesTheWholeTextOfAnyLength) {
  std::wstring wide = L"stale";
  ASSERT_TRUE(FormatText(wide, L"%.1fm", 1e44));
  // 1e44 has 45 digits before the point, and ".0m" adds three characters.
  EXPECT_EQ(wide.size(), 45u + 3u);
  EXPECT_EQ(wide.substr(wide.size() - 3), L".0m");
  ASSERT_TRUE(FormatText(wide, L"%.0f", 1e300));
  EXPECT_EQ(wide.size(), 301u);
  EXPECT_EQ(wide[0], L'1');
  EXPECT_EQ(FormattedText("%s-%d", std::string(1000, 'x').c_str(), 7).size(), 1002u);
  EXPECT_EQ(FormattedText(L"%02d:%ls", 5, L"ab"), L"05:ab");
  // 2.25 is exact in binary, so the tie goes to the even digit, 2.2, and zeros pad it to five
  // characters.
  EXPECT_EQ(FormattedText("%05.1f", 2.25), "002.2");
}

TEST(FormatText, AFailedFormatGivesAnEmptyText) {
  std::wstring wide = L"stale";
  // A wide text longer than any buffer tried.
  EXPECT_FALSE(FormatText(wide, L"%.*f", 4000000, 1.0));
  // The old text is cleared on failure, so a caller that ignores the result cannot show "stale".
  EXPECT_TRUE(wide.empty());
  EXPECT_FALSE(FormatText(wide, nullptr));
  EXPECT_TRUE(FormattedText(L"%.*f", 4000000, 1.0).empty());
}

}  // namespace
