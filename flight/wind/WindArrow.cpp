/*
 * Maps wind speed to arrow length by a square root and back by a square: 7.5 m/s draws half the
 * width.
 */
#include "flight/wind/WindArrow.h"

#include <algorithm>
#include <cmath>

namespace wind {
double WindArrowLength(double speed, double width) { return std::min(width, width * std::sqrt(std::fabs(speed) / 30.0)); }

// A drag longer than the width gives more than 30 m/s; a width below 1 gives 0 and avoids dividing
// by zero.
double WindSpeedFromArrow(double dx, double dy, double width) {
  return width < 1 ? 0.0 : (dx * dx + dy * dy) * 30.0 / (width * width);
}
}  // namespace wind
