#pragma once
// A function of one double read from a table with linear interpolation;
// arguments outside the table give its end values.
#include <vector>

class CTabulatedFunction {
 public:
  void Init(double (*function)(double), double x0, double x1, int count);
  double Lookup(double x) const;

 private:
  double m_x0 = 0, m_x1 = 0, m_span = 0;
  int m_count = 0;
  std::vector<double> m_values;
};
