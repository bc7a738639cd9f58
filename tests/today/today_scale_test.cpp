// The item's scale: x by the shorter side over 240, y by the longer over 320.
#include <gtest/gtest.h>

#include "today/item/TodayScale.h"

using namespace today;

namespace {

TEST(TodayScale, FollowsTheShorterAndLongerSide) {
  struct Case {
    int width, height;
    int iconSize, itemHeight, titleBar;  // ScaleX(16), ScaleX(20), ScaleY(23)
  };
  const Case cases[] = {
      {240, 320, 16, 20, 23},
      {480, 640, 32, 40, 46},
      {640, 480, 32, 40, 46},  // landscape: the shorter side is still 480
      {320, 240, 16, 20, 23},
      {240, 240, 16, 20, 23},  // square: the second factor is the first, not 240/320
      {480, 480, 32, 40, 46},
      {480, 800, 32, 40, 58},  // 23 x 2.5 = 57.5 rounds up
      {200, 300, 13, 17, 22},  // 13.33, 16.67, 21.56
  };
  for (const Case& c : cases) {
    SetTodayScale(ComputeTodayScale(c.width, c.height));
    EXPECT_EQ(ScaleX(16), c.iconSize) << c.width << "x" << c.height;
    EXPECT_EQ(ScaleX(20), c.itemHeight) << c.width << "x" << c.height;
    EXPECT_EQ(ScaleY(23), c.titleBar) << c.width << "x" << c.height;
  }
  SetTodayScale(ComputeTodayScale(240, 320));
}

}  // namespace
