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
#include "tests/input/support/nmea_player.h"
#include "tests/support/test_paths.h"

using mvtest::NmeaPlayer;

namespace {
constexpr double kDeg = 3.14159265358979323846 / 180.0;

std::vector<std::string> Fields(const std::string& line) {
  std::vector<std::string> fields;
  std::stringstream in(line.substr(0, line.find('*')));
  std::string field;
  while (std::getline(in, field, ',')) fields.push_back(field);
  return fields;
}

double Coordinate(const std::string& number, const std::string& hemisphere) {
  const double value = std::stod(number);
  const double degrees = std::floor(value / 100);
  const double radians = (degrees + (value - degrees * 100) / 60) * kDeg;
  return hemisphere == "S" || hemisphere == "W" ? -radians : radians;
}

// What the receiver said in one second: its RMC and GGA.
struct Expected {
  double time, latitude, longitude, speed, track, altitude;
  int satellites;
};

std::vector<Expected> ExpectedFixes(const std::vector<std::string>& lines) {
  std::vector<Expected> fixes;
  for (const std::string& line : lines) {
    const std::vector<std::string> f = Fields(line);
    if (f[0] == "$GPRMC") {
      const int h = std::stoi(f[1].substr(0, 2)), m = std::stoi(f[1].substr(2, 2)), s = std::stoi(f[1].substr(4, 2));
      const double date = MakeDate(2000 + std::stoi(f[9].substr(4, 2)), std::stoi(f[9].substr(2, 2)),
                                   std::stoi(f[9].substr(0, 2)));
      fixes.push_back({date + (h * 3600 + m * 60 + s) / 86400.0, Coordinate(f[3], f[4]), Coordinate(f[5], f[6]),
                       std::stod(f[7]) * 0.5147724242, std::stod(f[8]) * kDeg, 0, 0});
    } else if (f[0] == "$GPGGA") {
      fixes.back().altitude = std::stod(f[9]);
      fixes.back().satellites = std::stoi(f[7]);
    }
  }
  return fixes;
}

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
