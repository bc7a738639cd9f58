// The flight statistics: take-off time, soaring start by start type, engine
// runs, ground averaging with the launch elevation, record values, texts and
// the recovery file.
#include <gtest/gtest.h>

#include "config/settings/Settings.h"
#include "flight/FlightSettings.h"
#include "flight/computer/FlightServices.h"
#include "flight/fix/FixProcessingHooks.h"
#include "flight/stats/EngineQuestion.h"
#include "flight/stats/FltStat.h"
#include "flight/trace/FlightTrace.h"
#include "input/InputSettings.h"
#include "tests/input/support/tick_control.h"
#include "tests/flight/support/fix_builder.h"
#include "tests/flight/support/queued_kinds.h"
#include "tests/support/temp_device_root.h"
#include "waypoints/tasks/TaskBase.h"
#include "waypoints/taskpoint/TaskRunPoint.h"

namespace {
using mvtest::GoodFix;
constexpr double kUnset = -16384.0;

class FlightStatistics : public ::testing::Test {
 protected:
  void SetUp() override {
    CreateGlobalSettings();
    SetInputSettings(SInputSettings{});
    trace.Reset(5000);
  }
  void TearDown() override {
    SetEngineSwitch(false);
    SetInputSettings(SInputSettings{});
    DeleteGlobalSettings();
  }
  void SetStartType(int type) {
    auto lock = g_settings->WriteLock();
    g_settings->logger.startType = type;
  }
  // One fix through the statistics and then into the trace, as the Reader does.
  CGpsFix Fly(int second, double altitude, uint16_t flags, double vario = kUnset, double speed = 25) {
    CGpsFix fix = GoodFix(second);
    fix.navigationAltitude = altitude;
    fix.energyAltitude = altitude;
    fix.gpsAltitude = altitude;
    fix.groundSpeed = speed;
    fix.vario = vario;
    fix.flags = flags;
    stat.OnFix(fix, false);
    trace.AddFix(fix, false, false);
    return fix;
  }
  void Ground(int from, int to, double altitude = 500) {
    for (int s = from; s < to; ++s) Fly(s, altitude, fix::kNoPressureAltitude, kUnset, 0.5);
  }
  double Seconds(double days) const { return (days - mvtest::kStartDay) * mvtest::kDay; }

  CFlightTrace trace;
  CFltStat stat{&trace};
  mvtest::ScopedQueue notices;
};

TEST_F(FlightStatistics, TakeOffIsTheLastGroundFixAndTheDurationCountsFromIt) {
  Ground(0, 30);
  Fly(30, 510, fix::kFlying);
  Fly(90, 700, fix::kFlying);
  const SFltStatValues v = stat.Snapshot();
  EXPECT_NEAR(Seconds(v.takeOffTime), 29, 1e-4);
  EXPECT_NEAR(v.flightDuration, 61, 1e-3);
  EXPECT_NEAR(Seconds(v.lastFlyingTime), 90, 1e-4);
  EXPECT_DOUBLE_EQ(v.takeOffAltitude, 500);
  EXPECT_DOUBLE_EQ(v.highestAltitude, 700);
}

TEST_F(FlightStatistics, StartTypeZeroSoarsFromTheFirstFlyingFixWithoutEngine) {
  SetStartType(0);
  Ground(0, 10);
  Fly(10, 500, fix::kFlying | fix::kEngineRunning);
  EXPECT_EQ(stat.GetStartTime(), kUnset);
  Fly(11, 505, fix::kFlying);
  EXPECT_NEAR(Seconds(stat.GetStartTime()), 11, 1e-4);
  // The fix joins the trace after the statistics: the newest point then.
  EXPECT_DOUBLE_EQ(stat.Snapshot().soaringStartAltitude, 500);
}

TEST_F(FlightStatistics, AnAerotowClimbIsNoSoaringStartUntilTheGliderCirclesHighEnough) {
  Ground(0, 10, 500);
  int s = 10;
  for (; s < 200; ++s) Fly(s, 500 + (s - 10) * 3, fix::kFlying, 3.0);  // straight climb on tow
  EXPECT_EQ(stat.GetStartTime(), kUnset);
  Fly(s++, 1070, fix::kFlying | fix::kCirclingLeft, 1.0);
  EXPECT_NEAR(Seconds(stat.GetStartTime()), 200, 1e-4);
  // Circling low (not 100 m above the ground) or sinking gently starts nothing.
  stat.SetStartTime(kUnset);
  Fly(s++, 590, fix::kFlying | fix::kCirclingLeft, 1.0);
  Fly(s++, 1000, fix::kFlying, -0.5);
  EXPECT_EQ(stat.GetStartTime(), kUnset);
  Fly(s++, 1000, fix::kFlying, -1.0);
  EXPECT_NEAR(Seconds(stat.GetStartTime()), s - 1, 1e-4);
}

TEST_F(FlightStatistics, OnlyAnEngineRunOfMoreThanTenSecondsEndsTheSoaring) {
  SetStartType(0);
  Ground(0, 5);
  int s = 5;
  for (; s < 20; ++s) Fly(s, 800, fix::kFlying);
  ASSERT_NE(stat.GetStartTime(), kUnset);
  for (int i = 0; i < 6; ++i) Fly(s++, 800, fix::kFlying | fix::kEngineRunning);  // 5 s
  Fly(s++, 800, fix::kFlying);
  EXPECT_NE(stat.GetStartTime(), kUnset);
  EXPECT_FALSE(notices.Has(29));
  for (int i = 0; i < 13; ++i) Fly(s++, 800, fix::kFlying | fix::kEngineRunning);  // 12 s
  EXPECT_EQ(stat.GetStartTime(), kUnset);
  EXPECT_TRUE(notices.Has(29));
  EXPECT_NEAR(stat.Snapshot().engineTime * mvtest::kDay, 5 + 12, 1e-3);
}

TEST_F(FlightStatistics, WithTheEngineSwitchOnThePilotIsAskedAndASoaringFixClearsTheQuestion) {
  Ground(0, 5, 500);
  SetEngineSwitch(true);
  Fly(5, 900, fix::kFlying | fix::kCirclingLeft | fix::kEngineRunning);
  EXPECT_TRUE(notices.Has(24));
  EXPECT_EQ(stat.GetStartTime(), kUnset);
  SetEngineSwitch(false);
  Fly(6, 905, fix::kFlying | fix::kCirclingLeft);
  EXPECT_NE(stat.GetStartTime(), kUnset);
  EXPECT_FALSE(notices.Has(24));
}

// The pilot's "off" answers the question at once, before any fix: left shown,
// a second press at it would turn the engine on again. Switched on again, the
// engine is not asked about until a fix says so.
TEST_F(FlightStatistics, SwitchingTheEngineOffTakesTheQuestionAwayAtOnce) {
  Ground(0, 5, 500);
  SetEngineSwitch(true);
  Fly(5, 900, fix::kFlying | fix::kCirclingLeft | fix::kEngineRunning);
  ASSERT_TRUE(notices.Has(kEngineQuestionKind));
  EXPECT_FALSE(ToggleEngineSwitch());
  EXPECT_FALSE(GetEngineSwitch());
  EXPECT_FALSE(notices.Has(kEngineQuestionKind));
  // A fix assembled before the switch still carries the engine: no question.
  Fly(6, 905, fix::kFlying | fix::kCirclingLeft | fix::kEngineRunning);
  EXPECT_FALSE(notices.Has(kEngineQuestionKind));
  EXPECT_TRUE(ToggleEngineSwitch());
  EXPECT_FALSE(notices.Has(kEngineQuestionKind));
  PostEngineQuestion();
  EXPECT_TRUE(notices.Has(kEngineQuestionKind));
}

// The logger down again with the flight not yet closed: the landing countdown.
struct LandingLogger : CLoggerStateSource {
  int GetLoggerState() const override { return 2; }
  bool IsTouchedDown() const override { return down; }
  bool down = false;
};

// A flight that never met the soaring start asks the pilot every ten seconds;
// down again it neither asks nor leaves its question waiting.
TEST_F(FlightStatistics, NotSoaringYetIsAskedInTheAirButNotOnceDownAgain) {
  LandingLogger logger;
  SetLoggerStateSource(&logger);
  mvtest::AdvanceTicks(11000);
  Ground(0, 5, 500);
  int s = 5;
  for (; s < 700; ++s) Fly(s, 500, fix::kFlying, 0.0);  // straight at launch height: no soaring start
  EXPECT_TRUE(notices.Has(41)) << "after ten minutes in the air";
  logger.down = true;
  for (int i = 0; i < 2; ++i) {
    mvtest::AdvanceTicks(11000);
    Fly(s++, 500, fix::kFlying, 0.0, 0.0);
    EXPECT_FALSE(notices.Has(41)) << "fix " << i << " on the ground";
  }
  SetLoggerStateSource(nullptr);
}

TEST_F(FlightStatistics, GroundAveragingRestartsWhenTheGliderIsMoved) {
  double latitude = 0.8, longitude = 0.15;
  for (int s = 0; s < 20; ++s) {
    CGpsFix fix = GoodFix(s, latitude, longitude);
    fix.groundSpeed = 0.2;
    fix.gpsAltitude = 480;
    stat.OnFix(fix, false);
  }
  EXPECT_EQ(stat.Snapshot().groundSamples, 20) << "the first fix starts the averaging";
  mvtest::MoveBy(latitude, longitude, 60, 0);
  CGpsFix moved = GoodFix(20, latitude, longitude);
  moved.groundSpeed = 0.2;
  moved.gpsAltitude = 480;
  stat.OnFix(moved, false);
  const SFltStatValues v = stat.Snapshot();
  EXPECT_EQ(v.groundSamples, 1);
  EXPECT_DOUBLE_EQ(v.groundLongitude, longitude);
  EXPECT_DOUBLE_EQ(v.groundGpsAltitude, 480);
}

// The terrain model gives the launch elevation; the pressure altitude is off by 37 m.
struct Terrain : CFlightServices {
  double GetTerrainElevation(double, double) override { return 463.0; }
  void OnAltitudeCalibrated() override { ++calibrations; }
  int calibrations = 0;
};

TEST_F(FlightStatistics, AutoQnhSetsTheDisplayedAltitudeToTheLaunchElevation) {
  Terrain terrain;
  SetFlightServices(&terrain);
  for (int s = 0; s < 80; ++s) {
    CGpsFix fix = GoodFix(s);
    fix.groundSpeed = 0.1;
    fix.gpsAltitude = 470;
    fix.pressureAltitude = 500;
    fix.navigationAltitude = 500 + GetQnhCorrection();
    stat.OnFix(fix, false);
  }
  SetFlightServices(nullptr);
  EXPECT_EQ(terrain.calibrations, 1) << "once, at 70 samples; afterwards it already agrees";
  EXPECT_NEAR(500 + GetQnhCorrection() + GetAltitudeOffset(), 463.0, 1e-9);
  EXPECT_EQ(stat.Snapshot().elevationSource, L"GND");
}

// The task's start as the launch elevation: near the averaged ground
// position and the ground GPS altitude, and above 1 m.
TEST_F(FlightStatistics, TheTaskStartGivesTheLaunchElevationWhenItLiesAtTheLaunch) {
  constexpr double kLat = 0.8, kLon = 0.15;
  for (int s = 0; s < 5; ++s) {
    CGpsFix fix = GoodFix(s, kLat, kLon);
    fix.groundSpeed = 0.2;
    fix.gpsAltitude = 480;
    stat.OnFix(fix, false);
  }
  const struct {
    double east;  // m from the launch
    double elevation;
    bool taken;
  } cases[] = {{0, 470, true}, {240, 470, true}, {260, 470, false},
               {0, 0.5, false}, {0, 579, true}, {0, 581, false}, {0, kUnset, false}};
  for (const auto& c : cases) {
    CTaskBase task;
    CTaskRunPoint* start = CTaskRunPoint::Alloc();
    double lat = kLat, lon = kLon;
    mvtest::MoveBy(lat, lon, c.east, 0);
    start->latitude = lat;
    start->longitude = lon;
    start->elevation = c.elevation;
    task.AddPoint(start);
    start->Release();
    double elevation = -1;
    std::wstring source = L"before";
    EXPECT_EQ(stat.GetTaskStartElevation(task, elevation, source), c.taken) << c.east << " m, " << c.elevation;
    EXPECT_EQ(source, c.taken ? L"Task" : L"before");
    if (c.taken) EXPECT_EQ(elevation, c.elevation);
  }
  CTaskBase empty;
  double elevation = -1;
  std::wstring source;
  EXPECT_FALSE(stat.GetTaskStartElevation(empty, elevation, source));
}

TEST_F(FlightStatistics, RecordValuesAndTheClimbOverTheLastMinute) {
  Ground(0, 5, 400);
  int s = 5;
  for (; s < 125; ++s) Fly(s, 400 + (s - 5) * 2.0, fix::kFlying, 2.0, 20 + s * 0.1);  // climbing 2 m/s
  for (; s < 245; ++s) Fly(s, 640 - (s - 125) * 1.0, fix::kFlying, -1.0, 30);         // sinking 1 m/s
  const SFltStatValues v = stat.Snapshot();
  EXPECT_NEAR(v.bestClimb, 2.0, 1e-6);
  EXPECT_NEAR(v.worstClimb, -1.0, 1e-6);
  EXPECT_DOUBLE_EQ(v.highestAltitude, 640);
  EXPECT_NEAR(Seconds(v.highestAltitudeTime), 125, 1e-4);
  EXPECT_NEAR(v.fastestGroundSpeed, 32.4, 1e-9);
  EXPECT_GT(v.altitudeIntegral, 0);
}

// A restart's first fix may carry the GNSS altitude while the trace holds
// pressure altitudes: between two kinds there is no climb and no record.
TEST_F(FlightStatistics, AClimbIsOnlyMeasuredBetweenAltitudesOfOneKind) {
  Ground(0, 5, 400);
  for (int s = 5; s < 100; ++s) Fly(s, 500, fix::kFlying, 0.0);
  Fly(100, 1478, fix::kFlying | fix::kNoPressureAltitude);
  EXPECT_NEAR(stat.Snapshot().bestClimb, 0.0, 1e-6) << "16.3 m/s from a GNSS altitude against pressure altitudes";
  for (int s = 101; s < 170; ++s) Fly(s, 1478 + (s - 100) * 1.0, fix::kFlying | fix::kNoPressureAltitude, 1.0);
  EXPECT_NEAR(stat.Snapshot().bestClimb, 1.0, 1e-6) << "GNSS against GNSS again";
}

TEST_F(FlightStatistics, TextsShowAveragesCirclingShareAndDuration) {
  SFlightStatistics s;
  s.averageVario = 1.84;
  s.circlingTime = 900;
  s.duration = 3600 / mvtest::kDay;
  s.averageSpeed = 20.0;
  std::wstring t1, t2, t3;
  FormatFlightStatistics(t1, t2, t3, s);
  EXPECT_NE(t1.find(L"Avg.vario: 1.8"), std::wstring::npos) << std::string(t1.begin(), t1.end());
  EXPECT_NE(t1.find(L"\r\nAvg.speed: 72.0"), std::wstring::npos);
  EXPECT_NE(t1.find(L"\r\nXC speed: ---"), std::wstring::npos);
  EXPECT_NE(t1.find(L"\r\nDis.flown: ---"), std::wstring::npos);
  EXPECT_EQ(t2, L"Circling: 25%");
  EXPECT_EQ(t3, L"Duration:  1:00:00");
  FormatFlightStatistics(t1, t2, t3, SFlightStatistics{});
  EXPECT_EQ(t2, L"Circling: ---%");
  EXPECT_EQ(t3, L"Duration: --:--:--");
}

class FlightStatisticsRecovery : public mvtest::TempDeviceRoot {};

TEST_F(FlightStatisticsRecovery, RoundTripAndAForeignFileClearsTheValues) {
  CFlightTrace trace;
  trace.Reset(100);
  {
    CFltStat stat(&trace);
    CGpsFix ground = GoodFix(0);
    ground.groundSpeed = 0;
    ground.navigationAltitude = 300;
    stat.OnFix(ground, false);
    CGpsFix flying = GoodFix(10);
    flying.flags = fix::kFlying;
    flying.navigationAltitude = 900;
    stat.OnFix(flying, false);
    stat.SetStartTime(flying.time);
    ASSERT_TRUE(stat.SaveState(true));
  }
  CFltStat restored(&trace);
  ASSERT_TRUE(restored.LoadState());
  SFltStatValues v = restored.Snapshot();
  EXPECT_NEAR((v.takeOffTime - mvtest::kStartDay) * mvtest::kDay, 0, 1e-4);
  EXPECT_DOUBLE_EQ(v.highestAltitude, 900);
  EXPECT_NE(v.soaringStart, kUnset);
  EXPECT_DOUBLE_EQ(v.groundAltitude, 300);

  MakeHostFile("Recovery/mqv_fltstat.rcv", "not ours");
  EXPECT_FALSE(restored.LoadState());
  v = restored.Snapshot();
  EXPECT_EQ(v.takeOffTime, kUnset);
  EXPECT_EQ(v.highestAltitude, kUnset);
  EXPECT_EQ(v.soaringStart, kUnset);
}

}  // namespace
