#include "input/source/CycleOrder.h"

bool CCycleOrder::BeginsNextCycle(int type) const {
  const uint64_t bit = Bit(type);
  return (bit & m_valueTypes) && m_current.Repeats(bit);
}

void CCycleOrder::OnHandled(int type, bool filledValues, bool filledCycleValues) {
  const uint64_t bit = Bit(type);
  // A type counts once it has filled values: some (a pressure sentence soon
  // after another) leave them as they are at times.
  if (filledValues) m_valueTypes |= bit;
  if (filledCycleValues) m_positionTypes |= bit;
  if (!(bit & m_valueTypes)) return;
  const bool position = (bit & m_positionTypes) != 0;
  // The line's cycle repeats: what came since the last repeat was one cycle.
  if (m_epoch.Repeats(bit)) {
    m_cycleTypes = m_epoch.types;
    m_epoch = {};
  }
  m_epoch.Add(bit, position);
  m_current.Add(bit, position);
}

bool CCycleOrder::IsComplete() const {
  return IsLearnt() && m_current.position && (m_current.types & m_cycleTypes) == m_cycleTypes;
}
