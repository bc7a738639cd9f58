// Random and damaged input into the readers: none may crash or read outside
// the text, and a second read of the same text gives the same flight.
#include <gtest/gtest.h>

#include <random>

#include "core/geo/UnitConverter.h"
#include "igc/FlightStats.h"
#include "tests/igc/support/fake_task_link.h"
#include "tests/igc/support/igc_text.h"

namespace {

// RandomText strings together damaged copies of these records, and the test feeds each text twice
// to one flight and then line by line to the statistics. The first read sets the numbers that the
// second must repeat. The fixed seed brings a failing round back on the next run.
const char* const kSample[] = {"AXQW5Q1", "HFDTE150623", "HFPLTPILOT:Eva", "I023638FXA3940ENL", "J010810WDI",
                               "C150623101530150623000102", "C0000000N00000000E", "CTP", "LQVMOZ=0,R1=500m",
                               "E101530PEV", "B1015304630500N01403250EA0152001587012", "K101530090",
                               "LMQV::TKOFFLAND:1,20230615101500,20230615143000", "LMQV::ENDINFO", "G0e84a84cab101a9f"};

// Lines of the format with random bytes changed, or random bytes alone.
std::string RandomText(std::mt19937& rng) {
  std::string text;
  const int lines = int(rng() % 40);
  for (int i = 0; i < lines; ++i) {
    std::string line = rng() % 4 ? kSample[rng() % std::size(kSample)] : std::string(rng() % 70, 'x');
    const int changes = int(rng() % 4);
    // The new byte can have any value, a line feed or zero included, so one change may split a
    // record in two.
    for (int k = 0; k < changes && !line.empty(); ++k) line[rng() % line.size()] = char(rng());
    if (!line.empty() && rng() % 5 == 0) line.resize(rng() % line.size());
    text += line + (rng() % 3 ? "\r\n" : "\n");
  }
  return text;
}

}  // namespace

TEST(IgcRandomInput, ReaderStaysInsideAndRepeatsItself) {
  std::mt19937 rng(20101028);
  CUnitConverter units;
  for (int round = 0; round < 2000; ++round) {
    const std::string text = RandomText(rng);
    mvtest::FakeTaskLink task;
    CFlightInfo info;
    CIgcFlight flight(&info, &task);
    flight.Unlock(ITF_LOCK_EXCLUSIVE);
    flight.ReadFromBuffer(text.data(), text.size());
    const int count = flight.GetFixCount();
    const int malformed = flight.GetMalformedCount();
    // A copy is needed because the second read writes to the same task, and its calls must replace
    // the first ones, not follow them.
    const std::vector<std::wstring> calls = task.calls;
    flight.ReadFromBuffer(text.data(), text.size());
    ASSERT_EQ(flight.GetFixCount(), count) << text;
    ASSERT_EQ(flight.GetMalformedCount(), malformed) << text;
    ASSERT_EQ(task.calls, calls) << text;
    EXPECT_EQ(task.lockDepth, 0);
    flight.GetBoundingBox(true);

    CFlightStats stats;
    std::wstring wide;
    for (char c : text) {
      if (c == '\n') {
        stats.ParseRecord(wide, units);
        wide.clear();
      } else {
        // Without the unsigned step a byte such as 0xF6 is negative where char is signed and would
        // widen to a huge character.
        wide += wchar_t(static_cast<unsigned char>(c));
      }
    }
  }
}
