// The receiver log of a whole real flight through sentences and fix assembly:
// every fix must carry what the receiver sent in its cycle.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "core/text/DayNumber.h"
#include "input/InputSettings.h"
#include "input/nmea/NmeaSentenceTable.h"
#include "tests/input/support/nmea_expected.h"
#include "tests/input/support/nmea_player.h"
#include "tests/support/test_paths.h"

using mvtest::NmeaPlayer;

namespace {
using mvtest::Expected;
using mvtest::ExpectedFixes;

class RealFlightLog : public ::testing::Test {
 protected:
  void SetUp() override {
    lines = mvtest::ReadNmeaLines(mvtest::TestDataDir() + "/nmea/flight-0asljd01.nmea");
    ASSERT_EQ(lines.size(), 12060u);
    expected = ExpectedFixes(lines);
    // The flight is from 2010: keep its dates as they are.
    SInputSettings settings;
    settings.checkGpsDateRollover = false;
    SetInputSettings(settings);
  }
  void TearDown() override { SetInputSettings(SInputSettings{}); }
  std::vector<std::string> lines;
  std::vector<Expected> expected;
};
}  // namespace

TEST_F(RealFlightLog, EveryCycleEndingWithThePressureSentenceMatchesTheReceiver) {
  NmeaPlayer player(nmea::kPgrmz, 1000000, 4000);
  player.FeedAll(lines);
  EXPECT_EQ(player.Dropped(), 0);
  ASSERT_EQ(player.Fixes().size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    const CGpsFix& fix = player.Fixes()[i];
    const Expected& e = expected[i];
    SCOPED_TRACE("fix " + std::to_string(i));
    ASSERT_EQ(fix.quality, fix::kOk);
    ASSERT_NEAR(fix.time, e.time, 0.001 / 86400);
    ASSERT_NEAR(fix.latitude, e.latitude, 1e-12);
    ASSERT_NEAR(fix.longitude, e.longitude, 1e-12);
    ASSERT_DOUBLE_EQ(fix.gpsAltitude, e.altitude);
    ASSERT_NEAR(fix.groundSpeed, e.speed, 1e-9);
    ASSERT_NEAR(fix.track, e.track, 1e-12);
    ASSERT_EQ(fix.satellites, e.satellites);
    ASSERT_DOUBLE_EQ(fix.hdop, 1.0);
    ASSERT_DOUBLE_EQ(fix.geoidSeparation, 0.0);
  }
}

TEST_F(RealFlightLog, WithTheDefaultCycleEndEachFixIsTakenAtItsRmc) {
  // RMC ends the cycle: the GGA of a second arrives in the next cycle, where
  // it brings the altitude and the quality but not the time or position.
  NmeaPlayer player(nmea::kRmc, 1000000, 4000);
  player.FeedAll(lines);
  ASSERT_EQ(player.Fixes().size(), expected.size());
  EXPECT_EQ(player.Fixes()[0].gpsAltitude, fix::kUnset);
  for (size_t i = 1; i < expected.size(); ++i) {
    const CGpsFix& fix = player.Fixes()[i];
    SCOPED_TRACE("fix " + std::to_string(i));
    ASSERT_NEAR(fix.time, expected[i].time, 0.001 / 86400);
    ASSERT_NEAR(fix.latitude, expected[i].latitude, 1e-12);
    ASSERT_DOUBLE_EQ(fix.gpsAltitude, expected[i - 1].altitude);
  }
}

TEST_F(RealFlightLog, CorruptedLinesAreDroppedAndTheRestStillMakesFixes) {
  // Every 7th line damaged in one of the ways a serial line damages text.
  std::vector<std::string> damaged = lines;
  size_t count = 0;
  for (size_t i = 3; i < damaged.size(); i += 7, ++count) {
    std::string& line = damaged[i];
    switch (count % 4) {
      case 0: line[10] ^= 0x01; break;                           // one flipped bit
      case 1: line = line.substr(0, line.size() / 2); break;       // cut off
      case 2: line.insert(5, 300, '5'); break;                   // run together, over-long
      case 3: line.erase(line.find(','), 1); break;              // lost a byte
    }
  }
  NmeaPlayer player(nmea::kPgrmz, 1000000, 4000);
  player.FeedAll(damaged);
  EXPECT_EQ(static_cast<size_t>(player.Dropped()), count);
  size_t good = 0;
  for (const CGpsFix& fix : player.Fixes()) good += fix.quality >= fix::kOk;
  EXPECT_GT(good, expected.size() * 8 / 10);
}
