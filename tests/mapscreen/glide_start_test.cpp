/*
 * Checks the texts, marker and colour of the final glide symbol before and after a task's start.
 * The symbol reads the one active task shared by the program, so each test sets fields there,
 * calls Update with the fixture's fix and target, and reads the results back. The fixture saves
 * the task's options beforehand and resets the other fields afterwards, so that no start rule
 * leaks into the next test.
 */
#include <gtest/gtest.h>

#include "input/fix/GpsFix.h"
#include "mapscreen/symbols/FinalGlideSym.h"
#include "waypoints/target/TargetData.h"
#include "waypoints/tasks/ActiveTask.h"
#include "tests/mapscreen/support/symbol_fixture.h"

using mvtest::SymbolsTest;

namespace {

// Times are counted in days, so a second is 1/86400.
constexpr double kSecond = 1.0 / 86400;

// The active task before its start, put back as it was after the test.
class GlideStartTest : public SymbolsTest {
 protected:
  // The base SetUp goes first because the settings and the symbol come from it. The options are
  // copied before a test changes them.
  void SetUp() override {
    SymbolsTest::SetUp();
    g_settings = settings.get();
    settings->polar.mc = 1.5;
    glide = Item<CFinalGlideSym>(14);
    target.kind = kTargetTaskPoint;
    target.distance = 12000;
    fix.time = 46000.5;
    fix.groundSpeed = 25;
    saved = Task().options;
  }
  // -16384.0 marks a value as unset. g_settings is cleared before the base TearDown, while the
  // settings it points to are still there.
  void TearDown() override {
    Task().options = saved;
    Task().currentPoint = 0;
    Task().belowTimeLeft = 0;
    Task().openGateTime = Task().nextGateTime = -16384.0;
    Task().distanceToGo = Task().heightToFinish = Task().requiredGlideRatio = -16384.0;
    Task().arrivalMargin = Task().arrivalMarginBestGlide = -16384.0;
    g_settings = nullptr;
    SymbolsTest::TearDown();
  }
  static CActiveTask& Task() { return GetActiveTask(); }
  CFinalGlideSym* glide = nullptr;
  CTargetDataBase target;
  CGpsFix fix;
  CTaskOptions saved;
};

TEST_F(GlideStartTest, BeforeAGateStartTheWindowTimeRunsFromMinusToPlus) {
  Task().options.firstGateTime = 0.5;
  Task().options.gateInterval = 600;
  Task().options.nearFinish = true;
  // With no gate open yet, the time to the next one counts down: 30 s ahead gives -0'30". Once one
  // is open, the time since it opened counts up: 10 s, with the next gate 590 s off, makes the
  // interval of 600. With neither time, dashes are shown.
  const struct {
    double next, open;
    const wchar_t* line1;
  } cases[] = {
      {fix.time + 30 * kSecond, -16384.0, L"-0'30\""},
      {fix.time + 590 * kSecond, fix.time - 10 * kSecond, L"+ 0'10\""},
      {-16384.0, -16384.0, L"---"},
  };
  for (const auto& c : cases) {
    Task().nextGateTime = c.next;
    Task().openGateTime = c.open;
    glide->Update(&fix, nullptr, &target, 0);
    EXPECT_EQ(glide->GetText(0), c.line1);
    EXPECT_EQ(glide->GetText(1).substr(0, 1), L"I");
    if (c.next != -16384.0) EXPECT_EQ(glide->GetLine1Colour(), 0u);
  }
}

TEST_F(GlideStartTest, AStartSpeedLimitCountsTheExcessInChevrons) {
  Task().options.nearFinish = true;
  Task().options.maxStartGroundSpeed = 100 / 3.6;
  // The marker's sign tells over from under the limit. An excess of just 0.5 km/h already gives 1,
  // and 255 is red in a COLORREF.
  const struct {
    double overKmh;
    int32_t marker;
    plat::COLORREF colour;
  } cases[] = {{12, 5, 255}, {20, 6, 255}, {0.5, 1, 255}, {-1.5, -1, 0}, {-30, -6, 0}};
  for (const auto& c : cases) {
    fix.groundSpeed = (100 + c.overKmh) / 3.6;
    glide->Update(&fix, nullptr, &target, 0);
    EXPECT_EQ(glide->GetMarker(), c.marker) << c.overKmh;
    EXPECT_EQ(glide->GetLine1Colour(), c.colour) << c.overKmh;
    EXPECT_EQ(glide->GetText(1).substr(0, 1), L"G") << c.overKmh;
  }
}

TEST_F(GlideStartTest, TheBelowAltitudeCountdownGoesBeforeTheOtherStartRules) {
  Task().options.belowTime = 120;
  Task().options.belowAltitude = 1000;
  // A gate start is set up as well, so the countdown's texts prove that it takes precedence.
  Task().options.firstGateTime = 0.5;
  Task().options.gateInterval = 600;
  Task().belowTimeLeft = 45;
  Task().belowAltitudeMargin = 230;
  glide->Update(&fix, nullptr, &target, 0);
  EXPECT_EQ(glide->GetText(0), L"45s");
  EXPECT_EQ(glide->GetText(1), L"B1.5");
  EXPECT_EQ(glide->GetText(2), L"+230");
  // The marker is a tenth of the margin: 230 / 10 = 23.
  EXPECT_EQ(glide->GetMarker(), 23);
}

TEST_F(GlideStartTest, AStartedTaskShowsTheTaskGlide) {
  Task().currentPoint = 2;
  Task().distanceToGo = 50000;
  Task().heightToFinish = 1000;
  Task().requiredGlideRatio = 42;
  Task().arrivalMargin = 180;
  Task().arrivalMarginBestGlide = 320;
  glide->Update(&fix, nullptr, &target, 0);
  // The glide ratio to the finish is 50000 / 1000 = 50, which is 8 more than the required 42.
  EXPECT_EQ(glide->GetMarker(), 8);
  EXPECT_EQ(glide->GetText(1), L"T 1.5");
  EXPECT_EQ(glide->GetText(2), L"+180");
  EXPECT_EQ(glide->GetText(3), L"+320");
}

}  // namespace
