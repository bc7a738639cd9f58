/*
 * Holds a chosen time to the flight's limits and speeds up repeated slider steps, working on plain
 * numbers only.
 */
#include "dialogs/app/flight/SoaringTimes.h"

namespace {
constexpr double kSame = 1e-8;
constexpr double kMinute = 1.0 / 1440.0;
}  // namespace

double ClampSoaringTime(double utc, const SSoaringLimits& limits) {
  if (utc < limits.takeoff) utc = limits.takeoff;
  if (limits.hasFix && utc > limits.lastFix + kSame) utc = limits.lastFix;
  return utc;
}

SSoaringOk CheckSoaringOk(double utc, const SSoaringLimits& limits) {
  if (limits.hasFix && utc > limits.lastFix + kSame) return {false, limits.lastFix};
  if (utc + kSame < limits.takeoff) {
    // Thirty seconds early stores the take-off time; ninety seconds early is refused.
    if (limits.takeoff - utc > kMinute) return {false, limits.takeoff};
    return {true, limits.takeoff};
  }
  return {true, utc};
}

int32_t CSlideRepeat::Multiplier(int32_t code, uint32_t tick) {
  // The unsigned difference stays right when the tick count wraps. A pause over 1000 ms or another
  // code starts again at 1.
  if (code == m_code && tick - m_tick <= 1000) ++m_count;
  else m_count = 0;
  m_code = code;
  m_tick = tick;
  return m_count <= 10 ? 1 : m_count <= 30 ? 10 : 30;
}
