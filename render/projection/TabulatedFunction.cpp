/*
 * Samples a function at count + 1 evenly spaced points in Init; Lookup then blends the two samples
 * around its argument.
 */
#include "render/projection/TabulatedFunction.h"

#include <cmath>

void CTabulatedFunction::Init(double (*function)(double), double x0, double x1, int count) {
  m_x0 = x0;
  m_x1 = x1;
  m_span = x1 - x0;
  m_count = count;
  m_values.assign(count + 1, 0.0);
  m_values[0] = function(x0);
  m_values[count] = function(x1);
  for (int i = 1; i < count; ++i) m_values[i] = function(x0 + m_span * i / count);
}

double CTabulatedFunction::Lookup(double x) const {
  // NaN would fail both range tests below and reach the cast to int.
  if (m_values.empty() || std::isnan(x)) return m_values.empty() ? 0.0 : m_values[0];
  if (x <= m_x0) return m_values[0];
  if (x >= m_x1) return m_values[m_count];
  // With a table from 0 to 10 and count 5, x = 3 gives i = 1, xa = 2, xb = 4 and equal weights.
  const int i = static_cast<int>((x - m_x0) * m_count / m_span);
  const double xa = i * m_span / m_count + m_x0, xb = (i + 1) * m_span / m_count + m_x0, w = xb - xa;
  return m_values[i] * (xb - x) / w + m_values[i + 1] * (x - xa) / w;
}
