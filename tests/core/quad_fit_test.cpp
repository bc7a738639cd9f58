/*
 * Tests the numerical helpers for parabolas. FitQuadratic3 and FitParabola put a parabola through
 * three points, GaussJordan3 solves a 3 x 3 system, ParabolicVertex finds the turning point of
 * three samples, and MinimizeBracketed searches for a minimum between two bounds. Flags and result
 * arrays are filled beforehand with values the call must change or must leave alone, so a function
 * that does nothing does not pass unnoticed.
 */
#include "core/geo/QuadFit.h"

#include <gtest/gtest.h>

#include <cmath>

TEST(FitQuadratic3, ParabolaThroughThreePoints) {
  struct Case {
    // Coefficients run from the constant to the square term. For the polar the slopes are 0.01 and
    // -0.7 / 15; their difference over 45 - 20 = 25 gives the square term -0.17 / 75, and the
    // linear term is 0.01 + 50 * 0.17 / 75.
    double x[3], y[3], c[3];
  } cases[] = {
      {{0, 1, 2}, {1, 2, 5}, {1, 0, 1}},
      // A glider polar: speeds in m/s and sink rates, a downward parabola.
      {{20, 30, 45}, {-0.7, -0.6, -1.3}, {-2.26, 0.01 + 8.5 / 75, -0.17 / 75}},
      {{2, 0, 1}, {4, 0, 1}, {0, 0, 1}},  // unsorted x
  };
  for (const Case& k : cases) {
    double c[3] = {};
    bool singular = true;
    FitQuadratic3(k.x, k.y, c, singular);
    ASSERT_FALSE(singular);
    for (int i = 0; i < 3; ++i) {
      EXPECT_NEAR(c[0] + c[1] * k.x[i] + c[2] * k.x[i] * k.x[i], k.y[i], 1e-9);
      EXPECT_NEAR(c[i], k.c[i], 1e-9);
    }
  }
}

TEST(FitQuadratic3, RepeatedAbscissaIsSingularAndLeavesTheResult) {
  // Two points share x = 0 with different y, so no parabola passes through both.
  const double x[3] = {0, 0, 1};
  const double y[3] = {1, 2, 3};
  double c[3] = {7, 8, 9};
  bool singular = false;
  FitQuadratic3(x, y, c, singular);
  EXPECT_TRUE(singular);
  EXPECT_EQ(c[0], 7);
  EXPECT_EQ(c[1], 8);
  EXPECT_EQ(c[2], 9);
}

TEST(GaussJordan3, LeavesTheInverseAndTheSolution) {
  // Rows chosen so that full pivoting swaps rows and columns.
  Matrix3 m = {{1, 2, 9}, {3, 8, 1}, {7, 1, 1}};
  // The solver overwrites the matrix with its inverse and the right side with the solution, so a
  // copy is needed for the product below.
  const Matrix3 orig = {{1, 2, 9}, {3, 8, 1}, {7, 1, 1}};
  double rhs[3] = {12, 12, 9};  // solution (1, 1, 1)
  CPivotRecords pivots{};
  bool singular = false;
  GaussJordan3(m, rhs, pivots, singular);
  ASSERT_FALSE(singular);
  for (int i = 0; i < 3; ++i) {
    EXPECT_NEAR(rhs[i], 1.0, 1e-12);
    for (int j = 0; j < 3; ++j) {
      double p = 0;
      // The original times the result must be the identity. This fails if the row and column swaps
      // are not undone in the right order.
      for (int k = 0; k < 3; ++k) p += orig[i][k] * m[k][j];
      EXPECT_NEAR(p, i == j ? 1.0 : 0.0, 1e-12);
    }
  }
}

TEST(GaussJordan3, ZeroMatrixIsSingularWithoutDividingByZero) {
  Matrix3 m = {};
  double rhs[3] = {1, 2, 3};
  CPivotRecords pivots{};
  bool singular = false;
  GaussJordan3(m, rhs, pivots, singular);
  EXPECT_TRUE(singular);
  EXPECT_TRUE(std::isfinite(rhs[0]));
}

// The collinear samples have no vertex, so the middle 1 is returned. In the last case the values
// 25, 16, 9 belong to (x - 5)^2, whose vertex at 5 is brought back to the bound 2.
TEST(ParabolicVertex, VertexClampedAndCollinearGivesMiddle) {
  EXPECT_DOUBLE_EQ(ParabolicVertex(0, 1, 2, 0, 1, 2), 1.0);
  // (x - 1.5)^2 sampled at 0, 1, 3.
  EXPECT_NEAR(ParabolicVertex(0, 1, 3, 2.25, 0.25, 2.25), 1.5, 1e-12);
  // A vertex outside [x1, x3] is clamped.
  EXPECT_DOUBLE_EQ(ParabolicVertex(0, 1, 2, 25, 16, 9), 2.0);
}

namespace {
// The integer argument carries the position of the minimum in hundredths: 35 puts it at 0.35, with
// the value 0.5.
double Shifted(double x, uint32_t user) {
  const double m = user / 100.0;
  return (x - m) * (x - m) + 0.5;
}
// Must be set to 0 before a run whose evaluations are to be counted.
int g_calls = 0;
double Counted(double x, uint32_t) {
  ++g_calls;
  return std::cos(3 * x);
}
}  // namespace

TEST(MinimizeBracketed, FindsTheMinimumInsideAndAtTheBounds) {
  struct Case {
    uint32_t minimumTimes100;
    double start, lower, upper, expectX, expectF;
  } cases[] = {
      {35, 0.0, -1, 1, 0.35, 0.5},
      {35, 0.9, -1, 1, 0.35, 0.5},
      {250, 0.0, -5, 5, 2.5, 0.5},  // needs outward steps
      {250, 0.0, -1, 1, 1.0, 2.75},  // minimum beyond the upper bound
      {150, 1.0, -3, 3, 1.5, 0.5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.minimumTimes100 << " from " << c.start);
    double x = c.start;
    // x goes in as the start and comes out as the position found. With the minimum at 2.5 and an
    // upper bound of 1, the result is the bound itself, with 1.5 * 1.5 + 0.5 = 2.75.
    const double f = MinimizeBracketed(&Shifted, c.minimumTimes100, x, c.lower, c.upper, 1e-6, 100);
    // The position gets a wider tolerance than the value, because the function is flat there: an
    // error of 1e-4 in x changes f by just 1e-8.
    EXPECT_NEAR(x, c.expectX, 1e-4);
    EXPECT_NEAR(f, c.expectF, 1e-6);
  }
}

TEST(MinimizeBracketed, EqualBoundsEvaluateTheStart) {
  double x = 0.2;
  EXPECT_DOUBLE_EQ(MinimizeBracketed(&Shifted, 0, x, 0.2, 0.2, 1e-6, 100), 0.54);
  EXPECT_EQ(x, 0.2);
}

TEST(MinimizeBracketed, BudgetRunOutReturnsZeroAndKeepsX) {
  double x = 0.0;
  g_calls = 0;
  // Six evaluations cannot meet a tolerance of 1e-12. The 0.0 is then no function value at a
  // minimum, which would be -1 near x = 1.05, and x stays at the start.
  EXPECT_EQ(MinimizeBracketed(&Counted, 0, x, -0.5, 2.0, 1e-12, 6), 0.0);
  EXPECT_EQ(x, 0.0);
  EXPECT_LE(g_calls, 6);
}

// Speeds typed twice (km/h over 100, as the polar calculation fits them): the
// normal equations' rounding leaves them solvable, so only the check of the
// abscissas keeps two or three equal speeds from making a wild polar.
TEST(FitParabola, FailsUnlessTheThreeAbscissasDifferAndKeepsTheResult) {
  struct Case {
    double x[3];
    bool error;
  } cases[] = {
      {{0.8, 1.2, 1.6}, false},
      {{1.2, 1.2, 1.2}, true},
      {{1.2, 0.8, 1.2}, true},
      {{0.84, 0.84, 1.6}, true},
      {{0.8, 1.2, NAN}, true},
  };
  // The third abscissa may be NaN, which compares unequal to everything, so a plain test for equal
  // values would let it through.
  const double y[3] = {0.6, 0.8, 1.5};
  for (const Case& k : cases) {
    double c[3] = {7, 8, 9};
    // Starts as the opposite of the expected flag, so the function has to set it in both
    // directions.
    bool error = !k.error;
    FitParabola(k.x, y, c, error);
    EXPECT_EQ(error, k.error) << k.x[0] << " " << k.x[1] << " " << k.x[2];
    if (k.error) {
      EXPECT_EQ(c[0], 7);
      EXPECT_EQ(c[2], 9);
      continue;
    }
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(c[0] + c[1] * k.x[i] + c[2] * k.x[i] * k.x[i], y[i], 1e-9);
  }
}
