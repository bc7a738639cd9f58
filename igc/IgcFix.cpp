/*
 * Limits a number to the range of int16_t and drops its fraction: 40000 becomes 32767, 12.7
 * becomes 12.
 */
#include "igc/IgcFix.h"

#include <cstdint>
#include <limits>

static_assert(sizeof(CIgcFix) <= 48, "a loaded flight keeps one fix a second of flight");

// The limits are tested before the cast, because converting a double outside the range is
// undefined.
int16_t StoreSmall(double value) {
  if (value > std::numeric_limits<int16_t>::max()) return std::numeric_limits<int16_t>::max();
  if (value < std::numeric_limits<int16_t>::min()) return std::numeric_limits<int16_t>::min();
  return static_cast<int16_t>(value);
}
