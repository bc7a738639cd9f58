#pragma once
// The one road from a floating value to an integer for numbers read from
// files: a value that is not finite, or whose whole part the integer type
// does not hold, is refused instead of converted (that conversion is
// undefined, and the machine gives garbage).
#include <cmath>
#include <limits>
#include <type_traits>

// True and out set to the value cut toward zero (as a cast) when Int holds
// it; false with out unchanged otherwise.
template <class Int>
bool ToIntChecked(double value, Int& out) {
  static_assert(std::is_integral_v<Int>);
  // 2^digits is exact as a double: one past the largest value, and the
  // smallest negated for signed types.
  const double limit = std::ldexp(1.0, std::numeric_limits<Int>::digits);
  const double whole = std::trunc(value);
  const double lowest = std::is_signed_v<Int> ? -limit : 0.0;
  if (!(whole >= lowest && whole < limit)) return false;
  out = static_cast<Int>(whole);
  return true;
}
