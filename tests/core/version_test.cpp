/*
 * Checks that version texts are cut at the second dot and compared part by part, numerically where
 * the parts are numbers and without regard to letter case.
 */
#include "core/text/Version.h"

#include <gtest/gtest.h>

#include "platform/os/text/text.h"

namespace {

int Sign(int v) { return (v > 0) - (v < 0); }

TEST(Version, MajorMinorIsTheTextBeforeTheSecondDot) {
  EXPECT_EQ(GetVersionMajorMinor(L"9.45.001"), L"9.45");
  EXPECT_EQ(GetVersionMajorMinor(L"9.45"), L"9.45");
  EXPECT_EQ(GetVersionMajorMinor(L"9"), L"9");
  EXPECT_EQ(GetVersionMajorMinor(L""), L"");
}

TEST(Version, ComparesDottedPartsAsNumbers) {
  struct {
    const wchar_t* a;
    const wchar_t* b;
    // With 1 just major and minor count, so 9.45.001 equals 9.45.200. In both modes 9.5 is below
    // 9.45, because 5 < 45.
    int flags;
    int sign;
  } cases[] = {
      {L"9.45.001", L"9.45.200", 1, 0},  {L"9.45.001", L"9.45.200", 0, -1},
      {L"10.0", L"9.45", 0, 1},          {L"2.0", L"10.0", 0, -1},
      {L"9.5.001", L"9.45.001", 1, -1},  {L"9.45.100", L"9.45.001", 1, 0},
      {L"9.46.001", L"9.45.001", 1, 1},  {L"9.45.001", L"9.45.1", 0, 0},
      {L"1.2a", L"1.2B", 0, -1},         {L"1.2B", L"1.2b", 0, 0},
      {L"9.45", L"9.45.0", 0, -1},       {L"", L"", 0, 0},
      {L"", L"1", 0, -1},                {L"beta", L"1.0", 0, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(plat::WideToUtf8(c.a) + " vs " + plat::WideToUtf8(c.b));
    EXPECT_EQ(Sign(CompareVersion(c.a, c.b, c.flags)), c.sign);
    // Swapping the arguments must flip the sign, or sorting by this comparison would be
    // inconsistent.
    EXPECT_EQ(Sign(CompareVersion(c.b, c.a, c.flags)), -c.sign);
  }
}

}  // namespace
