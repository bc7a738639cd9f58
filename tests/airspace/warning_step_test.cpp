#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "airspace/warning/WarningStep.h"
#include "config/settings/Settings.h"
#include "tests/airspace/support/warning_fixture.h"

namespace {

using namespace airspace;

class WarningStepTest : public mvtest::WarningPassTest {
 protected:
  void SetUp() override {
    WarningPassTest::SetUp();
    CreateGlobalSettings();
    SetNotifyQueue(&queue);
  }
  void TearDown() override {
    SetNotifyQueue(nullptr);
    DeleteGlobalSettings();
    WarningPassTest::TearDown();
  }
};

TEST_F(WarningStepTest, EvaluatesTheNewestFixWithTheProgramSettings) {
  CAirspaceItem* item = AddSquare(L"R1", 146, -36, 10000);
  CAirspaceWarningStep step(*db);
  EXPECT_FALSE(step.Step()) << "no fix yet";
  const CGpsFix at800 = FixAt(146, -36, -800, 5000, 1500, 0);
  step.OnFix(at800);
  EXPECT_TRUE(step.Step());
  EXPECT_FALSE(step.Step()) << "each fix once";
  EXPECT_EQ(item->warningPause, 0) << "800 m is beyond the default 500 m";
  {
    auto lock = g_settings->WriteLock();
    g_settings->warnings.asWarnDis = 1000.0;
  }
  step.OnFix(at800);
  step.Step();
  EXPECT_LT(item->warningPause, 0);
  ASSERT_NE(Warning(), nullptr) << "posted to the program's queue";
  EXPECT_EQ(step.GetPassCount(), 2);

  CGpsFix bad = at800;
  bad.quality = fix::kBad;
  step.OnFix(bad);
  EXPECT_FALSE(step.Step()) << "fixes that are not good are not evaluated";
}

// The pass's time ran out at the last fix and no other comes (the receiver
// went quiet, a replay held): the pass goes on with that fix, and its
// warnings come all the same. A new fix is the next step's, not the old one's.
TEST_F(WarningStepTest, APassLeftUnfinishedGoesOnWithoutANewFix) {
  CAirspaceItem* nearby = AddSquare(L"R1", 146, -36, 10000);
  AddSquare(L"R2", 147, -36, 10000);
  {
    auto lock = g_settings->WriteLock();
    g_settings->warnings.asWarnDis = 1000.0;
  }
  CWarningContext oneAtATime = ProgramWarningContext();
  oneAtATime.maxItems = 1;
  CAirspaceWarningStep step(*db);
  EXPECT_FALSE(step.Continue(oneAtATime)) << "no pass yet";
  const CGpsFix at800 = FixAt(146, -36, -800, 5000, 1500, 0);
  step.OnFix(at800);
  ASSERT_TRUE(step.Step(oneAtATime));
  ASSERT_EQ(step.GetPassCount(), 0) << "the far one first";
  EXPECT_EQ(Warning(), nullptr);
  EXPECT_TRUE(step.Continue(oneAtATime));
  EXPECT_EQ(step.GetPassCount(), 1);
  EXPECT_LT(nearby->warningPause, 0);
  EXPECT_NE(Warning(), nullptr);
  EXPECT_FALSE(step.Continue(oneAtATime)) << "the pass is complete";

  step.OnFix(at800);
  ASSERT_TRUE(step.Step(oneAtATime));
  step.OnFix(at800);
  EXPECT_FALSE(step.Continue(oneAtATime)) << "a new fix waits";
  EXPECT_TRUE(step.Step(oneAtATime));
  EXPECT_EQ(step.GetPassCount(), 2);
}

TEST_F(WarningStepTest, NewSnapshotWhenTheDatabaseChangesAndNotamFilterRefreshed) {
  AddSquare(L"R1", 146, -36, 10000);
  CAirspaceWarningStep step(*db);
  step.OnFix(FixAt(146, -36, -5000, 5000, 1500, 0));
  step.Step();
  ASSERT_EQ(step.GetAirspaceEnum()->GetCount(), 1);
  CAirspaceItem* notam = AddSquare(L"N1", 146.2, -36, 10000, {}, kTypeNotam);
  notam->EditNotam().code[0] = 'F';  // a subject that is not about the airspace
  notam->EditNotam().code[1] = 'A';
  notam->notamFilteredOut = notam->notamHidden = 0;
  g_settings->GetPage(0).showIrrelevant = false;
  step.OnFix(FixAt(146, -36, -5000, 5000, 1500, 0));
  step.Step();
  EXPECT_EQ(step.GetAirspaceEnum()->GetCount(), 2);
  EXPECT_TRUE(notam->notamFilteredOut);
  EXPECT_TRUE(notam->notamHidden);
}

// The NOTAM filter changed in a dialog: a refresh applies it at once, not
// at the next 10 s renewal, and runs a pass on the newest fix though it was evaluated.
TEST_F(WarningStepTest, ARefreshAppliesTheFilterAtOnce) {
  CAirspaceItem* notam = AddSquare(L"N1", 146.2, -36, 10000, {}, kTypeNotam);
  notam->EditNotam().code[0] = 'W';
  notam->EditNotam().code[1] = 'P';
  CAirspaceWarningStep step(*db);
  step.OnFix(FixAt(146, -36, -5000, 5000, 1500, 0));
  step.Step();
  ASSERT_FALSE(notam->notamHidden);
  g_settings->GetPage(0).notamDistance = 1000;  // hide NOTAMs further than 1 km
  step.Step();
  EXPECT_FALSE(notam->notamHidden) << "no new fix, no pass";
  step.Refresh();
  EXPECT_TRUE(notam->notamHidden);
  EXPECT_EQ(step.GetPassCount(), 2);
}

// The Reader hands fixes over while the owner's loop evaluates them.
TEST_F(WarningStepTest, FixesFromAnotherThread) {
  AddSquare(L"R1", 146, -36, 10000);
  CAirspaceWarningStep step(*db);
  std::atomic<bool> done{false};
  std::thread reader([&] {
    for (int i = 0; i < 200; ++i) step.OnFix(FixAt(146, -36, -400 + i, 5000, 1500, 0, 30, mvtest::kNoon + i / 86400.0));
    done = true;
  });
  int evaluated = 0;
  while (!done) evaluated += step.Step();
  reader.join();
  evaluated += step.Step();
  EXPECT_GE(evaluated, 1);
  EXPECT_EQ(step.GetAirspaceEnum()->warning.warnedCount, 1);
}

// The landing starts the warning pass afresh from the Reader thread while the
// owner's loop runs passes: only the step's thread writes the pass state, and
// the next pass after the request begins anew (the degraded notice, given once
// a flight, is given again).
TEST_F(WarningStepTest, ALandingsFreshPassIsMadeByTheStepsOwnThread) {
  AddSquare(L"R1", 146, -36, 10000);
  CAirspaceWarningStep step(*db);
  const CGpsFix noAltitude = FixAt(146, -36, -400, 5000, fix::kUnset);
  const auto degraded = [&] { return Messages(kWarningsDegradedKind).size(); };
  step.OnFix(noAltitude);
  ASSERT_TRUE(step.Step());
  ASSERT_EQ(degraded(), 1u);
  queue.RemoveAll();
  step.OnFix(noAltitude);
  step.Step();
  EXPECT_EQ(degraded(), 0u) << "once a flight";
  step.RequestPassReset();
  step.OnFix(noAltitude);
  step.Step();
  EXPECT_EQ(degraded(), 1u) << "again after the landing";

  std::atomic<bool> done{false};
  std::thread reader([&] {
    for (int i = 0; i < 2000; ++i) {
      step.OnFix(FixAt(146, -36, -400 + i / 10.0, 5000, 1500, 0, 30, mvtest::kNoon + i / 86400.0));
      if (i % 4 == 0) step.RequestPassReset();
    }
    done = true;
  });
  while (!done) step.Step();
  reader.join();
  step.Step();
  EXPECT_EQ(step.GetAirspaceEnum()->warning.warnedCount, 1);
}

}  // namespace
