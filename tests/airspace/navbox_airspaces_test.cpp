// The navboxes' nearest airspaces come from the warning pass's published
// results: the nearest airspace outside with its distance and bearing, and
// the nearest one above or below with its vertical distance.
#include <gtest/gtest.h>

#include <cmath>

#include "airspace/draw/NavBoxAirspaces.h"
#include "airspace/warning/WarningStep.h"
#include "config/settings/Settings.h"
#include "tests/airspace/support/warning_fixture.h"

namespace {

class NavBoxAirspacesTest : public mvtest::WarningPassTest {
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

TEST_F(NavBoxAirspacesTest, TheNearestOutsideAndAboveOrBelow) {
  AddSquare(L"R1", 146, -36, 10000);  // up to 2000 m
  CAirspaceWarningStep step(*db);
  CNavBoxAirspaces nearest(step);
  NavAirspace out;
  EXPECT_FALSE(nearest.GetNearest(false, out)) << "no pass yet";

  // 3 km west of its western side, level inside its limits.
  step.OnFix(FixAt(146, -36, -3000, 5000, 1500, 90));
  step.Step();
  ASSERT_TRUE(nearest.GetNearest(false, out));
  EXPECT_EQ(out.name, L"R1");
  EXPECT_FALSE(out.insideHorizontally);
  EXPECT_NEAR(out.distance, 3000, 30);
  EXPECT_NEAR(out.bearing, M_PI / 2, 0.02);
  EXPECT_FALSE(out.notam);

  // Over it, 500 m above its top.
  step.OnFix(FixAt(146, -36, 5000, 5000, 2500, 90));
  step.Step();
  ASSERT_TRUE(nearest.GetNearest(true, out));
  EXPECT_EQ(out.name, L"R1");
  EXPECT_FALSE(out.insideVertically);
  EXPECT_NEAR(std::fabs(out.vertical), 500, 1);
  EXPECT_FALSE(nearest.GetNearest(false, out)) << "none outside it";
}

}  // namespace
