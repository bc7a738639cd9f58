// The rules of each instrument dialect, sentence by sentence: identification,
// the values taken, what is written, and presence over time.
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <thread>

#include "config/settings/Settings.h"
#include "core/geo/UnitConverter.h"
#include "input/InputSettings.h"
#include "input/device/DeviceManager.h"
#include "input/device/InstrumentTarget.h"
#include "input/device/cambridge/Cambridge302.h"
#include "input/device/cambridge/CambridgeCommands.h"
#include "input/device/cambridge/CambridgeGpsNav.h"
#include "input/device/cambridge/LxRecorder.h"
#include "input/device/lx/Lx160x.h"
#include "input/device/norvik/NorvikV7.h"
#include "input/device/other/Borgelt.h"
#include "input/device/other/CountingDevice.h"
#include "input/device/other/Westerboer.h"
#include "input/fix/GpsFix.h"
#include "input/nmea/NmeaSentence.h"
#include "input/nmea/NmeaSentenceTable.h"
#include "input/source/CycleEndRequest.h"
#include "tests/input/support/capture_output.h"
#include "tests/input/support/nmea_player.h"
#include "tests/input/support/tick_control.h"

using mvtest::AdvanceTicks;
using mvtest::WithChecksum;

namespace {
// Metres per second in a knot, with the digits the expected values need. The checks allow as
// little as 1e-12, so another rounding of the factor would fail them: 2.0 kn must come out as
// 1.0295448484.
constexpr double kKn = 0.5147724242;

// Gives each test new global settings, an empty cycle end request and a capture of what the
// devices write. The devices themselves are locals of the tests, so the identity and the values
// they have learned end with the test.
class Dialects : public ::testing::Test {
 protected:
  void SetUp() override {
    CreateGlobalSettings();
    // Takes and drops a request that an earlier test may have left. The request lives outside the
    // fixture, and without this a test that expects -1, meaning none is waiting, would depend on
    // the order of the tests.
    TakeCycleEndRequest();
  }
  void TearDown() override {
    // A test may point this at a converter on its own stack, which is gone by now. The pointer is
    // cleared so that the next test does not read through it.
    g_activeUnits = nullptr;
    DeleteGlobalSettings();
    SetInputSettings(SInputSettings{});  // answers may have set the altitude offsets
  }
  // Parses the sentence (framed from its body); the result of ParseSentence.
  bool Parse(CGpsDevice& device, const std::string& body, bool* changedOut = nullptr) {
    CNmeaSentence s;
    // A body that starts with '!' already has its start sign and is framed as it stands. The
    // others are written without the '$', which is added here before the checksum.
    const std::string line = body[0] == '!' ? WithChecksum(body) : WithChecksum("$" + body);
    EXPECT_TRUE(s.Set(line.data(), static_cast<int>(line.size()))) << body;
    // Starts at false for each sentence, so a caller's variable is overwritten even where the
    // device leaves the flag alone. Tests set theirs to true beforehand to see that it really
    // comes back false.
    bool changed = false;
    const bool result = device.ParseSentence(s, true, changed);
    if (changedOut) *changedOut = changed;
    return result;
  }
  // Taking empties the capture, so each check sees just what was written since the last call. A
  // bare Sent() in a test throws away output that is of no interest there.
  std::vector<std::string> Sent() { return output.Take(); }
  static std::string Framed(const std::string& body) { return FrameNmeaSentence(body); }

  mvtest::CaptureOutput output;
};
}  // namespace

// The LX settings page asks the model on the UI thread while the Reader
// parses the vario's identification.
TEST_F(Dialects, Lx160xModelIsAskedWhileTheReaderIdentifiesIt) {
  // What matters is that asking and parsing may overlap. The answers given in the loop are not
  // checked, because either model may be the current one at that moment.
  CLx160x lx;
  std::atomic<bool> done{false};
  std::thread reader([&] {
    for (int i = 0; i < 200; ++i) Parse(lx, i % 2 ? "LXWP1,1606,4711,1.2" : "LXWP1,1600,4711,1.2");
    done = true;
  });
  while (!done) lx.IsModel1606();
  // The join comes before the last check, so the reader's final sentence has been parsed by then.
  // The loop ends with i = 199, an odd number, and so with 1606.
  reader.join();
  EXPECT_TRUE(lx.IsModel1606()) << "the last identification said 1606";
}

TEST_F(Dialects, Lx160xIdentifiesItsModelsOnly) {
  CLx160x lx;
  CLx166 lx166;
  EXPECT_FALSE(Parse(lx, "LXWP1,1606,4711,1.2"));  // accepted, not ready yet
  EXPECT_TRUE(lx.IsModel1606());
  EXPECT_EQ(lx.GetDeviceId(), L"4711");
  // Taking the request also clears it. That is why the device with another maker's name, at the
  // end of the test, can be held to -1.
  EXPECT_EQ(TakeCycleEndRequest(), nmea::kLxwp0);
  EXPECT_EQ(Sent(), std::vector<std::string>{Framed("PFLX0,GPGGA,1,GPRMC,1,LXWP0,1,LXWP1,30,LXWP2,30,LXWP3,30,LXWP5,30")});
  EXPECT_FALSE(Parse(lx166, "LXWP1,1606,4711,1.2"));
  EXPECT_TRUE(Sent().empty());  // the LX166 gets its configuration only while ready
  Parse(lx166, "LXWP1,166,4711,1.2");
  EXPECT_EQ(TakeCycleEndRequest(), nmea::kLxwp0);
  // Names of other makers are ignored by both.
  CLx160x other;
  Parse(other, "LXWP1,PTV3,4711,1.2");
  EXPECT_EQ(other.GetDeviceId(), L"");
  EXPECT_EQ(TakeCycleEndRequest(), -1);
}

TEST_F(Dialects, Lx160xPushesFirstThenTakesAndIsReadyWithAllFour) {
  // The program's own values, chosen so that each can be recognised in the $PFLX2 expected below:
  // 1.00 for mc, 1.00 for overload, 5 for bugs, then 1.00, 2.00 and 3.00 for a, b and c.
  CGliderPolar& polar = g_settings->polar;
  polar.mc = 1.0;
  polar.bugs = 5;
  polar.overload = 1.0;
  polar.a = 1;
  polar.b = 2;
  polar.c = 3;
  CLx160x lx;
  Parse(lx, "LXWP1,1600,4711,1.2");
  Sent();
  bool changed = true;
  EXPECT_FALSE(Parse(lx, "LXWP2,2.5,1.1,10,1,2,3,40", &changed));
  EXPECT_FALSE(changed);  // the first one pushes the program's values instead
  EXPECT_EQ(lx.GetValues().mc, kDeviceUnset);
  EXPECT_EQ(Sent(), std::vector<std::string>{Framed("PFLX2,1.00,1.00,5,1.00,2.00,3.00,0")});
  // The same sentence again. The push has been made, so this time the device's values are taken
  // and count as a change; a third copy then changes nothing, because the values are equal.
  EXPECT_FALSE(Parse(lx, "LXWP2,2.5,1.1,10,1,2,3,40", &changed));
  EXPECT_TRUE(changed);
  EXPECT_EQ(lx.GetValues().mc, 2.5);
  EXPECT_EQ(lx.GetValues().ballast, 1.1);
  Parse(lx, "LXWP2,2.5,1.1,10,1,2,3,40", &changed);
  EXPECT_FALSE(changed);
  // $LXWP3 goes through the same two steps: the first sentence is fed without a check, and the
  // second must report the change.
  Parse(lx, "LXWP3,65436,1,0.5,2,10,30,2.5,0.5,2,120,1.0,NAME,7");
  Parse(lx, "LXWP3,65436,1,0.5,2,10,30,2.5,0.5,2,120,1.0,NAME,7", &changed);
  EXPECT_TRUE(changed);
  EXPECT_NEAR(lx.GetValues().altitudeOffset, -30.48, 1e-9);  // 65436 ft is -100 ft
  const CLx1600Record record = g_settings->hardware.lx1600;
  EXPECT_EQ(record.ints[4], 1);                        // mode
  EXPECT_NEAR(record.doubles[0], 120 * 0.2777777777, 1e-9);  // speed to fly, km/h on the wire
  EXPECT_EQ(record.tail[5], 7);                        // field 13
  // $LXWP1, $LXWP2 and $LXWP3 have been received, which is not enough. The $LXWP5 that follows is
  // the fourth and makes ParseSentence return true.
  EXPECT_FALSE(lx.IsReady());
  EXPECT_TRUE(Parse(lx, "LXWP5,1,2,1,300,500,1000,3000,2000,2,2,10,0,0"));
  Sent();
  // After 90 s without $LXWP5 it is no longer ready: all flags go and the
  // configuration is repeated every 4 s.
  AdvanceTicks(90001);
  EXPECT_FALSE(lx.Step(0, true));
  EXPECT_FALSE(lx.IsReady());
  EXPECT_EQ(Sent().size(), 1u);
  // No time has passed since the last Step, which sent the configuration, so the 4 s are not over
  // and nothing may be written. One millisecond past them it goes out again.
  EXPECT_FALSE(lx.Step(0, true));
  EXPECT_TRUE(Sent().empty());
  AdvanceTicks(4001);
  lx.Step(0, true);
  EXPECT_EQ(Sent().size(), 1u);
}

TEST_F(Dialects, Lx160xWritesSettingsSoundsAndTargets) {
  CUnitConverter units;
  g_activeUnits = &units;
  units.SetMixedUnits();  // km, ft, knots for speed and climb
  // The factors of the active units are packed into one word. The value 0x128 is 296 in decimal,
  // the number that must turn up as the last but one field of the $PFLX5 below.
  EXPECT_EQ(LxUnitsWord(units.Quantity(EQuantity::Distance).factor, units.Quantity(EQuantity::Speed).factor,
                        units.Quantity(EQuantity::VertSpeed).factor, units.Quantity(EQuantity::Altitude).factor),
            0x128);
  CLx160x lx;
  // One call with both bits set gives three sentences, and their order is checked: the two with
  // settings first, then the EEPROM one after them.
  lx.NotifySettings(209, 0x40000 | 0x200000);
  const std::vector<std::string> sent = Sent();
  ASSERT_EQ(sent.size(), 3u);
  EXPECT_EQ(sent[0], Framed("PFLX3,0,0,3.0,4.0,0,25,5.0,1.0,0,100,0.0,,0"));
  EXPECT_EQ(sent[1], Framed("PFLX5,1,2,1,300,500,1000,3000,2000,2,2,10,296,0"));
  EXPECT_EQ(sent[2], Framed("PFLX0,EEPROM"));
  lx.PlaySound(10002);
  EXPECT_TRUE(Sent().empty());
  lx.PlaySound(3);
  EXPECT_EQ(Sent(), std::vector<std::string>{Framed("PFLX0,ALARM")});
  SInstrumentTarget target;
  // Distance goes out in whole metres, 12345.4 as 12345, and the arrival altitude in whole feet:
  // 100 m is 328.08 ft, sent as 328. The other fields stay empty.
  target.distance = 12345.4;
  target.arrivalAltitude = 100;
  CGpsFix fix;
  lx.SendTarget(fix, target);
  EXPECT_EQ(Sent(), std::vector<std::string>{Framed("PFLX4,,,,12345,328,,,,,")});
}

TEST_F(Dialects, NorvikAsksUntilCompleteAndCommitsRealChangesOnly) {
  CNorvikV7 v7;
  EXPECT_FALSE(Parse(v7, "LXWP1,LX5000,4711,1.0"));
  EXPECT_TRUE(Sent().empty());  // not a NORVIK name
  // The name is matched without regard to case and shown in capitals. The result is still false,
  // because being identified is not enough: the four values asked for here have yet to arrive.
  EXPECT_FALSE(Parse(v7, "LXWP1,s80,4711,1.0"));
  EXPECT_EQ(v7.GetTypeText(), L"NORVIK S80");
  EXPECT_EQ(Sent(), (std::vector<std::string>{Framed("PLXV0,MC,R"), Framed("PLXV0,BAL,R"), Framed("PLXV0,BUGS,R"),
                                                Framed("PLXV0,ALTOFF,R")}));
  bool changed = false;
  Parse(v7, "PLXV0,MC,A,1.5", &changed);
  EXPECT_TRUE(changed);
  Parse(v7, "PLXV0,MC,A,1.5", &changed);
  EXPECT_FALSE(changed);  // the value in use
  Parse(v7, "PLXV0,BAL,A,1.2");
  Parse(v7, "PLXV0,BUGS,A,5");
  // QNH 102325 Pa with no altitude offset in the settings: 85 m.
  EXPECT_TRUE(Parse(v7, "PLXV0,QNH,A,102325", &changed));
  // The value lies 1000 Pa above the standard 101325 Pa, and at 0.085 m for each pascal that makes
  // 85 m. The next answer is 5.8 Pa higher, which is 0.493 m and too little to count as a change.
  EXPECT_NEAR(v7.GetValues().altitudeOffset, 85.0, 1e-9);
  Parse(v7, "PLXV0,QNH,A,102330.8", &changed);  // 0.49 m: no change
  EXPECT_FALSE(changed);
  // ALTOFF was asked for but has not been answered at this point. The QNH answer has supplied the
  // altitude offset in its place, so the set of values is complete.
  EXPECT_TRUE(v7.IsComplete());
  Sent();
  // Identifying itself again does not start the questions anew once the values are there; the
  // result is now true at once.
  EXPECT_TRUE(Parse(v7, "LXWP1,S80,4711,1.0"));
  EXPECT_TRUE(Sent().empty());
  // ALTOFF answers set the settings' offsets.
  Parse(v7, "PLXV0,ALTOFF,A,10,5,300");
  EXPECT_EQ(g_settings->flightProps.altOffset, 10);
  EXPECT_EQ(g_settings->flightProps.qnh, 5);
  // The device's offset is the sum of the first two numbers of the answer, 10 + 5, while the
  // settings keep the two apart.
  EXPECT_EQ(v7.GetValues().altitudeOffset, 15);
}

TEST_F(Dialects, NorvikKeepsTheRateItNeeds) {
  CNorvikV7 v7;
  Parse(v7, "LXWP1,V7,4711,1.0");
  Sent();
  v7.Step(0, true);
  EXPECT_EQ(Sent(), std::vector<std::string>{Framed("PLXV0,NMEARATE,R")});
  Parse(v7, "PLXV0,NMEARATE,A,1,0,1,20");
  // The last field of the answer is the interval. This answer suits the program, so it is taken
  // over and no correction is written.
  EXPECT_EQ(v7.GetInterval(), 20);
  EXPECT_TRUE(Sent().empty());
  Parse(v7, "PLXV0,NMEARATE,A,0,0,2,60");  // no request pending: ignored
  EXPECT_TRUE(Sent().empty());
  // Past 10 s the next Step may ask for the rate again. That request has to be pending, or the
  // answer below would be ignored like the one before.
  AdvanceTicks(10001);
  v7.Step(0, true);
  Sent();
  Parse(v7, "PLXV0,NMEARATE,A,0,0,2,60");
  // The reported 0,0,2,60 does not suit, so the wanted rate is written back, and the interval kept
  // is the 30 just ordered, not the 60 reported.
  EXPECT_EQ(Sent(), std::vector<std::string>{Framed("PLXV0,NMEARATE,A,1,0,1,30")});
  EXPECT_EQ(v7.GetInterval(), 30);
  // Silent for interval x 3 s + 10 s: absent, and every value forgotten.
  Parse(v7, "PLXV0,MC,A,1.5");
  // With the interval at 30 the limit is 30 x 3 + 10 = 100 s, passed here by one millisecond. The
  // earlier interval of 20 would have given 70 s.
  AdvanceTicks(100001);
  EXPECT_FALSE(v7.Step(0, true));
  EXPECT_EQ(v7.GetValues().mc, kDeviceUnset);
}

TEST_F(Dialects, NorvikSendsATargetOnceAndAMovingOneAfter200m) {
  CNorvikV7 v7;
  Parse(v7, "LXWP1,V7,4711,1.0");
  Sent();
  SInstrumentTarget target;
  target.kind = 4;
  target.name = L"TOW";
  // Angles are held in radians and written as degrees and minutes: 47.5 degrees becomes 4730.000
  // and 8.25 degrees becomes 00815.000.
  target.latitude = 47.5 * M_PI / 180;
  target.longitude = 8.25 * M_PI / 180;
  target.elevation = 432.4;
  CGpsFix fix;
  v7.SendTarget(fix, target);
  EXPECT_EQ(Sent(), std::vector<std::string>{Framed("PLXVTARG,TOW,4730.000,N,00815.000,E,432")});
  v7.SendTarget(fix, target);
  target.latitude += 150 / 6370775.0;
  v7.SendTarget(fix, target);
  EXPECT_TRUE(Sent().empty());
  // The distance counts from the position last sent, not from the last attempt. The steps of 150 m
  // and 100 m add up to 250 m and pass the limit, though neither does so alone.
  target.latitude += 100 / 6370775.0;
  v7.SendTarget(fix, target);
  EXPECT_EQ(Sent().size(), 1u);
  target.latitude = kDeviceUnset;
  v7.SendTarget(fix, target);
  EXPECT_TRUE(Sent().empty());
}

TEST_F(Dialects, LxRecorderTellsItsModels) {
  // The number 14 stands for three models, told apart by the version in the last field: 3.0, 6.5
  // and 2.0 give different types, and not the same cycle end. A model given by name keeps that
  // name and requests no cycle end.
  struct Case {
    const char* body;
    const wchar_t* type;
    int32_t cycleEnd;
  } cases[] = {
      {"LXWP1,14,4711,3.0", L"Colibri", nmea::kLxwp0}, {"LXWP1,14,4711,6.5", L"LX5000", nmea::kRmc},
      {"LXWP1,14,4711,2.0", L"LX7000", nmea::kRmc},    {"LXWP1,11,4711,1.0", L"LX20", nmea::kLxwp0},
      {"LXWP1,18,4711,1.0", L"LX160", nmea::kRmc},     {"LXWP1,42,4711,1.0", L"LX", nmea::kRmc},
      {"LXWP1,COLIBRI,4711,1.0", L"COLIBRI", -1},
  };
  for (const Case& c : cases) {
    CLxRecorder lx;
    TakeCycleEndRequest();
    EXPECT_TRUE(Parse(lx, c.body)) << c.body;
    EXPECT_EQ(lx.GetTypeText(), c.type) << c.body;
    EXPECT_EQ(TakeCycleEndRequest(), c.cycleEnd) << c.body;
  }
  CLxRecorder lx;
  // These names belong to the LX160x and NORVIK classes. Refusing them here keeps one instrument
  // from being claimed by two classes.
  for (const char* body : {"LXWP1,1606,4711,1.0", "LXWP1,V7,4711,1.0"}) EXPECT_FALSE(Parse(lx, body)) << body;
  // The factor 1.0 means no bugs, 0 percent. Factors outside the accepted range, on either side,
  // give the unset value instead of a bound.
  EXPECT_EQ(LxBugsFromFactor(1.0), 0.0);
  EXPECT_EQ(LxBugsFromFactor(1.5), kDeviceUnset);
  EXPECT_EQ(LxBugsFromFactor(0.99), kDeviceUnset);
  Parse(lx, "LXWP1,14,4711,3.0");
  bool changed = false;
  Parse(lx, "LXWP2,1.5,1.2,1.0", &changed);
  EXPECT_TRUE(changed);
  EXPECT_EQ(lx.GetValues().bugs, 0.0);
  AdvanceTicks(90001);
  EXPECT_FALSE(lx.Step(0, true));
}

TEST_F(Dialects, CambridgeClassesShareTheirLogCommand) {
  CDeviceManager manager{CDeviceManager::Slots{}};
  // The three devices hold the same command object. It is what lets the second and third Step see
  // that the log command has already been queued.
  auto commands = std::make_shared<CCambridgeCommands>(manager);
  CCambridgeGpsNav nav(commands);
  CCambridge302 c302(commands);
  CClearNav clearNav(commands);
  AdvanceTicks(5001);
  nav.Step(0, true);
  c302.Step(0, true);
  clearNav.Step(0, true);
  // The three Steps together leave three commands, which is the size of one group; a group for
  // each device would have left nine.
  EXPECT_EQ(manager.GetPendingCommands(), 3);  // one "LOG 0" group for all
  // A GPS-NAV sending $PCAID gets no "NME" group.
  Parse(nav, "PCAIB,1,2");
  EXPECT_TRUE(Parse(nav, "PCAIC,1,2"));
  Parse(nav, "PCAID,N,500,0,0");
  AdvanceTicks(5001);
  EXPECT_TRUE(nav.Step(0, true));
  EXPECT_EQ(manager.GetPendingCommands(), 3);
  CCambridgeGpsNav quiet(commands);
  Parse(quiet, "PCAIB,1,2");
  Parse(quiet, "PCAIC,1,2");
  EXPECT_TRUE(quiet.Step(0, true));
  // This device has sent no $PCAID, so its Step adds the two commands of the "NME" group to the
  // three already waiting.
  EXPECT_EQ(manager.GetPendingCommands(), 5);  // the "NME" group
}

TEST_F(Dialects, CambridgeVariosTakeAndSendMacCready) {
  CDeviceManager manager{CDeviceManager::Slots{}};
  auto commands = std::make_shared<CCambridgeCommands>(manager);
  CCambridge302 c302(commands);
  bool changed = false;
  Parse(c302, "!w,0,0,0,0,0,0,2500,200,0,0,20,0,100", &changed);
  EXPECT_TRUE(changed);
  // The MacCready value arrives in tenths of a knot: 20 is 2.0 kn. On the way out 1.0 m/s is 1.94
  // kn, which is sent as m19.
  EXPECT_NEAR(c302.GetValues().mc, 2.0 * kKn, 1e-9);
  EXPECT_EQ(TakeCycleEndRequest(), nmea::kCambridgeW);
  EXPECT_TRUE(Parse(c302, "PCAID,N,500,0,0"));
  g_settings->polar.mc = 1.0;
  c302.NotifySettings(169, 0);
  EXPECT_EQ(Sent(), std::vector<std::string>{"!g,m19\r\n"});
  c302.PlaySound(3);
  EXPECT_EQ(Sent(), std::vector<std::string>{"!c,1,255,30\r\n"});

  CClearNav clearNav(commands);
  Parse(clearNav, "!w,0,0,0,0,0,0,2500,200,0,0,20,0,95");
  EXPECT_NEAR(clearNav.GetValues().bugs, 5, 1e-9);
  Parse(clearNav, "!w,0,0,0,0,0,0,2500,200,0,0,20,0,60");
  // The field is the performance left, so 95 means 5 percent bugs. A value of 60 would mean 40,
  // but the result stops at 30.
  EXPECT_NEAR(clearNav.GetValues().bugs, 30, 1e-9);
  EXPECT_FALSE(Parse(clearNav, "PCAID,N,500,0,0"));
  EXPECT_TRUE(Parse(clearNav, "PCNIA,500"));
  // Bugs beyond 100 percent must not produce a negative number in the sentence. The MacCready
  // value is still the 1.0 set above, hence m19 again.
  g_settings->polar.bugs = 120;
  clearNav.NotifySettings(169, 0);
  EXPECT_EQ(Sent(), std::vector<std::string>{"!g,m19,b0,u0\r\n"});
}

TEST_F(Dialects, CountingClassesNeedSixSentencesAgainAfterALapse) {
  CCountingDevice zs1(kZanderZs1);
  Parse(zs1, "PZAN1,1534,ZS1-4711");
  // The $PZAN1 before this does not count towards the six, since the fifth $PZAN2 still returns
  // false. No cycle end is requested until the sixth has come.
  for (int i = 0; i < 5; ++i) EXPECT_FALSE(Parse(zs1, "PZAN2,95,10150"));
  EXPECT_EQ(TakeCycleEndRequest(), -1);
  EXPECT_TRUE(Parse(zs1, "PZAN2,95,10150"));
  EXPECT_EQ(TakeCycleEndRequest(), nmea::kPzan2);
  EXPECT_EQ(zs1.GetDeviceId(), L"ZS1-4711");
  CCountingDevice tasman(kTasman);
  for (int i = 0; i < 6; ++i) Parse(tasman, "PTAS1,215,,3000,50");
  EXPECT_TRUE(tasman.Step(0, true));
  AdvanceTicks(90001);
  EXPECT_FALSE(tasman.Step(0, true));
  // One sentence after the lapse is not enough: the count has gone back to the start, although
  // this device had been recognised before.
  EXPECT_FALSE(Parse(tasman, "PTAS1,215,,3000,50"));
}

TEST_F(Dialects, BorgeltTakesValuesOnlyAfterItsIdentity) {
  CBorgelt b50;
  bool changed = true;
  // The same sentence is parsed before and after $PBSER, so the identity alone makes the
  // difference between nothing taken and all three values taken.
  EXPECT_FALSE(Parse(b50, "PBB50,50,0.5,3.0,0,10,1.2,15,0", &changed));
  EXPECT_FALSE(changed);
  EXPECT_EQ(b50.GetValues().mc, kDeviceUnset);
  Parse(b50, "PBSER,4711");
  EXPECT_TRUE(Parse(b50, "PBB50,50,0.5,3.0,0,10,1.2,15,0", &changed));
  EXPECT_TRUE(changed);
  EXPECT_NEAR(b50.GetValues().mc, 3.0 * kKn, 1e-12);
  EXPECT_EQ(b50.GetValues().bugs, 10);
  EXPECT_EQ(b50.GetValues().ballast, 1.2);
}

TEST_F(Dialects, WesterboerRoundsWhatItSends) {
  const SWesterboerValues v = WesterboerValues(2.37, 35.2, 25);
  // MacCready and wing loading go out in tenths, coarsely rounded: 23.7 becomes 20 and 352 becomes
  // 350. Bugs of 25 stop at the upper bound of 20. The next group reaches the other bounds: 60 for
  // MacCready, 200 for the loading and 0 for bugs.
  EXPECT_EQ(v.mc, 20);
  EXPECT_EQ(v.wingLoading, 350);
  EXPECT_EQ(v.bugs, 20);
  EXPECT_EQ(WesterboerValues(9, 10, -3).mc, 60);
  EXPECT_EQ(WesterboerValues(9, 10, -3).wingLoading, 200);
  EXPECT_EQ(WesterboerValues(9, 10, -3).bugs, 0);
  // No wing loading known: the field stays empty, the device keeps its own.
  EXPECT_EQ(WesterboerValues(1, -16384, 0).wingLoading, -1);
  EXPECT_EQ(WesterboerValues(1e13, 1e13, 1e13).mc, 60);  // beyond any integer: the top
  EXPECT_EQ(WesterboerValues(1e13, 1e13, 1e13).bugs, 20);
  CWesterboer vw;
  g_settings->polar.mc = 2.37;
  // A minimum loading of 0 leaves the wing loading unknown, so its field in the sentence below is
  // empty, while MacCready and bugs are still sent.
  g_settings->polar.minLoad = 0;
  g_settings->polar.bugs = 0;
  vw.NotifySettings(169, 0);
  EXPECT_EQ(Sent(), std::vector<std::string>{Framed("PWES4,,20,,,0,,,,")});
}

TEST_F(Dialects, WesterboerGreetsOnceAndTakesItsValues) {
  // Needed to turn the reported wing loading into ballast: 360 tenths are 36.0, and 36.0 / 30
  // gives the 1.2 expected below.
  g_settings->polar.minLoad = 30;
  CWesterboer vw;
  // The greeting waits for the sixth sentence, the one that makes the device recognised; until
  // then nothing may be written to the port.
  for (int i = 0; i < 5; ++i) EXPECT_FALSE(Parse(vw, "PWES0,1,15,0,0,0,0,850,0,0,1000"));
  EXPECT_TRUE(Sent().empty());
  EXPECT_TRUE(Parse(vw, "PWES0,1,15,0,0,0,0,850,0,0,1000"));
  EXPECT_EQ(Sent(), std::vector<std::string>{Framed("PWES4,1,,,,,,,,")});
  bool changed = false;
  Parse(vw, "PWES1,0,25,0,0,0,4,360,10", &changed);
  EXPECT_TRUE(changed);
  EXPECT_EQ(vw.GetValues().mc, 2.5);
  EXPECT_NEAR(vw.GetValues().ballast, 1.2, 1e-12);
  EXPECT_EQ(vw.GetVolume(), 50);
  Parse(vw, "PWES1,0,25,0,0,0,4,,12", &changed);  // no field 7: ballast stays
  EXPECT_NEAR(vw.GetValues().ballast, 1.2, 1e-12);
  EXPECT_EQ(vw.GetValues().bugs, 12);
  Parse(vw, "PWES1,0,25,0,0,0,10000000000000,,12");  // no integer holds it: the volume stays
  EXPECT_EQ(vw.GetVolume(), 50);
  Parse(vw, "PWES0,1,15,0,0,0,0,850,0,0,1000");
  EXPECT_TRUE(Sent().empty());  // greeted once, before any $PWES1
}
