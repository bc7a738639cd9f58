// The clock file moves only the program's own clock, and only forward.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "core/text/DateText.h"
#include "programs/mventora/application/ClockFile.h"
#include "tests/support/temp_device_root.h"

namespace {

class ClockFile : public mvtest::TempDeviceRoot {};

TEST_F(ClockFile, OnlyATimeAheadOfNowGivesAnOffset) {
  // The time is passed in, so the result doesn't depend on the real clock.
  const double now = ParseIsoDateTime(L"2026-12-14T06:00:00");
  const struct {
    const char* content;  // null: no file
    double hours;
  } cases[] = {{nullptr, 0},
               {"", 0},
               {"2026-12-14T08:30:00\nignored", 2.5},
               {"2026-12-14T05:00:00", 0},
               {"2026-12-14T06:00:00", 0},
               {"2027-12-14T06:00:00Z", 365 * 24}};
  for (const auto& c : cases) {
    // Removes the file of the case before, so that each case sees only its own.
    std::filesystem::remove(Host("ResidentFlash/initdatetime.txt"));
    if (c.content) MakeHostFile("ResidentFlash/initdatetime.txt", c.content);
    // The offset is in days: 08:30 against 06:00 is 2.5 / 24. Only the first line of the file
    // counts, and an equal or earlier time gives 0.
    EXPECT_NEAR(ClockFileOffset(kClockFile, now) * 24, c.hours, 1e-6) << (c.content ? c.content : "(none)");
  }
}

}  // namespace
