#include "mapscreen/view/ClockSync.h"

#include <chrono>
#include <cmath>

namespace {
// Days from 1899-12-30 (the program's day scale) to 1970-01-01.
constexpr double kUnixEpochDays = 25569.0;
}  // namespace

void CClockSync::Update(bool enabled, bool goodFix, double fixDays, double hostDays) {
  if (m_counter < 0) return;
  if (m_counter == 0 && goodFix && enabled && std::fabs(fixDays - hostDays) < 1.0) {
    // Rounded to the millisecond, as a clock setting would have been.
    m_offsetDays = std::round((fixDays - hostDays) * 86400000.0) / 86400000.0;
    m_taken = true;
  }
  if (++m_counter > 100) m_counter = 0;
}

double HostClockDays() {
  const auto now = std::chrono::system_clock::now().time_since_epoch();
  return kUnixEpochDays + std::chrono::duration<double>(now).count() / 86400.0;
}
