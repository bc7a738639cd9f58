// The thermal ring: new, resumed and dropped thermals, the average climb and
// the recovery file.
#include <gtest/gtest.h>

#include "flight/stats/ThermalList.h"
#include "tests/flight/support/fix_builder.h"
#include "tests/support/temp_device_root.h"

namespace {
using mvtest::GoodFix;

// Circling from second `from` to `to` climbing `climb` m/s from `base` metres.
void Circle(CThermalList& list, int from, int to, double climb, double base = 1000) {
  for (int s = from; s <= to; ++s) {
    CGpsFix fix = GoodFix(s);
    fix.energyAltitude = base + (s - from) * climb;
    if (s == from) list.OnCirclingStart(fix);
    list.Update(fix, false);
    if (s == to) list.OnCirclingEnd(fix);
  }
}

TEST(ThermalList, ResumedCirclingExtendsTheThermalAndShortOnesAreDropped) {
  CThermalList list;
  Circle(list, 0, 60, 2.0);
  ASSERT_EQ(list.GetCount(), 1);
  Circle(list, 80, 140, 1.0, 1120);  // 20 s after: the same thermal
  ASSERT_EQ(list.GetCount(), 1);
  ThermalRecord r;
  ASSERT_TRUE(list.GetAt(0, r));
  EXPECT_FLOAT_EQ(r.startAltitude, 1000.0f);
  EXPECT_FLOAT_EQ(r.endAltitude, 1180.0f);
  EXPECT_NEAR(r.climb, 180.0 / 140.0, 1e-4);
  Circle(list, 180, 240, 1.0);  // 40 s after: a new one
  EXPECT_EQ(list.GetCount(), 2);
  Circle(list, 300, 330, 1.0);  // 30 s: dropped
  EXPECT_EQ(list.GetCount(), 2);
  Circle(list, 400, 450, 3.0);  // 50 s: kept
  ASSERT_EQ(list.GetCount(), 3);
  ASSERT_TRUE(list.GetAt(0, r));
  EXPECT_NEAR(r.climb, 3.0, 1e-4);
  EXPECT_FALSE(list.GetAt(3, r));
  EXPECT_FALSE(list.GetAt(-1, r));
  // The newest two: 150 m in 50 s and 60 m in 60 s.
  EXPECT_NEAR(list.GetAverageClimb(2), 210.0 / 110.0, 1e-4);
}

TEST(ThermalList, TheHundredAndFirstThermalTakesTheOldestSlot) {
  CThermalList list;
  for (int i = 0; i < 101; ++i) Circle(list, i * 200, i * 200 + 60, 1.0, 1000 + i);
  EXPECT_EQ(list.GetCount(), 100);
  ThermalRecord newest, oldest;
  ASSERT_TRUE(list.GetAt(0, newest));
  ASSERT_TRUE(list.GetAt(99, oldest));
  EXPECT_FLOAT_EQ(newest.startAltitude, 1100.0f);
  EXPECT_FLOAT_EQ(oldest.startAltitude, 1001.0f);
  list.Clear();
  EXPECT_EQ(list.GetCount(), 0);
  EXPECT_EQ(list.GetAverageClimb(4), -16384.0);
}

class ThermalListRecovery : public mvtest::TempDeviceRoot {};

TEST_F(ThermalListRecovery, RoundTripAndARefusedFileLeavesTheListEmpty) {
  {
    CThermalList list;
    Circle(list, 0, 60, 2.0);
    Circle(list, 200, 290, 1.5);
    ASSERT_TRUE(list.SaveState(true));
  }
  CThermalList restored;
  ASSERT_TRUE(restored.LoadState());
  ASSERT_EQ(restored.GetCount(), 2);
  ThermalRecord r;
  ASSERT_TRUE(restored.GetAt(0, r));
  EXPECT_NEAR(r.climb, 1.5, 1e-4);

  std::string content = ReadHostFile("Recovery/mqv_thermals.rcv");
  MakeHostFile("Recovery/mqv_thermals.rcv", content.substr(0, content.size() - 1));
  EXPECT_FALSE(restored.LoadState());
  EXPECT_EQ(restored.GetCount(), 0);
  // A count the ring cannot hold.
  content[content.size() - 100 * 44 - 8] = 101;
  MakeHostFile("Recovery/mqv_thermals.rcv", content);
  EXPECT_FALSE(restored.LoadState());
  EXPECT_EQ(restored.GetCount(), 0);
}

}  // namespace
