/*
 * Keeps a smoothed vertical acceleration and a circling flag under one lock. SetAccelerationZ
 * feeds the value; ExpireStale has to run with each fix, because it alone ages the value out and
 * refreshes the flag.
 */
#include "input/instrument/InstrumentValues.h"

#include "core/thread/TickCount.h"
#include "input/fix/GpsFix.h"

namespace {
constexpr uint32_t kAverageMs = 750;
constexpr uint32_t kStaleMs = 5000;
}  // namespace

void CInstrumentValues::SetAccelerationZ(double value, double weight, uint32_t tick) {
  CCritSecLock guard(m_lock);
  // With weight 3, an old 1.0 and a new 2.0 give (1.0 * 3 + 2.0) / 4 = 1.25. Without a recent
  // value the new one is stored as it is, so old readings do not blend in.
  if (m_accelerationZ != fix::kUnset && TickDiff(m_tick, tick) < kAverageMs)
    value = (m_accelerationZ * weight + value) / (weight + 1.0);
  m_accelerationZ = value;
  m_tick = tick;
}

bool CInstrumentValues::GetAccelerationZ(double& value) const {
  CCritSecLock guard(m_lock);
  value = m_accelerationZ;
  return value != fix::kUnset;
}

void CInstrumentValues::ExpireStale(uint32_t fixFlags, uint32_t tick) {
  CCritSecLock guard(m_lock);
  if (TickDiff(m_tick, tick) > kStaleMs) m_accelerationZ = fix::kUnset;
  m_circlingInFlight = (fixFlags & fix::kFlying) && (fixFlags & (fix::kCirclingLeft | fix::kCirclingRight));
}

bool CInstrumentValues::IsCirclingInFlight() const {
  CCritSecLock guard(m_lock);
  return m_circlingInFlight;
}

void CInstrumentValues::Clear() {
  CCritSecLock guard(m_lock);
  m_accelerationZ = fix::kUnset;
  m_tick = 0;
  m_circlingInFlight = false;
}

CInstrumentValues& GetInstrumentValues() {
  static CInstrumentValues values;
  return values;
}
