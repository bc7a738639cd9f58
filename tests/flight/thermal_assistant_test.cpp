// The thermal assistant's circle statistics: automatic opening, the
// best-lift alert and its arming.
#include <gtest/gtest.h>

#include <cmath>

#include "config/settings/Settings.h"
#include "flight/assist/ThermalAssistant.h"
#include "tests/flight/support/fix_builder.h"
#include "tests/flight/support/queued_kinds.h"

namespace {
using mvtest::GoodFix;

// Circling at 15 deg/s: 24 fixes a circle. The climb varies around the
// circle by `amplitude`, best towards the track `bestTrack`.
struct Circler {
  CThermalAssistant assistant;
  double turn = 0.001;  // off the exact circle boundaries
  int second = 0;
  double rate = 15 * geo::kDegToRad;

  bool Step(double amplitude, double bestTrack = 1.0) {
    CGpsFix fix = GoodFix(second++);
    fix.flags = fix::kFlying | fix::kCirclingRight;
    turn += rate;
    fix.turnAngle = -turn;
    fix.turnRate = -rate;
    fix.circleCount = static_cast<int32_t>(turn / geo::kTwoPi);
    fix.track = std::fmod(turn, geo::kTwoPi);
    fix.vario = 1.0 + amplitude * std::sqrt(2.0) * std::cos(fix.track - bestTrack);
    return assistant.OnFix(fix);
  }
  int Circle(double amplitude, mvtest::ScopedQueue& notices, int& opened) {
    int alerts = 0;
    for (int i = 0; i < 24; ++i) {
      notices.queue.RemoveAll();
      opened += Step(amplitude);
      alerts += notices.Has(CThermalAssistant::kAlertKind);
    }
    return alerts;
  }
};

TEST(ThermalAssistant, OpensOnceAfterAThirdOfACircleAndAlertsOnlyAfterAVariedCircle) {
  mvtest::ScopedQueue notices;
  Circler c;
  int opened = 0;
  // The first circle: no best-lift direction yet, so no alert; the view opens once.
  EXPECT_EQ(c.Circle(2.5, notices, opened), 0);
  EXPECT_EQ(opened, 1);
  // Its climb varied by 2.5 m/s (above "VarioSound" 2.0): one alert in the next.
  EXPECT_EQ(c.Circle(1.5, notices, opened), 1);
  // That circle varied by 1.5 m/s only: the one after stays silent.
  EXPECT_EQ(c.Circle(1.5, notices, opened), 0);
  EXPECT_EQ(opened, 1);
  EXPECT_NEAR(c.assistant.GetState().lastDeviation, 1.5, 0.01);
  EXPECT_NEAR(c.assistant.GetState().lastBestTrack, 1.0, 0.14);

  // Straight flight resets: the next circling may open the view again.
  CGpsFix straight = GoodFix(1000);
  straight.flags = fix::kFlying;
  EXPECT_FALSE(c.assistant.OnFix(straight));
  c.turn = 0.001;
  for (int i = 0; i < 10; ++i) opened += c.Step(0);
  EXPECT_EQ(opened, 2);
}

TEST(ThermalAssistant, TheAlertComesTurnRateTimesSoundSecondsBeforeTheBestLift) {
  mvtest::ScopedQueue notices;
  Circler c;
  int opened = 0;
  c.Circle(3.0, notices, opened);
  // 0.26 rad/s x 4 s: about 60 degrees ahead of the best track 1.0 rad.
  for (int i = 0; i < 24; ++i) {
    notices.queue.RemoveAll();
    c.Step(0);
    if (notices.Has(CThermalAssistant::kAlertKind)) {
      // The first fix of the turn within the alert angle of the best lift.
      const double ahead = std::fabs(std::remainder(c.turn - c.assistant.GetState().lastBestTrack, geo::kTwoPi));
      EXPECT_LT(ahead, 4 * c.rate);
      EXPECT_GE(ahead, 3 * c.rate);
      return;
    }
  }
  FAIL() << "no alert";
}

}  // namespace

#include "flight/assist/ThermalAssistantCheck.h"
#include "flight/stats/FltStat.h"
#include "tests/flight/support/posted_windows.h"

namespace {

// The "Target" thread's step: nothing before the soaring start; once soaring,
// the assistant's wish for the thermal view reaches the thread's window (0x479).
TEST(ThermalAssistant, TheTargetThreadsStepRunsItOnlyWhileSoaring) {
  mvtest::ScopedQueue notices;
  mvtest::PostedWindows windows;
  const plat::HWND view = mvtest::PostedWindows::Window(0x10);
  windows.alive = {view};
  CTargetThread thread(nullptr);
  thread.AddWindow(view);
  CThermalAssistant assistant;
  const auto requests = [&] {
    for (const auto& post : windows.posts) EXPECT_EQ(post.second, 0x479u);
    return static_cast<int>(windows.posts.size());
  };
  CThermalAssistantCheck check(assistant, thread);
  GetFltStat().SetStartTime(-16384.0);
  CGpsFix fix = GoodFix(0);
  fix.flags = fix::kFlying | fix::kCirclingRight;
  fix.turnAngle = -2.5;  // past a third of a circle
  fix.turnRate = -0.26;
  fix.circleCount = 0;
  fix.track = 1.0;
  fix.vario = 1.0;
  check.OnTargetFix(fix);
  EXPECT_EQ(requests(), 0) << "not soaring yet";
  EXPECT_EQ(assistant.GetState().samples, 0);
  GetFltStat().SetStartTime(fix.time);
  check.OnTargetFix(fix);
  EXPECT_EQ(requests(), 1);
  EXPECT_EQ(assistant.GetState().samples, 1);
  check.OnTargetFix(fix);
  EXPECT_EQ(requests(), 1) << "once per circling";
  GetFltStat().SetStartTime(-16384.0);
}

}  // namespace
