/*
 * Turns a 240 x 320 screen through the four display angles and checks the reported size and the
 * angle that would show it upright.
 */
#include <gtest/gtest.h>

#include "app/ui/shell/DisplayRotation.h"
#include "platform/ui/display/display_settings.h"
#include "platform/ui/window/screen.h"

namespace {

TEST(DisplayRotation, TurningSwapsTheScreenAndFindsTheUprightAngle) {
  plat::SetScreenConfig(plat::ScreenConfig{240, 320, 96, 0});
  CDisplayRotation rotation;
  EXPECT_EQ(rotation.GetSupportedAngles(), plat::DMDO_90 | plat::DMDO_180 | plat::DMDO_270);
  struct Case {
    uint32_t angle;
    int width, height;
    uint32_t portrait;  // the angle that shows the screen upright from there
  };
  // A quarter turn swaps width and height, so 240 x 320 becomes 320 x 240. Where the screen is
  // already upright, at 0 and 180, the portrait angle is the current one.
  for (const Case c : {Case{plat::DMDO_90, 320, 240, plat::DMDO_180}, Case{plat::DMDO_180, 240, 320, plat::DMDO_180},
                       Case{plat::DMDO_270, 320, 240, plat::DMDO_0}, Case{plat::DMDO_0, 240, 320, plat::DMDO_0}}) {
    ASSERT_TRUE(rotation.SetAngle(c.angle));
    EXPECT_EQ(rotation.GetAngle(), c.angle);
    EXPECT_EQ(plat::GetSystemMetrics(plat::SM_CXSCREEN), c.width);
    EXPECT_EQ(plat::GetSystemMetrics(plat::SM_CYSCREEN), c.height);
    EXPECT_EQ(rotation.GetPortraitAngle(), c.portrait) << c.angle;
  }
  // The angles are single bits or zero; 3 joins two of them and is refused.
  EXPECT_FALSE(rotation.SetAngle(3));
  // The screen settings are shared, so the defaults are put back for later tests.
  plat::SetScreenConfig(plat::ScreenConfig{});
}

}  // namespace
