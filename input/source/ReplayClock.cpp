#include "input/source/ReplayClock.h"

#include <cmath>

#include "input/nmea/NmeaField.h"

namespace {
constexpr int64_t kMsPerDay = 86400000;
}

void CReplayClock::Advance(int64_t ms) {
  if (ms > 0) m_now += static_cast<uint32_t>(ms);
}

void CReplayClock::OnRecordedTick(uint32_t tick) {
  if (tick == 0) return;
  // Modular, as the recording's counter may have wrapped; a step back counts as none.
  const uint32_t step = tick - m_lastRecorded;
  if (m_recorded && step < 0x80000000u) Advance(step);
  m_lastRecorded = tick;
  m_recorded = true;
}

void CReplayClock::OnReceiverTime(std::string_view timeField) {
  double days = 0.0;
  if (m_recorded || !nmea::ParseTimeOfDay(timeField, days)) return;
  const int64_t ms = std::llround(days * kMsPerDay);
  if (m_lastTimeOfDay >= 0) {
    int64_t step = ms - m_lastTimeOfDay;
    // Across midnight, either way: the nearer of the two readings.
    if (step < -kMsPerDay / 2) step += kMsPerDay;
    if (step > kMsPerDay / 2) step -= kMsPerDay;
    Advance(step);
  }
  m_lastTimeOfDay = ms;
}
