/*
 * Drives the assembly of one fix from time-stamped values: a test writes slots at a chosen tick,
 * has the source make a fix at kNow, and compares its quality, position and measurements. Each
 * write is stamped with the current tick set beforehand, so the tick has to be moved first and put
 * back to now afterwards. A fake flight supplies the last known position and records the wind
 * handed over as a side effect. That service and the input settings are global, so the fixture
 * resets both after each test. The last tests use the stamped values alone, for averaging and the
 * counter's wrap.
 */
#include <gtest/gtest.h>

#include <vector>

#include "core/geo/UnitConverter.h"
#include "input/InputSettings.h"
#include "input/fix/FixServices.h"
#include "input/fix/StampedValues.h"
#include "input/source/InputSource.h"

namespace {
// Far larger than the oldest age used here (20001 ms), so kNow minus an age never passes below
// zero. The wrap has a test of its own.
constexpr uint32_t kNow = 5000000;

// Stands in for the flight side. Without a trace the point is left untouched and false is
// returned, so the caller has to look further; each wind is recorded in order of arrival.
struct FakeFlight : CFixServices {
  bool hasTrace = false;
  STracePoint last{0.7, 0.2, 812.0};
  struct Wind {
    double direction, speed, altitude, time;
    int32_t weight;
  };
  std::vector<Wind> winds;
  bool GetLastTracePoint(STracePoint& point) override {
    if (hasTrace) point = last;
    return hasTrace;
  }
  void StoreExternalWind(double direction, double speed, double altitude, double time, int32_t weight) override {
    winds.push_back({direction, speed, altitude, time, weight});
  }
};

class FixAssembly : public ::testing::Test {
 protected:
  void SetUp() override {
    SetFixServices(&flight);
    v().SetCurrentTick(kNow);
  }
  void TearDown() override {
    SetFixServices(nullptr);
    SetInputSettings(SInputSettings{});
  }
  CStampedValues& v() { return source.GetValues(); }
  // A good receiver cycle: RMC status 'A', time and position.
  void GoodCycle() {
    // Only the RMC status is set, which alone gives quality 4. Tests that expect another quality
    // add or replace statuses after this call.
    v().SetChar(slot::kRmcStatus, L'A');
    // Time counts in days: the .05 is 4320 s, or 01:12. The position is in radians, about 36.0
    // degrees south and 146.3 degrees east.
    v().Set(slot::kTime, 40479.05);
    v().Set(slot::kLatitude, -0.628);
    v().Set(slot::kLongitude, 2.554);
  }
  // Values written at `ago` ms before now.
  void WriteAgo(uint32_t ago, void (*write)(CStampedValues&)) {
    // The tick must return to kNow, or later writes in the same test would be stamped old too. The
    // plain function pointer accepts only lambdas without captures.
    v().SetCurrentTick(kNow - ago);
    write(v());
    v().SetCurrentTick(kNow);
  }
  CGpsFix Make() {
    CGpsFix fix;
    // MakeFix is expected to succeed even for a bad or empty cycle; the quality in the fix tells
    // the difference, not the return value.
    EXPECT_TRUE(source.MakeFix(fix, kNow));
    return fix;
  }
  FakeFlight flight;
  CInputSource source;
};
}  // namespace

TEST_F(FixAssembly, QualityFromTheStatusOfEachSentence) {
  // A blank means that the sentence did not arrive. GSA and GGA refine the status: A with GSA 3
  // gives 6, and GGA 2 lifts that to 8. GSA alone counts only while fresh (1500 ms yes, 2500 ms
  // no), yet beside an RMC A it still counts after 9000 ms.
  const struct {
    const char* what;
    wchar_t rmc, gll, gga, gsa;
    uint32_t gsaAge;
    int quality;
  } cases[] = {
      {"nothing received", ' ', ' ', ' ', ' ', 0, 0},
      {"RMC A alone", 'A', ' ', ' ', ' ', 0, 4},
      {"RMC V", 'V', ' ', ' ', ' ', 0, 3},
      {"RMC A, GSA 3", 'A', ' ', ' ', '3', 0, 6},
      {"RMC A, GSA 3, GGA 2", 'A', ' ', '2', '3', 0, 8},
      {"RMC A, GSA 2, GGA 2", 'A', ' ', '2', '2', 0, 7},
      {"RMC A, GGA 0", 'A', ' ', '0', ' ', 0, 3},
      {"RMC V, GGA 1, GSA 2", 'V', ' ', '1', '2', 0, 5},
      {"GGA 3 is PPS", 'V', ' ', '3', '1', 0, 9},
      {"GLL A overrides RMC V", 'V', 'A', ' ', ' ', 0, 4},
      {"GLL V overrides RMC A", 'A', 'V', ' ', ' ', 0, 3},
      {"GSA 3 alone, fresh", ' ', ' ', ' ', '3', 1500, 6},
      {"GSA 3 alone, 2.5 s old", ' ', ' ', ' ', '3', 2500, 0},
      {"GSA 1 alone, fresh", ' ', ' ', ' ', '1', 100, 3},
      {"GGA 1 alone", ' ', ' ', '1', ' ', 0, 4},
      {"RMC A, GSA 3 nine seconds old", 'A', ' ', ' ', '3', 9000, 6},
  };
  for (const auto& c : cases) {
    CStampedValues values;
    // Only the GSA mode gets the older stamp, so it is written first and the tick then moves
    // forward to now for the other three.
    values.SetCurrentTick(kNow - c.gsaAge);
    values.SetChar(slot::kGsaMode, c.gsa);
    values.SetCurrentTick(kNow);
    values.SetChar(slot::kRmcStatus, c.rmc);
    values.SetChar(slot::kGllStatus, c.gll);
    values.SetChar(slot::kGgaQuality, c.gga);
    EXPECT_EQ(values.GetFixQuality(), c.quality) << c.what;
  }
}

TEST_F(FixAssembly, ACycleWithoutTimeOrPositionIsBad) {
  // The first row is the control. A time below 1 and a latitude of exactly 0 are treated like
  // missing values, and the mode E spoils an otherwise complete cycle; each lowers the quality
  // from 4 to 2.
  const struct {
    const char* what;
    double time, latitude, longitude;
    wchar_t rmcMode;
    int quality;
  } cases[] = {
      {"good", 40479.05, -0.628, 2.554, 'A', 4},
      {"no time", fix::kUnset, -0.628, 2.554, 'A', 2},
      {"time below one day", 0.5, -0.628, 2.554, 'A', 2},
      {"latitude exactly 0", 40479.05, 0.0, 2.554, 'A', 2},
      {"no longitude", 40479.05, -0.628, fix::kUnset, 'A', 2},
      {"estimated (dead reckoning)", 40479.05, -0.628, 2.554, 'E', 2},
  };
  for (const auto& c : cases) {
    // All cases share one source, so every slot that a row varies is written again here. Otherwise
    // the E of one case would leak into the next.
    GoodCycle();
    v().SetChar(slot::kGsaMode, L' ');
    v().Set(slot::kTime, c.time);
    v().Set(slot::kLatitude, c.latitude);
    v().Set(slot::kLongitude, c.longitude);
    v().SetChar(slot::kRmcMode, c.rmcMode);
    EXPECT_EQ(Make().quality, c.quality) << c.what;
  }
}

TEST_F(FixAssembly, WithoutAUsableFixThePositionIsTheLastKnownOne) {
  GoodCycle();
  v().SetChar(slot::kRmcStatus, L'V');
  // This altitude arrived and is fresh, but it is ignored together with the coordinates: the
  // expected 812 comes from the trace point.
  v().Set(slot::kGpsAltitude, 1500.0);
  flight.hasTrace = true;
  CGpsFix fix = Make();
  EXPECT_EQ(fix.quality, 3);
  EXPECT_DOUBLE_EQ(fix.latitude, 0.7) << "the receiver's coordinates are not taken";
  EXPECT_DOUBLE_EQ(fix.longitude, 0.2);
  EXPECT_DOUBLE_EQ(fix.gpsAltitude, 812.0);

  // No trace yet: the simulator's start position of the settings.
  flight.hasTrace = false;
  SInputSettings settings;
  settings.simLatitude = 0.8;
  settings.simLongitude = 0.1;
  settings.simAltitude = 500.0;
  SetInputSettings(settings);
  fix = Make();
  EXPECT_EQ(fix.quality, 3);
  EXPECT_DOUBLE_EQ(fix.latitude, 0.8);
  EXPECT_DOUBLE_EQ(fix.gpsAltitude, 500.0);

  // Nothing known at all: no position, so the fix is bad.
  SetInputSettings(SInputSettings{});
  // Default settings hold no start position either, so the quality falls from 3 (last known
  // position) to 2.
  EXPECT_EQ(Make().quality, 2);
}

TEST_F(FixAssembly, EachValueExpiresAfterItsOwnLimit) {
  // Each row pairs a slot with its limit and the fix member it ends up in, so one loop can check
  // them all through a pointer to member.
  const struct {
    const char* what;
    int slot;
    uint32_t limit;
    double CGpsFix::*field;
  } cases[] = {
      {"GPS altitude", slot::kGpsAltitude, 5000, &CGpsFix::gpsAltitude},
      {"ground speed", slot::kGroundSpeed, 5000, &CGpsFix::groundSpeed},
      {"track", slot::kTrack, 2000, &CGpsFix::track},
      {"HDOP", slot::kHdop, 10000, &CGpsFix::hdop},
      {"pressure altitude", slot::kPressureAltitude, 5000, &CGpsFix::pressureAltitude},
      {"airspeed", slot::kAirspeed, 5000, &CGpsFix::airspeed},
      {"heading", slot::kHeading, 2000, &CGpsFix::heading},
      {"wind direction", slot::kWindDirection, 20000, &CGpsFix::windDirection},
      {"wind speed", slot::kWindSpeed, 20000, &CGpsFix::windSpeed},
      {"vario", slot::kVario, 2000, &CGpsFix::vario},
  };
  for (const auto& c : cases) {
    // The limit is inclusive: a track of 2000 ms is kept, one of 2001 ms becomes unset.
    for (uint32_t age : {c.limit, c.limit + 1}) {
      // A new source for each age keeps a value from an earlier pass out of this one. Status, time
      // and position are written at now, so the slot under test is the only old one.
      CInputSource fresh;
      CStampedValues& values = fresh.GetValues();
      values.SetCurrentTick(kNow - age);
      values.Set(c.slot, 1.25);
      values.SetCurrentTick(kNow);
      values.SetChar(slot::kRmcStatus, L'A');
      values.Set(slot::kTime, 40479.05);
      values.Set(slot::kLatitude, -0.628);
      values.Set(slot::kLongitude, 2.554);
      CGpsFix fix;
      fresh.MakeFix(fix, kNow);
      EXPECT_EQ(fix.*c.field, age <= c.limit ? 1.25 : fix::kUnset) << c.what << " at " << age << " ms";
    }
  }
  // The satellites and geoid separation, kept as integer and with a default of 0.
  WriteAgo(10001, [](CStampedValues& values) { values.SetInt(slot::kSatellites, 8); });
  WriteAgo(5001, [](CStampedValues& values) { values.Set(slot::kGeoidSeparation, 30.0); });
  CGpsFix fix = Make();
  EXPECT_EQ(fix.satellites, fix::kUnsetInt);
  EXPECT_EQ(fix.geoidSeparation, 0.0);
}

TEST_F(FixAssembly, IndicatedAirspeedBecomesTrueAirspeedWithItsSourceQuality) {
  const struct {
    const char* what;
    int32_t sourceQuality;
    bool lowQualityFlag;
  } cases[] = {{"vario sentence (10)", 10, true}, {"own instrument (50)", 50, false}, {"unknown", fix::kUnsetInt, false}};
  for (const auto& c : cases) {
    CInputSource fresh;
    CStampedValues& values = fresh.GetValues();
    values.SetCurrentTick(kNow);
    values.Set(slot::kPressureAltitude, 2000.0);
    values.Set(slot::kIndicatedAirspeed, 30.0);
    values.SetInt(slot::kIasSourceQuality, c.sourceQuality);
    CGpsFix fix;
    fresh.MakeFix(fix, kNow);
    // The first check ties the result to the shared conversion at 2000 m; the second makes sure
    // that the conversion really raised 30 and did not just pass it through.
    EXPECT_DOUBLE_EQ(fix.airspeed, IasToTas(30.0, 2000.0)) << c.what;
    EXPECT_GT(fix.airspeed, 30.0) << c.what;
    EXPECT_EQ((fix.flags & fix::kLowQualityIas) != 0, c.lowQualityFlag) << c.what;
  }
  // A true airspeed that arrived wins over the indicated one.
  v().Set(slot::kPressureAltitude, 2000.0);
  v().Set(slot::kIndicatedAirspeed, 30.0);
  v().Set(slot::kAirspeed, 33.0);
  EXPECT_DOUBLE_EQ(Make().airspeed, 33.0);
}

TEST_F(FixAssembly, InstrumentWindGoesToTheWindProfileWhenGoodEnough) {
  SInputSettings settings;
  // Both corrections are added to the pressure altitude before the wind is stored: 1000 + 12 + 3 =
  // 1015.
  settings.qnhCorrection = 12.0;
  settings.altitudeOffset = 3.0;
  SetInputSettings(settings);
  GoodCycle();
  v().Set(slot::kWindDirection, 1.5);
  v().Set(slot::kWindSpeed, 6.0);
  v().Set(slot::kPressureAltitude, 1000.0);
  // 69 is just under the threshold and 70 just reaches it. Make is called for its side effect
  // here, and its fix is thrown away.
  v().SetWindQuality(69);
  Make();
  EXPECT_TRUE(flight.winds.empty());
  v().SetWindQuality(70);
  Make();
  ASSERT_EQ(flight.winds.size(), 1u);
  EXPECT_DOUBLE_EQ(flight.winds[0].direction, 1.5);
  EXPECT_DOUBLE_EQ(flight.winds[0].speed, 6.0);
  EXPECT_DOUBLE_EQ(flight.winds[0].altitude, 1015.0);
  EXPECT_DOUBLE_EQ(flight.winds[0].time, 40479.05);
  EXPECT_EQ(flight.winds[0].weight, 180);

  // The user does not accept instrument wind: its quality becomes 20.
  settings.windFromDevice = false;
  SetInputSettings(settings);
  v().SetWindQuality(90);
  // 20 lies below the 70 needed above, so a refused wind cannot reach the profile however good the
  // instrument rates it.
  EXPECT_EQ(v().GetInt(slot::kWindQuality), 20);
}

TEST_F(FixAssembly, TakingTheFixClearsOnlyTheCycleValues) {
  GoodCycle();
  v().Set(slot::kGpsAltitude, 640.0);
  v().SetChar(slot::kGgaQuality, L'1');
  Make();
  // Time, position and the RMC and GGA statuses belong to one cycle and are blanked, so the next
  // fix cannot reuse them. The GPS altitude stays and is left to its own age limit.
  source.OnFixTaken();
  CGpsFix fix = Make();
  EXPECT_EQ(fix.time, fix::kUnset);
  EXPECT_EQ(fix.latitude, fix::kUnset);
  EXPECT_EQ(v().GetChar(slot::kRmcStatus), L' ');
  EXPECT_EQ(v().GetChar(slot::kGgaQuality), L' ');
  EXPECT_DOUBLE_EQ(v().Get(slot::kGpsAltitude), 640.0);
  EXPECT_EQ(source.GetLastFixTick(), kNow);
}

TEST(CStampedValues, AveragesOnlyWithAFreshValue) {
  CStampedValues v;
  v.SetCurrentTick(100000);
  v.Set(slot::kVario, 1.0);
  v.SetCurrentTick(100700);
  // The old value is 700 ms old and weighs 5 against 1 for the new: (5 * 1 + 7) / 6 = 2. The next
  // write comes 800 ms later, which is too old to average, so 7 replaces it outright.
  v.SetAveraged(slot::kVario, 7.0, 5);
  EXPECT_DOUBLE_EQ(v.Get(slot::kVario), 2.0);
  v.SetCurrentTick(101500);
  v.SetAveraged(slot::kVario, 7.0, 5);
  EXPECT_DOUBLE_EQ(v.Get(slot::kVario), 7.0);
}

TEST(CStampedValues, AgesSurviveTheWrapOfTheTickCounter) {
  CStampedValues v;
  // The counter runs over between the write and the read: 0xFF ticks up to its top and 0x100 after
  // it make 0x1FF, or 511 ms. That is under 2000, so Expire must leave the value in place.
  v.SetCurrentTick(0xFFFFFF00u);
  v.Set(slot::kTrack, 1.0);
  v.SetCurrentTick(0x00000100u);
  EXPECT_EQ(v.GetAge(slot::kTrack), 0x1FFu);
  EXPECT_TRUE(v.IsFresh(slot::kTrack, 2000));
  v.Expire(slot::kTrack, 2000);
  EXPECT_DOUBLE_EQ(v.Get(slot::kTrack), 1.0);
}
