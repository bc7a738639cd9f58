#pragma once
// A parabola through three points (y = c0 + c1*x + c2*x^2) by the normal
// equations, and a bracketing minimiser of a function of one variable.
#include <cstdint>

using Matrix3 = double[3][3];

// Fits the parabola; singular is set and c left untouched when the system has
// no unique solution (two equal x values).
void FitQuadratic3(const double x[3], const double y[3], double c[3], bool& singular);

// The least-squares parabola through three points (c0, c1, c2 as above). error
// is set, and c left untouched, unless the three x values differ: with two
// equal ones rounding can leave the normal equations barely solvable and the
// result meaningless.
void FitParabola(const double x[3], const double y[3], double c[3], bool& error);

// N = A^T A and b = A^T y for the design matrix A with rows (1, x, x^2).
void NormalEquations3(const Matrix3& a, const double y[3], Matrix3& n, double b[3]);
void SolveNormalEquations3(Matrix3& n, double b[3], double c[3], bool& singular);

// Row and column of each pass's pivot, and how often each column was pivoted.
struct CPivotRecords {
  int row[3];
  int column[3];
  int pivotCount[3];
};

// In-place Gauss-Jordan elimination with full pivoting: the matrix becomes its
// inverse and rhs the solution.
void GaussJordan3(Matrix3& m, double rhs[3], CPivotRecords& pivots, bool& singular);

using MinimizeObjective = double (*)(double x, uint32_t user);

// Minimum of f within [lower, upper], starting at x. Returns f there and moves
// x to it; returns 0 with x unchanged when the evaluation budget runs out.
double MinimizeBracketed(MinimizeObjective f, uint32_t user, double& x, double lower,
                         double upper, double tolerance, int budget);

// Abscissa of the vertex of the parabola through three points, clamped to
// [x1, x3]; x2 when the points lie on a line.
double ParabolicVertex(double x1, double x2, double x3, double f1, double f2, double f3);
