// The instrument, vario and traffic sentences: what each gives the stamped
// values, the fast vario rules, the pressure table and the traffic device.
#include "input/instrument/InstrumentHandlers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "input/InputSettings.h"
#include "input/device/DeviceManager.h"
#include "input/instrument/InstrumentValues.h"
#include "input/instrument/PressureAltitude.h"
#include "input/instrument/TrafficSink.h"
#include "input/nmea/NmeaSentenceTable.h"
#include "input/source/NmeaLine.h"
#include "tests/input/support/capture_output.h"
#include "tests/input/support/nmea_player.h"
#include "tests/input/support/tick_control.h"
#include "tests/support/test_paths.h"

using mvtest::NmeaPlayer;
using mvtest::WithChecksum;

namespace {
// Expected values are written as the number in the sentence times one of these factors, so a case
// can be compared with its line. The digits matter where a check allows no more than 1e-9.
constexpr double kInstrumentHandlersTestKn = 0.5147724242;
constexpr double kInstrumentHandlersTestKmh = 0.2777777777;
constexpr double kFt = 0.3048;
constexpr double kInstrumentHandlersTestDeg = 3.14159265358979323846 / 180.0;

// Registers the handlers for each test and afterwards resets what they share beyond it: the two
// sinks and the instrument values. The stamped values belong to the player's source and so are new
// for each test.
class InstrumentHandlers : public ::testing::Test {
 protected:
  void SetUp() override { RegisterInstrumentHandlers(); }
  void TearDown() override {
    UnregisterInstrumentHandlers();
    // The sinks point at recorders on the stack of a test that has already returned. They are
    // cleared so that a sentence in a later test is not delivered to a dead object.
    SetTrafficSink(nullptr);
    SetLoggerRecordSink(nullptr);
    GetInstrumentValues().Clear();
  }
  // Returns the sentence type that counts for the cycle end, or kLineTaken or kLineDropped when
  // the line does not count. The checksum is added here, so a test of a damaged line has to call
  // the player directly.
  int Feed(const std::string& body) { return player.Feed(WithChecksum(body)); }
  CStampedValues& Values() { return player.Source().GetValues(); }
  NmeaPlayer player{nmea::kUnknown};
};

struct SlotCase {
  const char* body;
  int slot;
  double expected;  // -16384: left unset
};

// Integer slots are read with GetInt, the others with Get. A case for a further integer slot needs
// its label in this switch, or it is read as a floating-point value.
double SlotValue(const CStampedValues& v, int slot) {
  switch (slot) {
    case slot::kWindQuality:
    case slot::kEnl:
    case slot::kIasSourceQuality:
    case slot::kTrafficAlarm:
      return v.GetInt(slot);
    default:
      return v.Get(slot);
  }
}
}  // namespace

TEST_F(InstrumentHandlers, EachSentenceGivesItsSlots) {
  // Several sentences scale or shift their numbers. In !w, 2500 is 25.00 m/s and 215 is (215 -
  // 200) / 10 = 1.5 kn; $PZAN2 gives (10150 - 10000) / 100 = 1.5 m/s; $PTAS1 gives 3000 - 2000 =
  // 1000 ft. The FFF6 of $PGCS is a signed 16-bit number, -10. A line starting with '@' may still
  // give airspeed while its pressure altitude is ignored.
  const SlotCase cases[] = {
      {"$PFSRA,1234.5", slot::kPressureAltitude, 1234.5},
      {"@PFSRA,1234.5", slot::kPressureAltitude, -16384},  // a second port feeds nothing
      {"$GPWIN,A,B,12345", slot::kPressureAltitude, 1234.5},
      {"$LXWP0,Y,119.4,1717.6,0.16,,,,,1.25,239,174,10.1", slot::kPressureAltitude, 1717.6},
      {"$LXWP0,Y,119.4,1717.6,0.16,,,,,1.25,239,174,10.1", slot::kAirspeed, 119.4 * kInstrumentHandlersTestKmh},
      {"$LXWP0,Y,119.4,1717.6,0.16,,,,,1.25,239,174,10.1", slot::kVario, 1.25},
      {"@LXWP0,Y,119.4,1717.6,0.16,,,,,1.25", slot::kPressureAltitude, -16384},
      {"@LXWP0,Y,119.4,1717.6,0.16,,,,,1.25", slot::kAirspeed, 119.4 * kInstrumentHandlersTestKmh},
      {"$PCAID,N,812,0,0", slot::kPressureAltitude, 812},
      {"!w,,,,,,,2500,215,,,20", slot::kAirspeed, 25.0},
      {"!w,,,,,,,2500,215,,,20", slot::kVario, 1.5 * kInstrumentHandlersTestKn},
      {"$PBB50,55,2.5,1.0,1.0,0,1.0,15,0,3000,5", slot::kAirspeed, 55 * kInstrumentHandlersTestKn},
      {"$PBB50,55,2.5,1.0,1.0,0,1.0,15,0,3000,5", slot::kVario, 2.5 * kInstrumentHandlersTestKn},
      {"$PBB50,55,2.5,1.0,1.0,0,1.0,15,0,3000,5", slot::kPressureAltitude, 3000 * kFt},
      {"$PBB50,55,2.5,1.0,1.0,0,1.0,15,0,3000", slot::kPressureAltitude, -16384},  // ten fields only
      {"$PGCS,1,0000,FFF6", slot::kPressureAltitude, -10},
      {"$PGCS,2,0000,0010", slot::kPressureAltitude, -16384},
      {"$PZAN1,1534,ZS1-4711", slot::kPressureAltitude, 1534},
      {"$PZAN2,95,10150", slot::kAirspeed, 95 * kInstrumentHandlersTestKmh},
      {"$PZAN2,95,10150", slot::kVario, 1.5},
      {"$VMVABD,0000.0,M,0547.0,M,-0.0,,,MS,0.0,KH,22.4,C", slot::kPressureAltitude, 547},
      {"$VMVABD,1000.0,F,0547.0,M,-0.0,,,MS,72,KH,22.4,C", slot::kGpsAltitude, 304.8},
      {"$VMVABD,1000.0,F,0547.0,M,-0.0,,,MS,72,KH,22.4,C", slot::kAirspeed, 72 * kInstrumentHandlersTestKmh},
      {"$PILC,PDA1,1200,2.5,270,36,5", slot::kPressureAltitude, 1200},
      {"$PILC,pda1,1200,2.5,270,36,5", slot::kWindQuality, 5},
      {"$PILC,PDA1,1200,2.5,270,36,5", slot::kWindDirection, 270 * kInstrumentHandlersTestDeg},
      {"$PILC,PDA1,1200,2.5,270,36,5", slot::kWindSpeed, 10.0},
      {"$PILC,PDA2,1200,2.5,270,36,5", slot::kVario, -16384},
      // A quality no integer holds is left out; the wind is still taken.
      {"$PILC,PDA1,1200,2.5,270,36,100000000000", slot::kWindQuality, fix::kUnsetInt},
      {"$PILC,PDA1,1200,2.5,270,36,-100000000000", slot::kWindDirection, 270 * kInstrumentHandlersTestDeg},
      {"$PGRMV,1,2,-0.7", slot::kVario, -0.7},
      {"$PGAV1,108,1.9", slot::kAirspeed, 30},
      {"$PGAV1,108,1.9", slot::kVario, 1.9},
      {"$PTAS1,215,,3000,50", slot::kVario, 1.5 * kInstrumentHandlersTestKn},
      {"$PTAS1,215,,3000,50", slot::kPressureAltitude, 1000 * kFt},
      {"$PTAS1,215,,3000,50", slot::kAirspeed, 50 * kInstrumentHandlersTestKn},
      {"$VARIO,1013.25,12", slot::kPressureAltitude, 8207 - 0.081 * 101325},
      {"$VARIO,500.00,12", slot::kPressureAltitude, 5576},
      {"$VARIO,1013.25,12", slot::kVario, 1.2},
      {"$PWES0,1,15,0,0,0,0,850,0,0,1000", slot::kVario, 1.5},
      {"$PWES0,1,15,0,0,0,0,850,0,0,1000", slot::kPressureAltitude, 850},
      {"$PWES0,1,15,0,0,0,0,850,0,0,1000", slot::kAirspeed, 100 * kInstrumentHandlersTestKmh},
      {"$PLXVS,20.5,0,12.3,1500.5,350", slot::kPressureAltitude, 1500.5},
      {"$PLXVS,20.5,0,12.3,1500.5,350", slot::kEnl, 350},
      {"$PCNIA,987.5", slot::kPressureAltitude, 987.5},
      {"$PITV3,1,2,90,33.3", slot::kHeading, 90 * kInstrumentHandlersTestDeg},
      {"$PITV3,1,2,90,33.3", slot::kIndicatedAirspeed, 33.3},
      {"$PITV4,-1.5,0,0,2222", slot::kVario, -1.5},
      {"$PITV4,-1.5,0,0,2222", slot::kPressureAltitude, 2222},
      {"$PITV5,4.5,180", slot::kWindSpeed, 4.5},
      {"$PITV5,4.5,180", slot::kWindDirection, 180 * kInstrumentHandlersTestDeg},
  };
  for (const SlotCase& c : cases) {
    // A new player for each case, so that a value from an earlier sentence cannot fill a slot
    // expected to be unset, or make a rule about recent values refuse the new one.
    NmeaPlayer fresh{nmea::kUnknown};
    fresh.Feed(WithChecksum(c.body));
    // Unset slots need no branch of their own: reading one gives the marker, -16384 or
    // fix::kUnsetInt, and that is compared like any other number.
    EXPECT_NEAR(SlotValue(fresh.Source().GetValues(), c.slot), c.expected, 1e-6) << c.body;
  }
}

TEST_F(InstrumentHandlers, EveryInstrumentSentenceCanEndTheCycle) {
  // Also those that read nothing count with their own type.
  EXPECT_EQ(Feed("$LXWP1,1600,4711,1.2"), nmea::kLxwp1);
  // The returned type is what the source can compare with the cycle end sentence, so a sentence
  // without values still has to report its own type and not just that it was taken.
  EXPECT_EQ(Feed("$PBSER,12"), nmea::kPbser);
  EXPECT_EQ(Feed("$PFLAU,0,0,0,1,0,,0,,"), nmea::kPflau);
  // A damaged one counts for nothing and changes nothing.
  EXPECT_EQ(player.Feed("$PCNIA,987.5*00\r\n"), nmea::kLineDropped);
  // The same $PCNIA with a correct checksum would have set this slot, as the table above shows, so
  // an unset slot proves that the damaged line never reached its handler.
  EXPECT_FALSE(Values().IsSet(slot::kPressureAltitude));
}

TEST_F(InstrumentHandlers, PressureTableFollowsItsRows) {
  // Each row is a straight line, base minus slope times pressure in Pa. At standard pressure that
  // is 8207 - 0.081 x 101325 = -0.325 m, so the result is close to zero but not zero.
  EXPECT_NEAR(PressureToAltitude(101325), -0.325, 1e-9);
  EXPECT_NEAR(PressureToAltitude(50000), 5576, 1e-9);
  EXPECT_NEAR(PressureToAltitude(6000), 26007 - 1.096 * 6000, 1e-9);
  // The rows do not meet exactly. At 6209 Pa the row before would give 19201.94 m and this one
  // gives 19202.87 m, a step up of 0.93 m. The loop below therefore allows 1 m when it checks that
  // altitude falls.
  EXPECT_NEAR(PressureToAltitude(6209), 25089 - 0.948 * 6209, 1e-9);  // a bound belongs to the next row
  EXPECT_NEAR(PressureToAltitude(100600), 8207 - 0.081 * 100600, 1e-9);
  // Altitude falls as pressure rises across every row.
  for (double p = 5000; p < 105000; p += 50) EXPECT_GT(PressureToAltitude(p), PressureToAltitude(p + 50) - 1.0) << p;
}

TEST_F(InstrumentHandlers, PlxvfYieldsToAnInstrumentWithAirspeed) {
  Feed("$PLXVF,0,0.1,0.2,0.3,1.7,33.3,1234");
  // With no other airspeed known, the sentence gives its vario from field 5 and its airspeed from
  // field 6. The source quality of 10 is lower than the 50 that $PSKP1 sets in the next test.
  EXPECT_NEAR(player.Source().TakeVario(), 1.7, 1e-12);
  EXPECT_NEAR(Values().Get(slot::kIndicatedAirspeed), 33.3, 1e-12);
  EXPECT_EQ(Values().GetInt(slot::kIasSourceQuality), 10);

  NmeaPlayer other{nmea::kUnknown};
  other.Feed(WithChecksum("$LXWP0,Y,119.4,1717.6,0.16,,,,,1.25"));
  // The airspeed of $LXWP0 is now 4 s old and still within the 5 s in which it takes precedence.
  // Just the altitude of $PLXVF is used; its vario and airspeed are left out.
  other.AdvanceTick(4000);
  // Not dispatched: it does not count for the cycle end.
  EXPECT_EQ(other.Feed(WithChecksum("$PLXVF,0,0.1,0.2,0.3,2.5,40,1300")), nmea::kLineTaken);
  EXPECT_NEAR(other.Source().GetValues().Get(slot::kPressureAltitude), 1300, 1e-12);
  EXPECT_FALSE(other.Source().HasNewVario());
  EXPECT_FALSE(other.Source().GetValues().IsSet(slot::kIndicatedAirspeed));
  other.AdvanceTick(1001);  // the airspeed is now more than 5 s old
  other.Feed(WithChecksum("$PLXVF,0,0.1,0.2,0.3,2.5,40,1300"));
  EXPECT_NEAR(other.Source().TakeVario(), 2.5, 1e-12);
}

TEST_F(InstrumentHandlers, Pskp1ChoosesItsVarioField) {
  // mode 4: inertial; not circling: field 4, circling in flight: field 7; field 14 wins always.
  const std::string line = "$PSKP1,0,4,0,1.1,1500,2.2,3.3,2.5,,,,,0.9";
  Feed(line);
  EXPECT_NEAR(player.Source().TakeVario(), 1.1, 1e-12);
  // Field 8 holds 2.5 m/s, under the 3 m/s limit, so the airspeed is set to 0 rather than left
  // unset. The 25 m/s at the end of the test passes unchanged.
  EXPECT_EQ(Values().Get(slot::kIndicatedAirspeed), 0.0);  // below 3 m/s
  EXPECT_EQ(Values().GetInt(slot::kIasSourceQuality), 50);
  double acceleration = 0;
  EXPECT_TRUE(GetInstrumentValues().GetAccelerationZ(acceleration));
  EXPECT_NEAR(acceleration, 0.9, 1e-12);

  // This call is also how the flight state reaches the handler: flying and circling together
  // switch the vario from field 4 to field 7. The current tick is passed so that nothing expires
  // on the way.
  GetInstrumentValues().ExpireStale(fix::kFlying | fix::kCirclingLeft, Values().GetCurrentTick());
  Feed(line);
  EXPECT_NEAR(player.Source().TakeVario(), 3.3, 1e-12);
  // Adds field 14 to the same line. The glider is still circling, yet 4.4 is taken and not the 3.3
  // of field 7.
  Feed(line + ",4.4");
  EXPECT_NEAR(player.Source().TakeVario(), 4.4, 1e-12);
  // mode 1: the plain vario of field 6.
  Feed("$PSKP1,0,1,0,1.1,1500,2.2,3.3,25");
  // Mode 1 ignores the circling state, which is still set from above: the result is field 6, not
  // the 3.3 of field 7.
  EXPECT_NEAR(player.Source().TakeVario(), 2.2, 1e-12);
  EXPECT_NEAR(Values().Get(slot::kIndicatedAirspeed), 25, 1e-12);
}

// By the input's own ticks (a replay's time in a replay), not the real clock.
TEST_F(InstrumentHandlers, AccelerationAveragesOnlyRecentValues) {
  CInstrumentValues values;
  // The arguments are the value, the weight of the average so far, and the input's tick. At weight
  // 5 the second value, 500 ms later, gives (1.0 x 5 + 2.2) / 6 = 1.2.
  values.SetAccelerationZ(1.0, 5, 10000);
  values.SetAccelerationZ(2.2, 5, 10500);
  double value = 0;
  ASSERT_TRUE(values.GetAccelerationZ(value));
  EXPECT_NEAR(value, (1.0 * 5 + 2.2) / 6, 1e-12);
  // This value comes 800 ms after the last, too late to be averaged, so the result starts again at
  // 3.0 with nothing left of the 1.2.
  values.SetAccelerationZ(3.0, 5, 11300);
  values.GetAccelerationZ(value);
  EXPECT_NEAR(value, 3.0, 1e-12);
  // Exactly 5000 ms after the last value, at 11300, it is still valid; one millisecond more and it
  // expires.
  values.ExpireStale(0, 16300);
  EXPECT_TRUE(values.GetAccelerationZ(value));
  mvtest::AdvanceTicks(60000);  // the real clock says nothing
  values.ExpireStale(0, 16301);
  EXPECT_FALSE(values.GetAccelerationZ(value));
}

TEST_F(InstrumentHandlers, PgrmzGoesToGpsAltitudeOnlyWhenTheReceiverGaveNone) {
  // No receiver altitude has been seen, so 1000 ft, 304.8 m, stands in for it. The geoid
  // separation is set to 0 along with it instead of staying unset.
  Feed("$PGRMZ,1000,F,3");
  EXPECT_NEAR(Values().Get(slot::kGpsAltitude), 304.8, 1e-9);
  EXPECT_EQ(Values().Get(slot::kGeoidSeparation), 0.0);
  // Right after a GGA altitude: the pressure altitude, and only when that is old.
  NmeaPlayer other{nmea::kUnknown};
  other.Feed(WithChecksum("$GPGGA,011458.00,3600.027,S,14620.712,E,1,08,1.2,137.0,M,-2.5,M,,"));
  other.Feed(WithChecksum("$PGRMZ,1000,F,3"));
  EXPECT_NEAR(other.Source().GetValues().Get(slot::kGpsAltitude), 137.0, 1e-9);
  EXPECT_NEAR(other.Source().GetValues().Get(slot::kPressureAltitude), 304.8, 1e-9);
  // Sent in the same tick as the one before, so it falls within the second in which a further
  // pressure sentence is not taken: the value stays at 1000 ft and does not become 2000 ft.
  other.Feed(WithChecksum("$PGRMZ,2000,F,3"));
  EXPECT_NEAR(other.Source().GetValues().Get(slot::kPressureAltitude), 304.8, 1e-9);
  // A barometer of one a second: each is taken, even exactly a second after
  // the last (as a replay's clock has it), never kept for two; its receiver
  // writes feet as 'f'.
  for (int second = 1; second <= 3; ++second) {
    other.AdvanceTick(1000);
    // Renews the receiver's altitude each second, so that the $PGRMZ after it keeps going to the
    // pressure altitude and does not replace an outdated GNSS one.
    other.Feed(WithChecksum("$GPGGA,011459.00,3600.027,S,14620.712,E,1,08,1.2,137.0,M,-2.5,M,,"));
    other.Feed(WithChecksum("$PGRMZ," + std::to_string(1000 + second * 10) + ",f,3"));
    EXPECT_NEAR(other.Source().GetValues().Get(slot::kPressureAltitude), (1000 + second * 10) * 0.3048, 1e-9) << second;
  }
}

namespace {
// Records what the handlers pass on and plays the program's part in two answers: the earlier alarm
// level of a target and the pilot's consent. Consent is off until a test grants it.
struct TrafficRecorder : CTrafficSink {
  std::vector<STrafficNotice> notices;
  std::vector<std::string> noticeIds;
  std::vector<STrafficTarget> targets;
  std::vector<std::string> targetIds;
  std::string hwVersion;
  int32_t cflags = -1;
  int status = 0;
  bool consent = false;
  int32_t previousLevel = 0;
  void OnStatusSentence() override { ++status; }
  int32_t UpdateTarget(const STrafficTarget& target) override {
    targets.push_back(target);
    // The id is copied into a string of its own, as it is for notices, so the checks do not rely
    // on what the target's id refers to once its line has been handled.
    targetIds.emplace_back(target.id);
    // Returns the level before this update and stores the new one, starting from 0. One level
    // serves for every target here, so a test with several aircraft would see them mixed.
    return std::exchange(previousLevel, target.alarmLevel);
  }
  void ShowTrafficNotice(const STrafficNotice& notice) override {
    notices.push_back(notice);
    noticeIds.emplace_back(notice.id);
  }
  void SetHwVersion(std::string_view text) override { hwVersion = text; }
  void SetCFlags(int32_t value) override { cflags = value; }
  bool MayConfigureDevice() override { return consent; }
};

// Keeps its own copy of each text, because a string_view is valid only as long as the characters
// it refers to.
struct LoggerRecorder : CLoggerRecordSink {
  std::vector<std::string> records;
  void AddTrafficRecord(std::string_view text) override { records.emplace_back(text); }
};
}  // namespace

TEST_F(InstrumentHandlers, TrafficStatusShowsAlarmsWithSoundWhenTheyRise) {
  TrafficRecorder traffic;
  SetTrafficSink(&traffic);
  // Field 5, the alarm level, is 0: the sentence counts as a status but shows no notice. It also
  // leaves a level for the next one to rise from, which is what brings the sound.
  Feed("$PFLAU,3,1,2,1,0,,0,,");
  EXPECT_TRUE(traffic.notices.empty());
  Feed("$PFLAU,3,1,2,1,2,-30,2,-32,755,DD8F12");
  ASSERT_EQ(traffic.notices.size(), 1u);
  EXPECT_EQ(traffic.notices[0].bearing, -30);
  EXPECT_EQ(traffic.notices[0].relativeVertical, -32);
  EXPECT_EQ(traffic.notices[0].distance, 755);
  EXPECT_EQ(traffic.notices[0].alarmType, 2);
  EXPECT_EQ(traffic.noticeIds[0], "DD8F12");
  EXPECT_TRUE(traffic.notices[0].withSound);
  EXPECT_EQ(Values().GetInt(slot::kTrafficAlarm), 2);
  Feed("$PFLAU,3,1,2,1,1,,,,,");  // lower: no sound; empty fields unset; type 256
  ASSERT_EQ(traffic.notices.size(), 2u);
  EXPECT_FALSE(traffic.notices[1].withSound);
  EXPECT_EQ(traffic.notices[1].bearing, -16384);
  EXPECT_EQ(traffic.notices[1].alarmType, 256);
  // The status is reported for each of the three sentences, including the first, which showed no
  // notice.
  EXPECT_EQ(traffic.status, 3);
}

TEST_F(InstrumentHandlers, TrafficTargetsFromTheRealLogs) {
  TrafficRecorder traffic;
  SetTrafficSink(&traffic);
  player.FeedAll(mvtest::ReadNmeaLines(mvtest::TestDataDir() + "/nmea/pflaf01.nmea"));
  // Stops the test here if the log gave no target, since the checks below read element 0.
  ASSERT_FALSE(traffic.targets.empty());
  const STrafficTarget& first = traffic.targets[0];  // $PFLAA,0,2941,0,0,2,123456,180,,50,0.0,8
  EXPECT_EQ(traffic.targetIds[0], "123456");
  EXPECT_EQ(first.idTypeLetter, L'G');
  EXPECT_EQ(first.idClass, L'N');
  EXPECT_EQ(first.relativeNorth, 2941);
  EXPECT_EQ(first.relativeEast, 0);
  EXPECT_NEAR(first.track, 180 * kInstrumentHandlersTestDeg, 1e-12);
  // The turn rate field of this line is empty and must read as unset, not as 0, which would mean
  // flying straight.
  EXPECT_EQ(first.turnRate, -16384);
  EXPECT_EQ(first.groundSpeed, 50);
  EXPECT_EQ(first.aircraftType, 8);
  EXPECT_GT(traffic.status, 0);
}

TEST_F(InstrumentHandlers, TargetWithoutDirectionShowsItsDistance) {
  TrafficRecorder traffic;
  SetTrafficSink(&traffic);
  // The field for the east distance is empty, so no direction can be worked out. The 1200 of the
  // north field is then shown as the plain distance and the bearing stays unset.
  Feed("$PFLAA,2,1200,,-50,,ABC123,,,,,1");
  ASSERT_EQ(traffic.notices.size(), 1u);
  EXPECT_EQ(traffic.notices[0].distance, 1200);
  EXPECT_EQ(traffic.notices[0].relativeVertical, -50);
  EXPECT_EQ(traffic.notices[0].alarmType, 2);
  EXPECT_EQ(traffic.notices[0].bearing, -16384);
  EXPECT_EQ(traffic.noticeIds[0], "ABC123");
  // The id type field is empty, so the class is unknown and marked with '?', whereas the id itself
  // is still passed on. The target is recorded as well as shown as a notice.
  EXPECT_EQ(traffic.targets[0].idClass, L'?');
  EXPECT_EQ(traffic.targets[0].aircraftType, 1);
}

TEST_F(InstrumentHandlers, TrafficDeviceConfigurationChangesOnlyWithConsent) {
  TrafficRecorder traffic;
  SetTrafficSink(&traffic);
  mvtest::CaptureOutput output;
  // The device reports a setting that differs from the one needed. Writing takes both conditions,
  // a different value and the pilot's consent, and the three steps below miss first one, then the
  // other, then neither.
  Feed("$PFLAC,A,NMEAOUT,1");
  EXPECT_TRUE(output.Take().empty());  // the pilot did not allow it
  traffic.consent = true;
  Feed("$PFLAC,A,NMEAOUT,81");
  EXPECT_TRUE(output.Take().empty());  // already as needed
  Feed("$PFLAC,A,NMEAOUT,1");
  EXPECT_EQ(output.Take(), std::vector<std::string>{WithChecksum("$PFLAC,S,NMEAOUT,81")});
  // Answers about the hardware version and the flags are handed to the sink and are not answered
  // with a sentence.
  Feed("$PFLAC,A,HWVER,1.4");
  Feed("$PFLAC,A,CFLAGS,3");
  EXPECT_EQ(traffic.hwVersion, "1.4");
  EXPECT_EQ(traffic.cflags, 3);
}

TEST_F(InstrumentHandlers, TrafficLogTextIsCleanedForTheFlightLog) {
  LoggerRecorder logger;
  // Sent before the sink is set: the text must be dropped quietly, and it must not be kept and
  // delivered once a logger appears.
  Feed("$PFLAL,ignored while no logger runs");
  SetLoggerRecordSink(&logger);
  Feed("$PFLAL,Hello\rWorld");
  Feed("$PFLAL," + std::string(150, 'x'));
  player.Feed("$PFLAL,no checksum\r\n");
  // Two records from four sentences: the one before the logger was set and the one without a
  // checksum are missing. The carriage return is removed from the first record, and the 150
  // characters of the second are cut to 72.
  ASSERT_EQ(logger.records.size(), 2u);
  EXPECT_EQ(logger.records[0], "HelloWorld");
  EXPECT_EQ(logger.records[1], std::string(72, 'x'));
}
