// The aerobatic box: when it is active, the notices at its limits, and a box
// rebuilt when its settings change in flight.
#include <gtest/gtest.h>

#include <cmath>

#include "config/settings/Settings.h"
#include "flight/assist/AcroBox.h"
#include "input/InputSettings.h"
#include "tests/flight/support/fix_builder.h"
#include "tests/flight/support/queued_kinds.h"

namespace {
constexpr double kLat = 47.0, kLon = 8.0;  // degrees

// A square of 1000 m a side, turned 30 degrees, from 400 to 1200 m. ApplyAcroSettings derives
// boxValid and boxLine from the other values, so it has to run again after each change.
CAcroSettings Box() {
  CAcroSettings s;
  s.enabled = true;
  s.boxLat = kLat;
  s.boxLon = kLon;
  s.boxCrs = 30;
  s.boxDist = 1000;
  s.horzBorder = 50;
  s.minAlt = 400;
  s.maxAlt = 1200;
  s.vertBorder = 100;
  ApplyAcroSettings(s);
  return s;
}

TEST(AcroBoxSettings, ActiveOnlyWithPlausibleBordersAndLimits) {
  EXPECT_TRUE(Box().boxValid);
  EXPECT_DOUBLE_EQ(Box().boxLine, 1000) << "the axis line takes the side length";
  struct Case {
    const char* what;
    void (*change)(CAcroSettings&);
  } cases[] = {
      {"horizontal border 10 m", [](CAcroSettings& s) { s.horzBorder = 10; }},
      {"vertical border 10 m", [](CAcroSettings& s) { s.vertBorder = 10; }},
      {"upper limit not above the lower", [](CAcroSettings& s) { s.maxAlt = s.minAlt; }},
      {"no course", [](CAcroSettings& s) { s.boxCrs = -16384.0; }},
      {"not enabled", [](CAcroSettings& s) { s.enabled = false; }},
  };
  // Each case spoils a single value of a valid box and applies the settings again, so the lost
  // validity comes from that value alone.
  for (const Case& c : cases) {
    CAcroSettings s = Box();
    c.change(s);
    ApplyAcroSettings(s);
    EXPECT_FALSE(s.boxValid) << c.what;
  }
}

class AcroBoxTest : public ::testing::Test {
 protected:
  void SetUp() override {
    CreateGlobalSettings();
    SetInputSettings(SInputSettings{});
    SetBox(Box());
  }
  void TearDown() override { DeleteGlobalSettings(); }
  // The lock is held until the function returns, so the settings are replaced as a whole.
  void SetBox(const CAcroSettings& s) {
    auto lock = g_settings->WriteLock();
    g_settings->acro = s;
  }
  // A fix `east` metres east of the centre (the box's half width is 500 m
  // along its course of 30 degrees) at an altitude.
  CGpsFix At(double along, double across, double altitude, bool flying = true) {
    // Turns the offsets along and across the box into metres east and north. The angle has to
    // match boxCrs in Box(). For 505 m across, that is 437 m east and 252 m south, 5 m outside the
    // side at 500 m.
    double latitude = kLat * geo::kDegToRad, longitude = kLon * geo::kDegToRad;
    const double c = 30 * geo::kDegToRad;
    mvtest::MoveBy(latitude, longitude, along * std::sin(c) + across * std::cos(c),
                   along * std::cos(c) - across * std::sin(c));
    // Each fix is a second later than the one before, in whatever order the test places them.
    CGpsFix fix = mvtest::GoodFix(second++, latitude, longitude);
    fix.navigationAltitude = altitude;
    fix.flags = flying ? fix::kFlying : 0;
    return fix;
  }
  // The titles are copied under the queue's lock, so they can be compared after it is released.
  std::vector<std::wstring> Titles() {
    std::vector<std::wstring> titles;
    notices.queue.Lock();
    for (const CNotifyMsg* m : notices.queue.GetMessagesLocked()) titles.push_back(m->title);
    notices.queue.Unlock();
    return titles;
  }
  using Titles_t = std::vector<std::wstring>;

  mvtest::ScopedQueue notices;
  CAcroBox box;
  int second = 0;
};

// The steps build on each other: a notice raised by one fix has to be gone or replaced after the
// next.
TEST_F(AcroBoxTest, NoticesAtTheLimitsAndTheirRemoval) {
  box.OnFix(At(0, 0, 800));  // builds the box
  EXPECT_FALSE(box.GetState().inside & 1) << "the building fix is not tested";
  box.OnFix(At(0, 0, 400));
  EXPECT_TRUE(box.GetState().inside & 1);
  // From the centre the nearest side is half of the 1000 m away.
  EXPECT_NEAR(box.GetState().distance, 500, 2);
  EXPECT_EQ(Titles(), Titles_t{}) << "exactly at the lower limit";
  box.OnFix(At(0, 0, 399));
  EXPECT_EQ(Titles(), Titles_t{L"Minimum altitude"});
  // The warning band reaches 100 m below the lower limit, from 400 down to 300 m, and 250 is under
  // it.
  box.OnFix(At(0, 0, 250));  // below the border: no longer a warning
  EXPECT_EQ(Titles(), Titles_t{});
  // Between the upper limit of 1200 m and the end of its border at 1300.
  box.OnFix(At(0, 0, 1250));
  EXPECT_EQ(Titles(), Titles_t{L"Maximum altitude"});
  box.OnFix(At(0, 505, 800));
  EXPECT_FALSE(box.GetState().inside & 1);
  EXPECT_NEAR(box.GetState().distance, 5, 1);
  EXPECT_EQ(Titles(), Titles_t{L"Horizontal"});
  // The horizontal band ends at 500 + 50 = 550 m, so at 560 the notice is withdrawn.
  box.OnFix(At(0, 560, 800));
  EXPECT_EQ(Titles(), Titles_t{});
  // Not flying: only the distance moves.
  box.OnFix(At(0, 505, 399, false));
  // In flight, both 505 m across and 399 m of altitude would raise a notice. The distance still
  // changes from 60 to 5 m.
  EXPECT_NEAR(box.GetState().distance, 5, 1);
  EXPECT_EQ(Titles(), Titles_t{});
}

TEST_F(AcroBoxTest, ABoxMovedInFlightIsRebuiltAtTheNextFix) {
  box.OnFix(At(0, 0, 800));
  // The first fix builds the box and the second is tested against it, hence the pairs of equal
  // fixes in this test.
  box.OnFix(At(0, 0, 800));
  EXPECT_TRUE(box.GetState().inside & 1);
  CAcroSettings moved = Box();
  // The fixes stay at the old centre. The new one is about 11.1 km away, and even half the box's
  // diagonal, some 700 m, leaves more than 10 km.
  moved.boxLat = kLat + 0.1;  // 11 km north
  ApplyAcroSettings(moved);
  SetBox(moved);
  box.OnFix(At(0, 0, 800));
  box.OnFix(At(0, 0, 800));
  EXPECT_FALSE(box.GetState().inside & 1);
  EXPECT_GT(box.GetState().distance, 10000);
}

}  // namespace
