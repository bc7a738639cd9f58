// Whole numbers as the XML files hold them: plain digits, a minus sign, no
// grouping, every 64-bit value.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "core/xml/XmlNumberText.h"

TEST(XmlNumberText, WholeNumbersInPlainDigits) {
  const struct {
    int64_t value;
    const wchar_t* text;
  } cases[] = {{0, L"0"},
               {7, L"7"},
               {-1, L"-1"},
               {1000000, L"1000000"},
               {2147483647, L"2147483647"},
               {-2147483648LL, L"-2147483648"},
               {std::numeric_limits<int64_t>::max(), L"9223372036854775807"},
               {std::numeric_limits<int64_t>::min(), L"-9223372036854775808"}};
  for (const auto& c : cases) EXPECT_EQ(xmlnum::FormatInt(c.value), c.text) << c.value;
}
