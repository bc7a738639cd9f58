#pragma once
// The latest fast vario reading as the map view keeps it and hands it to the
// screen items between fixes (m/s; -16384 when there is none).
class CFastValue {
 public:
  static constexpr double kUnset = -16384.0;
  CFastValue() = default;
  explicit CFastValue(double value) : m_value(value) {}
  double GetValue() const { return m_value; }
  void SetValue(double value) { m_value = value; }

 private:
  double m_value = kUnset;
};
