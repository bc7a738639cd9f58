/*
 * Solves two small numeric problems. The fit builds normal equations from three points, solves
 * them in GaussJordan3 and reports failure through a flag, writing the caller's coefficients only
 * on success. The minimiser first shifts or shrinks a triple of abscissas until the middle value
 * is the lowest, then narrows it with trial points taken from ParabolicVertex. Each step costs one
 * call of the objective, and the budget counts those calls.
 */
#include "core/geo/QuadFit.h"

#include <algorithm>
#include <cmath>
#include <utility>

void FitQuadratic3(const double x[3], const double y[3], double c[3], bool& singular) {
  singular = false;
  Matrix3 a;
  for (int k = 0; k < 3; ++k) {
    a[k][0] = 1.0;
    a[k][1] = x[k];
    a[k][2] = x[k] * x[k];
  }
  Matrix3 n;
  double b[3];
  NormalEquations3(a, y, n, b);
  SolveNormalEquations3(n, b, c, singular);
}

void FitParabola(const double x[3], const double y[3], double c[3], bool& error) {
  error = x[0] == x[1] || x[1] == x[2] || x[0] == x[2];
  for (int i = 0; i < 3; ++i) error = error || !std::isfinite(x[i]) || !std::isfinite(y[i]);
  if (error) return;
  double fitted[3];
  FitQuadratic3(x, y, fitted, error);
  if (error) return;
  std::copy(fitted, fitted + 3, c);
}

void NormalEquations3(const Matrix3& a, const double y[3], Matrix3& n, double b[3]) {
  for (int i = 0; i < 3; ++i) {
    // N is symmetric, so only the lower half is summed and each sum is mirrored.
    for (int j = 0; j <= i; ++j) {
      double sum = 0.0;
      for (int k = 0; k < 3; ++k) sum += a[k][i] * a[k][j];
      n[i][j] = sum;
      n[j][i] = sum;
    }
    double sum = 0.0;
    for (int k = 0; k < 3; ++k) sum += y[k] * a[k][i];
    b[i] = sum;
  }
}

void SolveNormalEquations3(Matrix3& n, double b[3], double c[3], bool& singular) {
  CPivotRecords pivots{};
  GaussJordan3(n, b, pivots, singular);
  for (int col = 0; col < 3; ++col)
    if (pivots.pivotCount[col] != 1) singular = true;
  if (singular) return;
  std::copy(b, b + 3, c);
}

void GaussJordan3(Matrix3& m, double rhs[3], CPivotRecords& pivots, bool& singular) {
  int* count = pivots.pivotCount;
  std::fill(count, count + 3, 0);
  int prow = 0;
  int pcol = 0;
  for (int pass = 0; pass < 3; ++pass) {
    // Largest element among the rows and columns not pivoted yet; with none
    // above zero the previous position stays and the column counts twice.
    double best = 0.0;
    for (int r = 0; r < 3; ++r) {
      // After the swap below, a pivot sits on the diagonal, so one count array marks both its row
      // and its column as used.
      if (count[r] == 1) continue;
      for (int c = 0; c < 3; ++c) {
        if (count[c] != 0) continue;
        if (std::fabs(m[r][c]) > best) {
          best = std::fabs(m[r][c]);
          prow = r;
          pcol = c;
        }
      }
    }
    if (++count[pcol] > 1 || m[prow][pcol] == 0.0) {
      singular = true;
      return;
    }
    if (prow != pcol) {
      for (int c = 0; c < 3; ++c) std::swap(m[prow][c], m[pcol][c]);
      std::swap(rhs[prow], rhs[pcol]);
    }
    pivots.row[pass] = prow;
    pivots.column[pass] = pcol;

    const double inv = 1.0 / m[pcol][pcol];
    // The inverse is built in the matrix's own storage: the pivot's place takes 1 before scaling
    // and so ends as 1 / pivot, and the rest of its column takes 0 before elimination.
    m[pcol][pcol] = 1.0;
    for (int c = 0; c < 3; ++c) m[pcol][c] *= inv;
    rhs[pcol] *= inv;
    for (int r = 0; r < 3; ++r) {
      if (r == pcol) continue;
      const double d = m[r][pcol];
      m[r][pcol] = 0.0;
      for (int c = 0; c < 3; ++c) m[r][c] -= m[pcol][c] * d;
      rhs[r] -= rhs[pcol] * d;
    }
  }
  // Row swaps leave the inverse with its columns out of order, so they are swapped back, last
  // first. rhs was swapped along with the rows and already holds the solution.
  for (int pass = 2; pass >= 0; --pass) {
    const int r = pivots.row[pass];
    const int c = pivots.column[pass];
    if (r == c) continue;
    for (int k = 0; k < 3; ++k) std::swap(m[k][r], m[k][c]);
  }
}

double ParabolicVertex(double x1, double x2, double x3, double f1, double f2, double f3) {
  // With x 0, 1, 3 and f 4, 1, 1, which is (x - 2)^2, num is -9 + 32 + 1 = 24 and den is 2 * (8 +
  // 1 - 3) = 12, giving the vertex 2.
  const double num =
      (x1 * x1 - x3 * x3) * f2 + (x3 * x3 - x2 * x2) * f1 + (x2 * x2 - x1 * x1) * f3;
  const double den = 2.0 * ((x3 - x2) * f1 + (x2 - x1) * f3 + (x1 - x3) * f2);
  if (den == 0.0) return x2;
  return std::clamp(num / den, x1, x3);
}

namespace {
constexpr double kInitialStep = 0.1;
constexpr double kKeepAway = 0.1;
constexpr double kImbalanceHigh = 100.0;
constexpr double kImbalanceLow = 0.01;

double Mid(double a, double b) { return (a + b) * 0.5; }

// Three abscissas with their function values; a minimum is bracketed when the
// middle value is below both outer ones.
struct CTriple {
  double xa, xb, xc;
  double fa, fb, fc;
  bool Brackets() const { return fa > fb && fb < fc; }
};

class CMinimizer {
 public:
  CMinimizer(MinimizeObjective f, uint32_t user, double lower, double upper)
      : m_f(f), m_user(user), m_lower(lower), m_upper(upper) {}

  double Eval(double x) { return m_f(x, m_user); }

  // One outward or inward move while no minimum is bracketed.
  void StepTowardsBracket(CTriple& t) {
    if (t.fa == t.fb && t.fa < t.fc && t.xa > m_lower) {
      t.xa = std::max(t.xa - m_step, m_lower);
      t.fa = Eval(t.xa);
      m_step *= 2.0;
    } else if (t.fb == t.fc && t.fc < t.fa && t.xc < m_upper) {
      t.xc = std::min(t.xc + m_step, m_upper);
      t.fc = Eval(t.xc);
      m_step *= 2.0;
    } else if (t.fa <= t.fc) {
      // The lower end is on the left. With xa on the limit the triple shrinks to the half between
      // xa and xb; otherwise it shifts left by a step that doubles each time, so from a start at 5
      // xa goes 4.9, 4.8, 4.6.
      if (t.xa <= m_lower || (t.fa == t.fb && m_upper - m_lower < m_step)) {
        t = {t.xa, Mid(t.xa, t.xb), t.xb, t.fa, 0.0, t.fb};
        t.fb = Eval(t.xb);
      } else {
        t = {std::max(t.xa - m_step, m_lower), t.xa, t.xb, 0.0, t.fa, t.fb};
        t.fa = Eval(t.xa);
        m_step *= 2.0;
      }
    } else {
      if (t.xc >= m_upper || (t.fb == t.fc && m_upper - m_lower < m_step)) {
        t = {t.xb, Mid(t.xb, t.xc), t.xc, t.fb, 0.0, t.fc};
        t.fb = Eval(t.xb);
      } else {
        t = {t.xb, t.xc, std::min(t.xc + m_step, m_upper), t.fb, t.fc, 0.0};
        t.fc = Eval(t.xc);
        m_step *= 2.0;
      }
    }
  }

 private:
  MinimizeObjective m_f;
  uint32_t m_user;
  double m_lower;
  double m_upper;
  double m_step = kInitialStep;
};

// The next trial point: the parabola's vertex, kept away from the bracket
// points and moved into the larger half when the bracket is lopsided.
double NextTrial(const CTriple& t) {
  double v = ParabolicVertex(t.xa, t.xb, t.xc, t.fa, t.fb, t.fc);
  if (v < t.xb) {
    const double d = kKeepAway * (t.xb - t.xa);
    if (std::fabs(t.xa - v) < d)
      v = t.xa + d;
    else if (std::fabs(t.xb - v) < d)
      v = t.xb - d;
  } else {
    // A vertex exactly on xb falls in this half and moves a tenth of it away, so no call is spent
    // on a known point: xb 1 and xc 3 give 1.2.
    const double d = kKeepAway * (t.xc - t.xb);
    if (std::fabs(t.xb - v) < d)
      v = t.xb + d;
    else if (std::fabs(t.xc - v) < d)
      v = t.xc - d;
  }
  const double right = std::fabs(t.xb - t.xc);
  const double r = right > 0.0 ? std::fabs(t.xa - t.xb) / right : kImbalanceHigh;
  // With one half at least 100 times the other, a trial in the short half would hardly narrow the
  // bracket, so it goes to the middle of the long one.
  if (r >= kImbalanceHigh || r <= kImbalanceLow) {
    if (r > 1.0 && v > t.xb)
      v = Mid(t.xa, t.xb);
    else if (r < 1.0 && v < t.xb)
      v = Mid(t.xb, t.xc);
  }
  return v;
}
}  // namespace

double MinimizeBracketed(MinimizeObjective f, uint32_t user, double& x, double lower,
                         double upper, double tolerance, int budget) {
  CMinimizer mz(f, user, lower, upper);
  if (lower == upper) return mz.Eval(x);

  CTriple t;
  t.xa = std::max(x - kInitialStep, lower);
  t.xc = std::min(x + kInitialStep, upper);
  t.fa = mz.Eval(t.xa);
  t.fc = mz.Eval(t.xc);
  // On a limit x coincides with an outer point, so the midpoint serves instead: x 0 in the range 0
  // to 1 gives 0, 0.05, 0.1.
  t.xb = (x == t.xa || x == t.xc) ? Mid(t.xa, t.xc) : x;
  t.fb = mz.Eval(t.xb);
  int evaluations = 3;

  while (!t.Brackets()) {
    // With the minimum on a limit no bracket forms; the steps halve the triple towards that limit
    // until this test ends the search there.
    if (t.xc - t.xa < tolerance) {
      if (t.fa < t.fb && t.fa < t.fc) {
        x = t.xa;
        return t.fa;
      }
      if (!(t.fb < std::min(t.fa, t.fc))) {
        x = t.xc;
        return t.fc;
      }
      x = t.xb;
      return t.fb;
    }
    mz.StepTowardsBracket(t);
    if (++evaluations >= budget) return 0.0;
  }

  while (t.xc - t.xa > tolerance) {
    const double v = NextTrial(t);
    const double fv = mz.Eval(v);
    if (v >= t.xb) {
      // The lowest value must stay in the middle. With points 0, 1, 3 and a trial at 2, a new
      // lowest value gives 1, 2, 3 and any other gives 0, 1, 2.
      if (fv < t.fb && fv < t.fc)
        t = {t.xb, v, t.xc, t.fb, fv, t.fc};
      else
        t = {t.xa, t.xb, v, t.fa, t.fb, fv};
    } else {
      if (fv < t.fa && fv < t.fb)
        t = {t.xa, v, t.xb, t.fa, fv, t.fb};
      else
        t = {v, t.xb, t.xc, fv, t.fb, t.fc};
    }
    // The three starting calls count, so a budget of 10 gives up on the seventh step, even when
    // that step has closed the bracket.
    if (++evaluations >= budget) return 0.0;
  }
  x = t.xb;
  return t.fb;
}
