#pragma once
// The map view's live vario record that the screen items are updated with
// between fixes: the newest fast vario value (m/s), -16384 when none came.
class CFastValue {
 public:
  static constexpr double kUnset = -16384.0;
  CFastValue() = default;
  explicit CFastValue(double fastVario) : value(fastVario) {}
  double GetValue() const { return value; }
  void SetValue(double fastVario) { value = fastVario; }

  double value = kUnset;
};
