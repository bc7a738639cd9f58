// The "Target" thread's own warnings: the landing-gear reminders with their
// repeat and re-arm rules and recovery file, and the altitude-approach notice.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "config/settings/Settings.h"
#include "core/geo/TerrainElevation.h"
#include "flight/target/AltitudeNotice.h"
#include "flight/target/GearWarning.h"
#include "input/fix/GpsFix.h"
#include "platform/os/thread/sync.h"
#include "tests/flight/support/fix_builder.h"
#include "tests/flight/support/queued_kinds.h"
#include "tests/support/temp_device_root.h"

namespace {
// Checks gear reminders, altitude notices and weather stations against made-up fixes, with no
// receiver behind them. The gear tests share a fixture that freezes the tick clock, feeds a fix,
// the climb and a flat terrain to Check, then looks in a registered queue for the notice. The
// altitude test calls a plain function on a table of cases, and the station test moves time
// through the fixes given to Update.
constexpr double kTargetWarningsTestUnset = -16384.0;
constexpr int kGearKind = 46;

// Ground at 250 m everywhere, the same height Flying puts in the fix, so a case changes only the
// spread that Check gets through the out pointer.
struct FlatOr : ITerrainElevation {
  double spread = 0;
  double GetElevation(double, double, double* out) const override {
    if (out) *out = spread;
    return 250;
  }
};

class GearWarning : public mvtest::TempDeviceRoot {
 protected:
  void SetUp() override {
    TempDeviceRoot::SetUp();
    // With the ticks frozen, time moves only when a test sets the offset, so the repeat interval
    // can be stepped exactly; the offset set here equals the starting value of tick.
    plat::FreezeTicks(true);
    plat::SetTickOffset(1000);
  }
  void TearDown() override {
    plat::SetTickOffset(0);
    plat::FreezeTicks(false);
    TempDeviceRoot::TearDown();
  }
  // A flying fix: airspeed, altitude and the ground below (height above it = altitude - 250).
  static CGpsFix Flying(double airspeed, double altitude) {
    CGpsFix fix = mvtest::GoodFix(0);
    fix.flags = fix::kFlying;
    fix.airspeed = airspeed;
    fix.navigationAltitude = altitude;
    fix.terrainElevation = 250;
    return fix;
  }
  // Takes the notice out as well as reporting it, so that each call answers only for the checks
  // since the previous one.
  bool Posted() {
    const bool posted = queue.Has(kGearKind);
    queue.queue.RemoveKind(kGearKind, false);
    return posted;
  }
  mvtest::ScopedQueue queue;
  CGearWarning warning;
  uint32_t tick = 1000;
};

TEST_F(GearWarning, LowAndSinkingWarnsOnceUntilClimbedClearAndThreeMinutesPassed) {
  struct Step {
    const char* what;
    double airspeed, altitude, climb;
    uint32_t afterMs;
    bool posted;
  };
  // The rows build on each other and must stay in order. The first warning comes at tick 1000; the
  // fourth row, at 4000, is low and sinking again but too early, and the fifth, at 184000, is 183
  // s after the first and warns.
  const Step steps[] = {
      {"low, slow, trace empty", 25, 400, kTargetWarningsTestUnset, 0, true},
      {"still low: disarmed", 25, 380, -1.0, 1000, false},
      {"climbed 450 m above ground, above the re-arm altitude 600 m", 30, 700, 2.0, 1000, false},
      {"low again within three minutes", 25, 400, -1.0, 1000, false},
      {"three minutes after the last warning", 25, 400, -1.0, 180000, true},
      {"climbing out: not sinking", 25, 400, -0.2, 1000, false},
  };
  FlatOr flat;
  for (const Step& s : steps) {
    tick += s.afterMs;
    plat::SetTickOffset(tick);
    warning.Check(Flying(s.airspeed, s.altitude), SGearInputs{kTargetWarningsTestUnset, kTargetWarningsTestUnset, s.climb}, &flat);
    EXPECT_EQ(Posted(), s.posted) << s.what;
  }
}

TEST_F(GearWarning, NoWarningWhenFastHighOrOverUnevenGround) {
  struct Case {
    const char* what;
    double airspeed, altitude, spread;
  };
  // Each row spoils one condition of the 25, 400, 0 situation that does warn: airspeed 36, 210 m
  // above ground instead of 150, or a spread of 30.
  const Case cases[] = {{"fast", 36, 400, 0}, {"high", 25, 460, 0}, {"hills", 25, 400, 30}};
  for (const Case& c : cases) {
    CGearWarning fresh;
    FlatOr terrain;
    terrain.spread = c.spread;
    fresh.Check(Flying(c.airspeed, c.altitude), SGearInputs{kTargetWarningsTestUnset, kTargetWarningsTestUnset, -1.0}, &terrain);
    EXPECT_FALSE(Posted()) << c.what;
    // A check that was held back must not use up the reminder, so it stays armed for a later fix.
    EXPECT_TRUE(fresh.IsLowArmed()) << c.what;
  }
}

TEST_F(GearWarning, ItsStateSurvivesARestart) {
  CGearWarning restarted;
  EXPECT_FALSE(restarted.Load());  // nothing to read without settings
  CSettings settings(true);
  CSettings* const saved = g_settings;
  // Save and Load work through the global settings, so these stay in place until both have run.
  g_settings = &settings;
  FlatOr flat;
  warning.Check(Flying(25, 400), SGearInputs{kTargetWarningsTestUnset, kTargetWarningsTestUnset, -1.0}, &flat);
  ASSERT_TRUE(warning.Save(true));
  ASSERT_TRUE(restarted.Load());
  EXPECT_FALSE(restarted.IsLowArmed());
  EXPECT_TRUE(restarted.IsTakeoffArmed());
  EXPECT_DOUBLE_EQ(restarted.GetRearmAltitude(), 600);
  restarted.Reset();
  EXPECT_TRUE(restarted.IsLowArmed());
  g_settings = saved;
}

// The Reader resets the reminders at take-off while the "Target" thread checks
// and saves them: ThreadSanitizer sees every access under one rule.
TEST_F(GearWarning, AResetDuringChecksIsNoRace) {
  CSettings settings(true);
  CSettings* const saved = g_settings;
  g_settings = &settings;
  FlatOr flat;
  std::atomic<bool> stop{false};
  std::thread reader([&] {
    while (!stop) warning.Reset();
  });
  for (int i = 0; i < 500; ++i) {
    warning.Check(Flying(25, 400), SGearInputs{400.0, 1.0, -1.0}, &flat);
    warning.Save(true);
    Posted();
  }
  stop = true;
  // The join comes before the locals go out of scope, as the reader thread uses stop and warning
  // by reference.
  reader.join();
  g_settings = saved;
}

TEST(AltitudeApproach, TheWatchedAltitudeAndTheBandAboveIt) {
  SAltitudeWatch watch;
  watch.on = true;
  watch.altitude = 3000;
  watch.seconds = 60;
  struct Case {
    double altitude, climb;
    int seconds;
    bool due;
  };
  // The band holds its lower edge and not its upper: 3000 and 3199 are due, 3200 is not. From
  // below, climb times seconds is added: 2880 + 2.0 * 60 = 3000 just reaches the watched altitude.
  const Case cases[] = {
      {3000, kTargetWarningsTestUnset, 60, true},  {3200, kTargetWarningsTestUnset, 60, false}, {3199, kTargetWarningsTestUnset, 60, true},
      {2880, 2.0, 60, true},     // 120 m of climb ahead
      {2880, 2.0, 0, false},     // no look-ahead: the present altitude only
      {2999, -1.0, 60, false},
  };
  for (const Case& c : cases) {
    watch.seconds = c.seconds;
    EXPECT_EQ(IsApproachingAltitude(c.altitude, c.climb, watch), c.due) << c.altitude << " " << c.climb;
  }
  watch.on = false;
  EXPECT_FALSE(IsApproachingAltitude(3000, kTargetWarningsTestUnset, watch));
}
}  // namespace

#include "flight/traffic/WeatherContainer.h"

namespace {
TEST(WeatherStations, KeptForTwelveMinutesAndNeverFromTheFuture) {
  CWeatherContainer stations;
  EXPECT_EQ(stations.FindOrCreate(L"LOWG", true), nullptr);  // no fix yet
  stations.Update(mvtest::GoodFix(0));
  for (const wchar_t* id : {L"LOWG", L"EDHL"}) {
    CWeatherInfo* station = stations.FindOrCreate(id, true);
    ASSERT_NE(station, nullptr);
    // A station comes back locked and referenced, so both calls are needed before the next Update.
    station->Unlock(ITF_LOCK_EXCLUSIVE);
    station->Release();
  }
  stations.Update(mvtest::GoodFix(100));
  // The id matches in either case, and the lookup itself renews the report time. At 721 s LOWG is
  // therefore 621 s old and stays, while EDHL, last reported at 0 s, goes.
  CWeatherInfo* again = stations.FindOrCreate(L"lowg", false);  // reported anew at 100 s
  ASSERT_NE(again, nullptr);
  again->Unlock(ITF_LOCK_EXCLUSIVE);
  again->Release();
  stations.Update(mvtest::GoodFix(720));
  EXPECT_EQ(stations.GetCount(), 2);  // EDHL exactly 720 s old stays
  stations.Update(mvtest::GoodFix(721));
  EXPECT_EQ(stations.GetCount(), 1);
  stations.Update(mvtest::GoodFix(50));  // a fix before LOWG's report: the report is from the future
  EXPECT_EQ(stations.GetCount(), 0);
}
}  // namespace
