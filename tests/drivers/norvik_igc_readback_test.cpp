// The IGC files the Norvik driver writes, read back by the program's IGC reader.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>

#include "tests/igc/support/igc_text.h"
#include "tests/support/test_paths.h"

namespace {

// Reads stored IGC files whole, in binary mode so that their line ends arrive unchanged, and
// parses them with the program's own reader. A table gives the fix count and pilot of each file;
// the checks on single fixes are the same for both.
std::string ReadFixture(const std::string& name) {
  std::ifstream in(mvtest::FixturesDir() + "/norvik/" + name, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(NorvikIgc, GoldenFilesReadBackThroughTheIgcReader) {
  struct Case {
    const char* file;
    int fixes;
    const wchar_t* pilot;
  } cases[] = {{"3B5L1011.IGC", 120, L"JOHN DOE"}, {"3B5L1012.IGC", 700, L"JANE ROE"}};
  for (const Case& c : cases) {
    mvtest::IgcText t;
    t.Read(ReadFixture(c.file));
    ASSERT_EQ(t.Count(), c.fixes) << c.file;
    EXPECT_EQ(t.flight.GetMalformedCount(), 0) << c.file;
    EXPECT_EQ(t.info.pilot, c.pilot) << c.file;
    const CIgcFix& first = t.Fix(0);
    EXPECT_TRUE(first.valid);
    // 48 degrees 1.234 minutes in radians, the reader's unit; 1e-9 is about 6 mm on the ground.
    EXPECT_NEAR(first.latitude, (48 + 1.234 / 60) * M_PI / 180, 1e-9) << c.file;
    EXPECT_NEAR(first.longitude, (11 + 29.223 / 60) * M_PI / 180, 1e-9) << c.file;
    EXPECT_EQ(first.fxa, 20);
    EXPECT_EQ(t.Fix(1).enl, 1);
    EXPECT_FALSE(t.Fix(5).valid) << "the recorder marked it without a position";
  }
}

}  // namespace
