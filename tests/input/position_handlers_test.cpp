/*
 * Checks how single position sentences become stamped values. A player feeds each line through
 * parsing and dispatch into a source, and the tests then read the slots: which sentence wins, how
 * units are converted, which fields are refused and how a time gets its date. Input settings, the
 * GPS clock and the satellite list live outside the player, so a fresh player clears the slots but
 * not these; the fixture resets the settings and the clock.
 */
#include "input/nmea/PositionHandlers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "core/text/DayNumber.h"
#include "input/InputSettings.h"
#include "input/clock/GpsClock.h"
#include "input/nmea/NmeaSentenceTable.h"
#include "input/nmea/SatelliteList.h"
#include "input/source/NmeaLine.h"
#include "platform/os/thread/sync.h"
#include "tests/input/support/nmea_player.h"

using mvtest::NmeaPlayer;
using mvtest::WithChecksum;

namespace {
constexpr double kPositionHandlersTestDeg = 3.14159265358979323846 / 180.0;
// Times are day numbers whose fraction is the time of day, so one second is 1/86400.
const double kOct28 = MakeDate(2010, 10, 28);

// The GGA and the RMC differ by one second and by 0.1 minute in both coordinates, so a value shows
// which of them wrote it.
const std::string kPositionHandlersTestGga = WithChecksum("$GPGGA,011458.00,3600.027,S,14620.712,E,1,08,1.2,137.0,M,-2.5,M,,");
const std::string kPositionHandlersTestRmc = WithChecksum("$GPRMC,011459.00,A,3600.127,S,14620.812,E,10.0,38.0,281010,,");

// The time of day as a fraction of a day: 1:14:59 is 4499 / 86400.
double Seconds(int h, int m, int s) { return (h * 3600 + m * 60 + s) / 86400.0; }

class PositionHandlers : public ::testing::Test {
 protected:
  // The sentences here are from 2010: keep their dates.
  void SetUp() override {
    SInputSettings settings;
    settings.checkGpsDateRollover = false;
    SetInputSettings(settings);
  }
  // Some tests set the program clock by SyncClockToFix; left so, it would date the undated
  // sentences of later tests.
  void TearDown() override {
    SetInputSettings(SInputSettings{});
    ClearGpsClock();
  }
  CStampedValues& Values() { return player.Source().GetValues(); }
  NmeaPlayer player{nmea::kUnknown};
};
}  // namespace

TEST_F(PositionHandlers, RmcOverridesGgaTimeAndPositionWhicheverComesFirst) {
  // The GGA alone does write the position; only the later RMC replaces it.
  player.Feed(kPositionHandlersTestGga);
  EXPECT_NEAR(Values().Get(slot::kLatitude), -(36 + 0.027 / 60) * kPositionHandlersTestDeg, 1e-12);
  player.Feed(kPositionHandlersTestRmc);
  EXPECT_NEAR(Values().Get(slot::kLatitude), -(36 + 0.127 / 60) * kPositionHandlersTestDeg, 1e-12);
  EXPECT_NEAR(Values().Get(slot::kLongitude), (146 + 20.812 / 60) * kPositionHandlersTestDeg, 1e-12);
  EXPECT_NEAR(Values().Get(slot::kTime), kOct28 + Seconds(1, 14, 59), 1e-9);

  // RMC first: the GGA leaves time and position alone, and still brings the rest.
  NmeaPlayer other{nmea::kUnknown};
  // A new player has no stamps from the first half, so the order of the two sentences is all that
  // differs.
  other.Feed(kPositionHandlersTestRmc);
  other.Feed(kPositionHandlersTestGga);
  const CStampedValues& v = other.Source().GetValues();
  EXPECT_NEAR(v.Get(slot::kLatitude), -(36 + 0.127 / 60) * kPositionHandlersTestDeg, 1e-12);
  EXPECT_NEAR(v.Get(slot::kTime), kOct28 + Seconds(1, 14, 59), 1e-9);
  EXPECT_EQ(v.GetChar(slot::kGgaQuality), L'1');
  EXPECT_DOUBLE_EQ(v.Get(slot::kGpsAltitude), 137.0);
  EXPECT_DOUBLE_EQ(v.Get(slot::kGeoidSeparation), -2.5);
  EXPECT_EQ(v.GetInt(slot::kSatellites), 8);
  EXPECT_DOUBLE_EQ(v.Get(slot::kHdop), 1.2);
  // 10 knots at 0.5147724242 m/s each.
  EXPECT_NEAR(v.Get(slot::kGroundSpeed), 5.147724242, 1e-9);
  EXPECT_NEAR(v.Get(slot::kTrack), 38 * kPositionHandlersTestDeg, 1e-12);
}

TEST_F(PositionHandlers, UnitsAndMissingFields) {
  // Each row feeds one sentence and looks at one slot. Feet become metres (1000 ft is 304.8 m),
  // knots and km/h become m/s, degrees become radians. Limits are tried on both sides: an altitude
  // of 20000 m is taken and 20001 refused, and the pole and the date line themselves still count.
  // An absurd altitude also costs the sentence its position and time. The usual VTG ignores its
  // km/h field, while the old form, with K where N would stand, uses it: 36 km/h gives 10 m/s.
  const struct {
    const char* what;
    std::string line;
    int slot;
    double expected;  // unset when the field must not be written
  } cases[] = {
      {"altitude in feet", WithChecksum("$GPGGA,011458,3600.0,S,14620.0,E,1,08,1.0,1000,F,10,F,,"), slot::kGpsAltitude, 304.8},
      {"geoid in feet", WithChecksum("$GPGGA,011458,3600.0,S,14620.0,E,1,08,1.0,1000,F,10,F,,"), slot::kGeoidSeparation, 3.048},
      {"no altitude", WithChecksum("$GPGGA,011458,3600.0,S,14620.0,E,1,08,1.0,,M,,M,,"), slot::kGpsAltitude, fix::kUnset},
      {"no satellites", WithChecksum("$GPGGA,011458,3600.0,S,14620.0,E,1,,1.0,,M,,M,,"), slot::kHdop, 1.0},
      {"no latitude", WithChecksum("$GPRMC,011458,A,,S,14620.0,E,1.0,38.0,281010,,"), slot::kLatitude, fix::kUnset},
      {"north and west", WithChecksum("$GPRMC,011458,A,4754.8316,N,01110.6332,W,1,1,281010,,"), slot::kLongitude,
       -(11 + 10.6332 / 60) * kPositionHandlersTestDeg},
      {"garbled latitude", WithChecksum("$GPRMC,011458,A,47x4.8,N,01110.6,W,1,1,281010,,"), slot::kLatitude, fix::kUnset},
      {"no speed", WithChecksum("$GPRMC,011458,A,4754.8,N,01110.6,W,,1,281010,,"), slot::kGroundSpeed, fix::kUnset},
      {"VTG in km/h", WithChecksum("$GPVTG,54.7,T,34.4,M,,N,36.0,K"), slot::kGroundSpeed, fix::kUnset},
      {"VTG knots", WithChecksum("$GPVTG,54.7,T,34.4,M,5.5,N,10.2,K,A"), slot::kGroundSpeed, 5.5 * 0.5147724242},
      {"VTG old form in km/h", WithChecksum("$GPVTG,54.7,T,,,36.0,K,,,A"), slot::kGroundSpeed, 36.0 * 0.2777777777},
      {"VTG track", WithChecksum("$GPVTG,54.7,T,34.4,M,5.5,N,10.2,K,A"), slot::kTrack, 54.7 * kPositionHandlersTestDeg},
      {"VTG magnetic track only", WithChecksum("$GPVTG,,,34.4,M,5.5,N,10.2,K,A"), slot::kTrack, fix::kUnset},
      // Well-formed, beyond the Earth: refused.
      {"latitude beyond the pole", WithChecksum("$GPRMC,011458,A,9999.99999,N,01110.6,W,1,1,281010,,"), slot::kLatitude,
       fix::kUnset},
      {"longitude beyond the date line", WithChecksum("$GPRMC,011458,A,4754.8,N,99999.9999,E,1,1,281010,,"),
       slot::kLongitude, fix::kUnset},
      {"latitude at the pole", WithChecksum("$GPRMC,011458,A,9000.000,S,18000.000,W,1,1,281010,,"), slot::kLatitude,
       -90 * kPositionHandlersTestDeg},
      {"longitude at the date line", WithChecksum("$GPRMC,011458,A,9000.000,S,18000.000,W,1,1,281010,,"),
       slot::kLongitude, -180 * kPositionHandlersTestDeg},
      {"altitude deep below the sea", WithChecksum("$GPGGA,011458,3600.0,S,14620.0,E,1,08,1.0,-99999999,M,0,M,,"),
       slot::kGpsAltitude, fix::kUnset},
      {"position of a sentence with an absurd altitude",
       WithChecksum("$GPGGA,011458,3600.0,S,14620.0,E,1,08,1.0,-99999999,M,0,M,,"), slot::kLatitude, fix::kUnset},
      {"time of a sentence with an absurd altitude",
       WithChecksum("$GPGGA,011458,3600.0,S,14620.0,E,1,08,1.0,-99999999,M,0,M,,"), slot::kTime, fix::kUnset},
      {"altitude in space", WithChecksum("$GPGGA,011458,3600.0,S,14620.0,E,1,08,1.0,20001,M,0,M,,"), slot::kGpsAltitude,
       fix::kUnset},
      {"altitude at the ceiling", WithChecksum("$GPGGA,011458,3600.0,S,14620.0,E,1,08,1.0,20000,M,0,M,,"),
       slot::kGpsAltitude, 20000},
      {"altitude below the Dead Sea", WithChecksum("$GPGGA,011458,3600.0,S,14620.0,E,1,08,1.0,-1000,M,0,M,,"),
       slot::kGpsAltitude, -1000},
      {"geoid of a 50-digit number", WithChecksum("$GPGGA,011458,3600.0,S,14620.0,E,1,08,1.0,100,M,"
                                                  "12345678901234567890123456789012345678901234567890,M,,"),
       slot::kGeoidSeparation, fix::kUnset},
  };
  for (const auto& c : cases) {
    // A new player for each row, or a value from the row before could hide a refused field.
    NmeaPlayer fresh{nmea::kUnknown};
    // The sentence itself is accepted in every row: its checksum holds, and refusing a value does
    // not count as a damaged line.
    EXPECT_NE(fresh.Feed(c.line), nmea::kLineDropped) << c.what;
    const double value = fresh.Source().GetValues().Get(c.slot);
    // The unset value is a marker, not a measurement, so it is compared exactly.
    if (c.expected == fix::kUnset) {
      EXPECT_EQ(value, fix::kUnset) << c.what;
    } else {
      EXPECT_NEAR(value, c.expected, 1e-9) << c.what;
    }
  }
}

TEST_F(PositionHandlers, VtgNeverOverridesAFreshRmc) {
  const std::string vtg = WithChecksum("$GPVTG,54.7,T,34.4,M,5.5,N,10.2,K,A");
  player.Feed(kPositionHandlersTestRmc);
  player.Feed(vtg);
  EXPECT_NEAR(Values().Get(slot::kTrack), 38 * kPositionHandlersTestDeg, 1e-12);
  EXPECT_NEAR(Values().Get(slot::kGroundSpeed), 10 * 0.5147724242, 1e-9);
  // The RMC fed here carries no mode letter, so this one can only come from the VTG.
  EXPECT_EQ(Values().GetChar(slot::kRmcMode), L'A') << "the mode letter is still taken";
  // After 1001 ms the RMC values are too old to hold the VTG back.
  player.AdvanceTick(1001);
  player.Feed(vtg);
  EXPECT_NEAR(Values().Get(slot::kTrack), 54.7 * kPositionHandlersTestDeg, 1e-12);
}

TEST_F(PositionHandlers, GllWithoutStatusCountsAsValid) {
  player.Feed(WithChecksum("$GPGLL,4916.45,N,12311.12,W,225444"));
  // A GLL that ends after its time has no status field; it is taken as 'A'. The next one brings
  // its own 'V', which replaces it.
  EXPECT_EQ(Values().GetChar(slot::kGllStatus), L'A');
  player.Feed(WithChecksum("$GPGLL,4916.45,N,12311.12,W,225444,V"));
  EXPECT_EQ(Values().GetChar(slot::kGllStatus), L'V');
  // 4916.45 is 49 degrees and 16.45 minutes, and it stands although the status is 'V'.
  EXPECT_NEAR(Values().Get(slot::kLatitude), (49 + 16.45 / 60) * kPositionHandlersTestDeg, 1e-12);
}

TEST_F(PositionHandlers, SecondPortReceiverSentencesWriteNothingAndEndNoCycle) {
  std::string fromSecondPort = kPositionHandlersTestRmc;
  fromSecondPort[0] = '#';
  // Feed gives 0 instead of the sentence's type, so a caller waiting for an RMC does not see the
  // end of a cycle.
  EXPECT_EQ(player.Feed(fromSecondPort), 0);
  EXPECT_EQ(Values().Get(slot::kTime), fix::kUnset);
  // A blank is what the slot holds while no sentence has written it.
  EXPECT_EQ(Values().GetChar(slot::kRmcStatus), L' ');
  fromSecondPort[0] = '@';
  EXPECT_EQ(player.Feed(fromSecondPort), 0);
  EXPECT_EQ(player.Dropped(), 0) << "the checksum holds with '$' put back";
  // Only '#' and '@' stand in for '$' here; with '*' in its place the line is dropped.
  EXPECT_EQ(player.Feed("*" + kPositionHandlersTestRmc.substr(1)), nmea::kLineDropped);
}

TEST_F(PositionHandlers, GsaFillsTheSatelliteList) {
  player.Feed(WithChecksum("$GPGSA,A,3,3,5,6,12,18,21,29,,,,,,1.6,1.0,1.2"));
  EXPECT_EQ(Values().GetChar(slot::kGsaMode), L'3');
  int32_t numbers[CSatelliteList::kCount];
  GetSatelliteList().Get(numbers);
  // Seven satellites are in use; the five empty fields come out as -16384, not as satellite 0.
  const int32_t expected[] = {3, 5, 6, 12, 18, 21, 29, -16384, -16384, -16384, -16384, -16384};
  for (int i = 0; i < CSatelliteList::kCount; ++i) EXPECT_EQ(numbers[i], expected[i]) << i;
}

TEST_F(PositionHandlers, DatesOfReceiversThatLost1024Weeks) {
  // 1024 weeks are 7168 days, so 1999-08-22 becomes 2019-04-07 and 2004-12-31 becomes 2024-08-16.
  // A date is moved only if the result is not after the machine's clock, so the second row needs a
  // clock past that day.
  const struct {
    const char* what;
    const char* date;
    bool check;
    double expected;
  } cases[] = {
      {"1999-08-22 moved on", "220899", true, MakeDate(1999, 8, 22) + 7168},
      {"2004-12-31 moved on", "311204", true, MakeDate(2004, 12, 31) + 7168},
      // An old log replayed today: 1024 weeks on would lie after the machine's clock (until 2038).
      {"2010-06-12 left", "120610", true, MakeDate(2010, 6, 12)},
      {"2018-12-31 left", "311218", true, MakeDate(2018, 12, 31)},
      {"2019-01-01 left", "010119", true, MakeDate(2019, 1, 1)},
      {"2026-03-01 left", "010326", true, MakeDate(2026, 3, 1)},
      {"check off", "220899", false, MakeDate(1999, 8, 22)},
  };
  for (const auto& c : cases) {
    SInputSettings settings;
    settings.checkGpsDateRollover = c.check;
    SetInputSettings(settings);
    NmeaPlayer fresh{nmea::kUnknown};
    // The time is midnight, so the expected value is the bare day number.
    fresh.Feed(WithChecksum(std::string("$GPRMC,000000,A,4754.8,N,01110.6,E,1,1,") + c.date + ",,"));
    EXPECT_DOUBLE_EQ(fresh.Source().GetValues().Get(slot::kTime), c.expected) << c.what;
  }
}

TEST_F(PositionHandlers, RmcWithoutDateStillGivesTheCycleATime) {
  // The clock is set to 06:00, far from the 01:14:58 of the sentence, so the result tells which of
  // the two was used. Without a date the clock's time is taken whole, not just its day.
  SyncClockToFix(kOct28 + 0.25, plat::GetTickCount());
  player.Feed(WithChecksum("$GPRMC,011458,A,4754.8,N,01110.6,E,1,1,,,"));
  EXPECT_NEAR(Values().Get(slot::kTime), kOct28 + 0.25, 1.0 / 86400) << "the program clock";
}

TEST_F(PositionHandlers, UndatedTimesAcrossMidnightUtc) {
  // A GGA has no date, so the day comes from the program clock, and the day that brings the time
  // closest to the clock is chosen. At 23:59:59 a time of 000000 belongs to the next day, one
  // second ahead; at 00:00:01 a time of 235959 belongs to the day before, two seconds back. A time
  // that cannot be read gives way to the clock.
  const struct {
    const char* what;
    double clock;  // the program clock when the sentence arrives
    const char* time;
    double expected;
  } cases[] = {
      {"same day", kOct28 + Seconds(12, 0, 0), "120001", kOct28 + Seconds(12, 0, 1)},
      {"clock just before midnight", kOct28 + Seconds(23, 59, 59), "000000", kOct28 + 1},
      {"clock just after midnight", kOct28 + 1 + Seconds(0, 0, 1), "235959", kOct28 + Seconds(23, 59, 59)},
      {"unreadable time", kOct28 + Seconds(8, 0, 0), "08", kOct28 + Seconds(8, 0, 0)},
  };
  for (const auto& c : cases) {
    SyncClockToFix(c.clock, plat::GetTickCount());
    NmeaPlayer fresh{nmea::kUnknown};
    fresh.Feed(WithChecksum(std::string("$GPGGA,") + c.time + ",3600.0,S,14620.0,E,1,08,1.0,137,M,0,M,,"));
    // Two seconds leave room for the clock running on during the test; a wrong day would be off by
    // 86400.
    EXPECT_NEAR(fresh.Source().GetValues().Get(slot::kTime), c.expected, 2.0 / 86400) << c.what;
  }
}

TEST_F(PositionHandlers, DatedTimesRollOverAtMidnightUtc) {
  SInputSettings settings;
  settings.checkGpsDateRollover = false;
  SetInputSettings(settings);
  // With the RMC as the cycle's end, each of the three sentences makes a fix of its own.
  NmeaPlayer cycles{nmea::kRmc};
  cycles.Feed(WithChecksum("$GPRMC,235958,A,4754.8,N,01110.6,E,1,1,311210,,"));
  cycles.Feed(WithChecksum("$GPRMC,235959.5,A,4754.8,N,01110.6,E,1,1,311210,,"));
  cycles.Feed(WithChecksum("$GPRMC,000000.5,A,4754.8,N,01110.6,E,1,1,010111,,"));
  // Must stop the test on failure, as the lines below index up to the third fix.
  ASSERT_EQ(cycles.Fixes().size(), 3u);
  const double newYear = MakeDate(2011, 1, 1);
  // 23:59:59.5 lies half a second before the new year and 00:00:00.5 half a second after it. The
  // RMC brings its own date, so the step between them is one second, not a day.
  EXPECT_NEAR(cycles.Fixes()[1].time, newYear - 0.5 / 86400, 1e-9);
  EXPECT_NEAR(cycles.Fixes()[2].time, newYear + 0.5 / 86400, 1e-9);
  EXPECT_NEAR((cycles.Fixes()[2].time - cycles.Fixes()[1].time) * 86400, 1.0, 1e-6);
}
