/*
 * Feeds hand-made fixes to the processor and checks which ones it accepts and what it works out
 * for them: speed, air vector, engine, circling, flight state and climb. A fake flight behind the
 * hooks supplies settings, logger state and the last trace point, and notes the events reported
 * back. The hooks are set globally, so the fixture installs its fake before each test and removes
 * it afterwards, while some tests put in one of their own. An accepted fix has to be handed to the
 * fake's trace before the next one where a result depends on the last trace point; Process does
 * this.
 */
#include "flight/fix/FixProcessing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/geo/Geodesy.h"
#include "flight/fix/FixProcessingHooks.h"
#include "tests/flight/support/trace_point.h"

namespace {
constexpr double kDay = 40479.0;
constexpr double kSecond = 1.0 / 86400.0;
constexpr double kDeg = geo::kDegToRad;

// Has no trace point until Trace is called, so a first fix meets an empty trace.
struct FakeFlight : CFixProcessingHooks {
  bool hasPoint = false;
  STraceFixPoint point;
  SFixProcessingSettings settings;
  int loggerState = 0;
  double startTime = -1.0;
  std::vector<char> events;  // 'T' take-off, 'L' landing, 'S' 'E' 'U' circling start, end, update
  SFixProcessingSettings GetSettings() override { return settings; }
  bool GetLastTracePoint(STraceFixPoint& p) override {
    if (hasPoint) p = point;
    return hasPoint;
  }
  int GetLoggerState() override { return loggerState; }
  double GetStartTime() override { return startTime; }
  void SetStartTime(double time) override { startTime = time; }
  void OnTakeOff(const CGpsFix&) override { events.push_back('T'); }
  void OnLanding(const CGpsFix&) override { events.push_back('L'); }
  void OnCirclingStart(const CGpsFix&) override { events.push_back('S'); }
  void OnCirclingEnd(const CGpsFix&) override { events.push_back('E'); }
  void OnCirclingUpdate(const CGpsFix&) override { events.push_back('U'); }
  // The trace takes the accepted fix as its newest point.
  void Trace(const CGpsFix& fix) {
    hasPoint = true;
    point = mvtest::TracePointOf(fix);
  }
};

class FixProcessing : public ::testing::Test {
 protected:
  // The reset clears what an earlier test left in the state shared between processors; the
  // fixture's own processor is new for each test.
  void SetUp() override {
    SetFixProcessingHooks(&flight);
    ResetFixProcessing();
  }
  // The fake is a member of the fixture and is destroyed after this, so the global pointer must be
  // cleared first.
  void TearDown() override { SetFixProcessingHooks(nullptr); }
  // Flies north at 20 m/s and 1000 m. Latitude is in radians, so metres are multiplied by the
  // inverse earth radius, and time is in days.
  static CGpsFix Good(double seconds, double northMetres = 0) {
    CGpsFix fix;
    fix.quality = fix::k3D;
    fix.time = kDay + seconds * kSecond;
    fix.latitude = 0.8 + northMetres * geo::kInvEarthRadius;
    fix.longitude = 0.2;
    fix.gpsAltitude = 1000;
    fix.groundSpeed = 20;
    fix.track = 0;
    return fix;
  }
  // The processor fills in and corrects the caller's fix, so what reaches the trace is the
  // processed one. A refused fix leaves the trace as it was.
  bool Process(CGpsFix& fix, int mode = 1) {
    const bool accepted = processor.ProcessFix(fix, mode, previous);
    if (accepted) flight.Trace(fix);
    return accepted;
  }
  FakeFlight flight;
  CFixProcessor processor;
  CGpsFix previous;
};
}  // namespace

TEST_F(FixProcessing, RejectedFixes) {
  const struct {
    const char* what;
    void (*change)(CGpsFix&);
    bool accepted;
  } cases[] = {
      {"one second later", [](CGpsFix&) {}, true},
      {"40 s later", [](CGpsFix& f) { f.time += 39 * kSecond; }, false},
      {"earlier than the one before", [](CGpsFix& f) { f.time -= 2 * kSecond; }, false},
      {"GPS altitude 150 m up", [](CGpsFix& f) { f.gpsAltitude += 150; }, false},
      {"GPS altitude 90 m up", [](CGpsFix& f) { f.gpsAltitude += 90; }, true},
      {"pressure altitude 150 m down", [](CGpsFix& f) { f.pressureAltitude = 850; }, false},
      {"1.2 km away", [](CGpsFix& f) { f.latitude += 1200 * geo::kInvEarthRadius; }, false},
      {"0.9 km away", [](CGpsFix& f) { f.latitude += 900 * geo::kInvEarthRadius; }, true},
      {"receiver bad, older than the last good", [](CGpsFix& f) { f.quality = 3; f.time -= 5 * kSecond; }, false},
      {"no position at all", [](CGpsFix& f) { f.latitude = f.longitude = fix::kUnset; }, true},
  };
  // Each case starts afresh with a good fix at 0 s and changes the one at 1 s: adding 39 s makes
  // the gap 40 s, taking off 2 s puts it 1 s before the first. No trace point is set here, so the
  // fixes are judged against each other.
  for (const auto& c : cases) {
    ResetFixProcessing();
    CFixProcessor fresh;
    CGpsFix before = Good(0);
    before.pressureAltitude = 1000;
    CGpsFix last;
    ASSERT_TRUE(fresh.ProcessFix(before, 1, last)) << c.what;
    CGpsFix fix = Good(1);
    fix.pressureAltitude = 1000;
    c.change(fix);
    EXPECT_EQ(fresh.ProcessFix(fix, 1, last), c.accepted) << c.what;
  }
}

// The fix at 41 s is 41 s after the last accepted one but 1 s after the refused one, and that is
// enough.
TEST_F(FixProcessing, AFixIsComparedWithTheOneBeforeEvenWhenThatWasRejected) {
  CGpsFix first = Good(0);
  ASSERT_TRUE(Process(first));
  CGpsFix late = Good(40);
  EXPECT_FALSE(Process(late));
  CGpsFix next = Good(41);
  EXPECT_TRUE(Process(next));
}

// Bad fixes among good ones (a faulty device's sentence with a time standing
// still, or one glitch): each good fix that agrees with the last good one is
// accepted, each bad one refused.
TEST_F(FixProcessing, ABadFixCostsOnlyItself) {
  const struct {
    const char* what;
    std::vector<int> bad;  // the fixes (a second apart) that are bad
  } cases[] = {{"a stuck fix after every good one", {1, 3, 5, 7, 9, 11}},
               {"one glitch", {4}}};
  // A good fix after a bad one disagrees with its neighbour but agrees with the last good one: fix
  // 2 is 2 s and 40 m from fix 0. Together with the test above, agreement with either of the two
  // is enough.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ResetFixProcessing();
    CFixProcessor fresh;
    CGpsFix last;
    for (int n = 0; n < 12; ++n) {
      const bool bad = std::find(c.bad.begin(), c.bad.end(), n) != c.bad.end();
      // Noon of the day, 400 m lower, 2 km away.
      CGpsFix fix = bad ? Good(-3600, 2000) : Good(n, 20.0 * n);
      if (bad) fix.gpsAltitude -= 400;
      EXPECT_EQ(fresh.ProcessFix(fix, 1, last), !bad) << "fix " << n;
    }
  }
}

TEST_F(FixProcessing, ZeroZeroIsNoPosition) {
  CGpsFix fix = Good(0);
  fix.latitude = fix.longitude = 0.0;
  // Whether the fix is accepted is not the point here. The position is replaced by kUnset in the
  // caller's fix, so later code does not take 0/0 for a place.
  Process(fix);
  EXPECT_EQ(fix.quality, fix::kReceiverBad);
  EXPECT_EQ(fix.latitude, fix::kUnset);
  EXPECT_EQ(fix.longitude, fix::kUnset);
}

// Speed is distance over time, held within 10 m/s for each second from the trace point's speed. 60
// m in 2 s would be 30 m/s, but after 2 m/s at most 2 + 20 = 22 is taken; standing still after 30
// m/s gives 30 - 20 = 10. With -16384 as the point's speed there is no such bound, and 30 m in 2 s
// gives 15.
TEST_F(FixProcessing, MissingGroundSpeedFromTheWayFlownWithinWhatAGliderCanDo) {
  const struct {
    const char* what;
    double metres;
    int16_t pointSpeed;  // 0.01 m/s
    double expected;
  } cases[] = {{"30 m in 2 s", 30, -16384, 15.0}, {"60 m in 2 s after 2 m/s", 60, 200, 22.0},
               {"0 m in 2 s after 30 m/s", 0, 3000, 10.0}};
  for (const auto& c : cases) {
    FakeFlight local;
    local.hasPoint = true;
    local.point.time = kDay;
    local.point.latitude = 0.8;
    local.point.longitude = 0.2;
    local.point.groundSpeed = c.pointSpeed;
    SetFixProcessingHooks(&local);
    CFixProcessor fresh;
    CGpsFix last, fix = Good(2, c.metres);
    fix.groundSpeed = fix::kUnset;
    fix.track = fix::kUnset;
    ASSERT_TRUE(fresh.ProcessFix(fix, 1, last)) << c.what;
    EXPECT_NEAR(fix.groundSpeed, c.expected, 1e-3) << c.what;
    // The flag marks the speed as worked out, not received.
    EXPECT_TRUE(fix.flags & fix::kNoGroundSpeed) << c.what;
    // Without movement there is no direction to derive, so the track is checked just for the cases
    // that moved.
    if (c.metres > 10) {
      EXPECT_NEAR(fix.track, 0.0, 0.01) << c.what;
    }
  }
}

// The air vector is the ground vector less the wind, and the wind's direction is where it blows
// from. Flying north at 20 m/s, a south wind of 10 leaves 10 and a north wind makes 30. An east
// wind drifts the glider west, so it heads 10 east and 20 north: 22.4 m/s at about 27 degrees.
TEST_F(FixProcessing, AirVectorFromGroundVectorAndWind) {
  const struct {
    double windFrom, expectedSpeed, expectedHeading;
  } cases[] = {{180, 10, 0}, {0, 30, 0}, {90, std::hypot(20, 10), std::atan2(10, 20)}};
  for (const auto& c : cases) {
    CGpsFix fix = Good(0);
    fix.windSpeed = 10;
    fix.windDirection = c.windFrom * kDeg;
    CFixProcessor fresh;
    CGpsFix last;
    fresh.ProcessFix(fix, 1, last);
    EXPECT_NEAR(fix.airspeed, c.expectedSpeed, 1e-9) << c.windFrom;
    EXPECT_NEAR(fix.heading, c.expectedHeading, 1e-9) << c.windFrom;
  }
}

TEST_F(FixProcessing, EngineNoiseIsClampedAndItsMeanSetsTheEngineFlag) {
  CGpsFix loud = Good(0);
  loud.enl = 1200;
  Process(loud);
  EXPECT_EQ(loud.enl, 999);
  bool engine = false;
  int fixes = 0;
  // Stops at the first fix with the engine flag. By then the counter equals the second of the last
  // fix processed, so fixes + 1 and fixes + 2 below carry on without a gap.
  for (int i = 1; i < 40 && !engine; ++i, ++fixes) {
    CGpsFix fix = Good(i);
    fix.enl = 500;
    Process(fix);
    engine = fix.flags & fix::kEngineRunning;
  }
  EXPECT_TRUE(engine);
  EXPECT_GT(processor.GetEnlMean(), 350);
  EXPECT_GT(fixes, 5) << "the mean rises slowly";

  // With autoEnl off the mean drops to 0 at once and a noise of 500 no longer sets the flag. The
  // engine switch then sets it without any noise given.
  flight.settings.autoEnl = false;
  CGpsFix quiet = Good(fixes + 1);
  quiet.enl = 500;
  Process(quiet);
  EXPECT_EQ(processor.GetEnlMean(), 0.0);
  EXPECT_FALSE(quiet.flags & fix::kEngineRunning);
  flight.settings.engineSwitch = true;
  CGpsFix switched = Good(fixes + 2);
  Process(switched);
  EXPECT_TRUE(switched.flags & fix::kEngineRunning);
}

TEST_F(FixProcessing, CirclingCountsTurnsAndKeepsASlowTurnOnlyInAThermal) {
  flight.startTime = kDay;
  // 10 deg/s to the left (the track decreasing) for 80 s: the smoothed turn
  // rate passes 6 deg/s after about 7 s, and two full turns are counted.
  std::vector<CGpsFix> fixes;
  for (int s = 0; s <= 80; ++s) {
    CGpsFix fix = Good(s);
    // The remainder lies between minus and plus half a turn; negative values are moved up so that
    // the track runs from 0 to a full turn.
    fix.track = std::remainder(-10.0 * s * kDeg, geo::kTwoPi);
    if (fix.track < 0) fix.track += geo::kTwoPi;
    fix.pressureAltitude = 1000 + s;  // climbing
    ASSERT_TRUE(Process(fix)) << s;
    fixes.push_back(fix);
  }
  EXPECT_TRUE(fixes.back().flags & fix::kCirclingLeft);
  // 80 s at 10 degrees is 800 degrees, or 2.2 turns. That counts as 2, and the angle lies between
  // 720 and 810 degrees. Angle and rate are positive although the turn is to the left; the
  // direction is in the flag.
  EXPECT_EQ(fixes.back().circleCount, 2);
  EXPECT_GT(fixes.back().turnAngle, 4 * geo::kPi);
  EXPECT_LT(fixes.back().turnAngle, 4.5 * geo::kPi);
  EXPECT_GT(fixes.back().turnRate, 0);
  EXPECT_EQ(flight.events.front(), 'S');

  // A 4 deg/s turn after this circling, climbing point stays circling ...
  for (int i = 1; i <= 20; ++i) {
    CGpsFix slow = Good(80 + i);
    // fmod keeps the sign of its first argument, so whole turns are added first to keep the track
    // from going negative.
    slow.track = std::fmod(fixes.back().track - 4 * kDeg * i + 4 * geo::kTwoPi, geo::kTwoPi);
    // Goes on climbing 1 m/s from the 1080 m reached above, as the slow turn is kept only in a
    // climb.
    slow.pressureAltitude = 1080 + i;
    Process(slow);
    EXPECT_TRUE(slow.IsCircling()) << i;
  }
  // ... but the same turn in straight flight does not start it.
  CFixProcessor straight;
  // A new processor and an empty trace, so that no circling from the part above is carried over.
  FakeFlight level;
  SetFixProcessingHooks(&level);
  CGpsFix last;
  for (int s = 0; s < 30; ++s) {
    CGpsFix fix = Good(s);
    fix.track = std::fmod(4 * kDeg * s, geo::kTwoPi);
    ASSERT_TRUE(straight.ProcessFix(fix, 1, last));
    // This loop calls the processor directly, so it has to hand each fix to the trace itself.
    level.Trace(fix);
    EXPECT_FALSE(fix.IsCircling()) << s;
  }
}

TEST_F(FixProcessing, TakeOffAndLandingFollowTheLoggersFlightState) {
  // Any state other than 0 counts as flying. Going from 2 to 1 is no event: one take-off is
  // reported at 0 to 2 and one landing at 1 to 0.
  const int states[] = {0, 0, 2, 2, 2, 1, 1, 0, 0};
  for (int s = 0; s < 9; ++s) {
    flight.loggerState = states[s];
    CGpsFix fix = Good(s);
    ASSERT_TRUE(Process(fix));
    EXPECT_EQ((fix.flags & fix::kFlying) != 0, states[s] != 0) << s;
  }
  std::string events(flight.events.begin(), flight.events.end());
  EXPECT_EQ(events, "TL");
}

// After a restart the trace's last point is from before it, of an altitude
// of its own kind: the run's first fix measures no climb across the gap; the
// next one measures its climb again.
TEST_F(FixProcessing, TheRunsFirstFixMeasuresNoClimbAcrossARestart) {
  CGpsFix before = Good(0);
  ASSERT_TRUE(Process(before));
  // The processor and the trace keep their state; just the previous fix is emptied, which is what
  // marks the start of a run.
  previous = CGpsFix();  // the Reader starts a run without a previous fix
  CGpsFix first = Good(20);
  first.gpsAltitude = 1300;
  // The 300 m jump would be refused between neighbouring fixes, where 150 m is already too much,
  // but without a previous fix it is accepted.
  ASSERT_TRUE(Process(first));
  EXPECT_EQ(first.vario, fix::kUnset) << "300 m in 20 s across the restart";
  CGpsFix next = Good(21);
  next.gpsAltitude = 1302;
  ASSERT_TRUE(Process(next));
  // 2 m in the second since the first fix of the run.
  EXPECT_NEAR(next.vario, 2.0, 1e-6);
}
