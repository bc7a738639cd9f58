/*
 * Fills a point array one element at a time, then resizes it directly, reading count, capacity and
 * elements as public fields to see when a block is allocated, kept or freed.
 */
#include <gtest/gtest.h>

#include "airspace/item/GeoPointArray.h"

namespace {

TEST(CGeoPointArray, GrowsByFourThenByAnEighth) {
  CGeoPointArray array;
  std::vector<int> capacities;
  for (int i = 0; i < 100; ++i) {
    ASSERT_NE(array.Add({double(i), -double(i)}), nullptr);
    // Notes a capacity only when it changes. The first Add allocates one slot; at 41 the step
    // becomes 41 / 8 = 5, giving 46.
    if (capacities.empty() || capacities.back() != array.capacity) capacities.push_back(array.capacity);
  }
  EXPECT_EQ(array.count, 100);
  // 4 at a time until the count reaches 40, then count / 8.
  const std::vector<int> expected{1, 5, 9, 13, 17, 21, 25, 29, 33, 37, 41, 46, 51, 57, 64, 72, 81, 91, 102};
  EXPECT_EQ(capacities, expected);
  for (int i = 0; i < 100; ++i) {
    EXPECT_EQ(array.elements[i].x, i);
    EXPECT_EQ(array.elements[i].y, -i);
  }
}

TEST(CGeoPointArray, ShrinkKeepsTheBlockAndZeroFreesIt) {
  CGeoPointArray array;
  ASSERT_TRUE(array.SetSize(10));
  // This value stays in the kept block after the shrink, so growing again has to clear it.
  array.elements[9] = {1, 2};
  ASSERT_TRUE(array.SetSize(3));
  EXPECT_EQ(array.capacity, 10);
  EXPECT_EQ(array.count, 3);
  ASSERT_TRUE(array.SetSize(10));
  EXPECT_EQ(array.elements[9].x, 0.0) << "grown elements are zero again";
  ASSERT_TRUE(array.SetSize(0));
  EXPECT_EQ(array.elements, nullptr);
  EXPECT_EQ(array.capacity, 0);
  ASSERT_NE(array.Add({3, 4}), nullptr);
  EXPECT_EQ(array.capacity, 1);
}

}  // namespace
