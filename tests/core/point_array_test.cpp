// The growable screen point array: its growth step, the zeroed points past the
// old size, the points from floating point outlines, and inserting and removing.
#include "core/geo/PointArray.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Flattens the array into pairs, so that a whole array can be compared with a literal list in one
// expectation.
std::vector<std::pair<int, int>> Points(const CPointArray& a) {
  std::vector<std::pair<int, int>> out;
  for (const plat::POINT& p : a) out.emplace_back(p.x, p.y);
  return out;
}

TEST(PointArray, GrowsByAnEighthOfItsSizeBetweenFourAndAThousandPoints) {
  // The step is added to the old capacity and comes from the old size. From 80 points to 81 it is
  // 80 / 8 = 10, so the capacity becomes 90; from 20000 it would be 2500 and is cut to 1024. In
  // the sequence 40, 10, 41 the old size is 10, whose eighth is raised to 4, giving 40 + 4 = 44;
  // an eighth of the new size 41 would give 45.
  const struct {
    const char* what;
    int growBy;              // -1: keep the automatic step
    std::vector<int> sizes;  // SetSize in turn
    int capacity;            // after the last
  } cases[] = {
      {"the first buffer is exact", -1, {10}, 10},
      {"a small array grows by at least 4", -1, {10, 11}, 14},
      {"an eighth of 80", -1, {80, 81}, 90},
      {"a jump beyond the step takes the size", -1, {80, 200}, 200},
      {"at most 1024 at a time", -1, {20000, 20001}, 21024},
      {"shrinking keeps the buffer", -1, {80, 81, 40}, 90},
      {"the step of the old size, not the new", -1, {40, 10, 41}, 44},
      {"a given step", 100, {10, 11}, 110},
      {"a step of 0 is automatic", 0, {10, 11}, 14},
      {"size 0 frees", -1, {80, 0}, 0},
      {"after freeing, exact again", -1, {80, 0, 7}, 7},
  };
  for (const auto& c : cases) {
    CPointArray a;
    // Sets the step while the array is still empty, so the first real size still gets an exact
    // buffer and the given step shows from the second size on.
    if (c.growBy != -1) a.SetSize(0, c.growBy);
    for (int size : c.sizes) a.SetSize(size);
    EXPECT_EQ(a.GetSize(), c.sizes.back()) << c.what;
    EXPECT_EQ(a.GetCapacity(), c.capacity) << c.what;
  }
}

TEST(PointArray, PointsPastTheOldSizeAreZero) {
  CPointArray a;
  // Each index equals the current size, so the array grows by one point per call. The values are
  // nonzero so that leftovers in the buffer would be noticed.
  for (int i = 0; i < 10; ++i) a.SetAtGrow(i, i + 1, -(i + 1));
  a.SetSize(3);
  a.SetSize(6);  // within the buffer: the old points 4..6 must not come back
  EXPECT_EQ(Points(a), (std::vector<std::pair<int, int>>{{1, -1}, {2, -2}, {3, -3}, {0, 0}, {0, 0}, {0, 0}}));
  a.SetSize(30);  // a new buffer
  EXPECT_EQ(a[2].x, 3);
  // The OR is zero just when both coordinates are zero, so one check covers the point.
  for (int i = 3; i < 30; ++i) EXPECT_EQ(a[i].x | a[i].y, 0) << i;
  CPointArray b;
  // Setting index 4 of an empty array makes its size 5, with zeroed points at 0 to 3.
  b.SetAtGrow(4, 7, 8);
  EXPECT_EQ(Points(b), (std::vector<std::pair<int, int>>{{0, 0}, {0, 0}, {0, 0}, {0, 0}, {7, 8}}));
}

TEST(PointArray, FloatPointsAreScaledMovedAndCutTowardZeroInSinglePrecision) {
  const SFloatPoint outline[] = {{0.7f, 1.25f}, {-1.7f, -0.2f}, {2.0f, 0.0f}};
  const CPointArray a(outline, 3, 10.0f, 0.0f, 0.5f);
  // 0.7f * 10 is 7 in single precision (6.99999988 in double); -17 + 0 and -2 + 0.5 cut toward zero.
  EXPECT_EQ(Points(a), (std::vector<std::pair<int, int>>{{7, 13}, {-17, -1}, {20, 0}}));
  // With scale 1 and a move of (100, -0.3), -1.7 becomes 98.3 and is cut to 98. The y value -0.2
  // becomes -0.5 and is cut to 0, where rounding down would give -1.
  const CPointArray moved(outline, 3, 1.0f, 100.0f, -0.3f);
  EXPECT_EQ(Points(moved), (std::vector<std::pair<int, int>>{{100, 0}, {98, 0}, {102, 0}}));
  EXPECT_EQ(CPointArray(outline, 0, 1.0f, 0.0f, 0.0f).GetSize(), 0);
}

TEST(PointArray, InsertRemoveAppendCopyAndFreeExtra) {
  CPointArray a{{1, 1}, {2, 2}, {3, 3}};
  a.InsertAt(1, 9, 9, 2);
  EXPECT_EQ(Points(a), (std::vector<std::pair<int, int>>{{1, 1}, {9, 9}, {9, 9}, {2, 2}, {3, 3}}));
  a.RemoveAt(1, 2);
  EXPECT_EQ(Points(a), (std::vector<std::pair<int, int>>{{1, 1}, {2, 2}, {3, 3}}));
  a.InsertAt(5, 4, 4);  // beyond the end: the gap is zero
  EXPECT_EQ(Points(a), (std::vector<std::pair<int, int>>{{1, 1}, {2, 2}, {3, 3}, {0, 0}, {0, 0}, {4, 4}}));
  // Takes out the two gap points and the {4, 4} behind them, which leaves the three original
  // points.
  a.RemoveAt(3, 3);
  const CPointArray b{{7, 7}, {8, 8}};
  a.InsertAt(0, b);
  EXPECT_EQ(Points(a), (std::vector<std::pair<int, int>>{{7, 7}, {8, 8}, {1, 1}, {2, 2}, {3, 3}}));
  // The result is the index of the first appended point, here the old size 5. Growing may replace
  // the buffer that the source points are read from, so the last copy, a[9] from a[4], is checked
  // as well.
  EXPECT_EQ(a.Append(a), 5) << "appending itself";
  EXPECT_EQ(a.GetSize(), 10);
  EXPECT_EQ(a[9].x, 3);
  CPointArray c;
  c.Copy(b);
  EXPECT_EQ(Points(c), Points(b));
  a.Copy(b);
  EXPECT_EQ(Points(a), Points(b));
  // Copying two points into the larger array keeps its buffer, so FreeExtra has something to give
  // back.
  EXPECT_GT(a.GetCapacity(), 2);
  a.FreeExtra();
  EXPECT_EQ(a.GetCapacity(), 2);
  EXPECT_EQ(Points(a), Points(b));
}

}  // namespace
