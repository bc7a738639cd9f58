/*
 * Picks the thermals worth marking on the map and hands copies of them to the painter. The list's
 * lock is held only while picking, so drawing does not hold up the thread that feeds the list.
 */
#include <algorithm>

#include "flight/stats/ThermalList.h"
#include "flight/stats/ThermalPainter.h"

namespace {
constexpr int32_t kThermalMarksShown = 10;
constexpr float kThermalMarkUnset = -16384.0f;

// The box runs west, north, east, south; a thermal exactly on an edge is left out.
bool ThermalMarkable(const ThermalRecord& t, const double box[4]) {
  return t.startAltitude != kThermalMarkUnset && t.endAltitude != kThermalMarkUnset && t.startTime != -16384.0 &&
         t.endTime > t.startTime && t.longitude > box[0] && t.longitude < box[2] && t.latitude < box[1] &&
         t.latitude > box[3];
}
}  // namespace

std::vector<ThermalRecord> CThermalList::GetShown(const double viewBox[4]) const {
  std::vector<ThermalRecord> shown;
  std::lock_guard<std::mutex> guard(m_lock);
  // Looks at the newest ten and no further: if four of them fail the test, six are shown, even
  // when older ones lie in view.
  for (int32_t i = 0; i < std::min(kThermalMarksShown, m_count); ++i)
    if (ThermalMarkable(m_slots[SlotLocked(i)], viewBox)) shown.push_back(m_slots[SlotLocked(i)]);
  return shown;
}

int CThermalList::Draw(CCanvas& canvas, const double viewBox[4], const CProjection& projection,
                       std::vector<plat::RECT>* marks) const {
  std::unique_ptr<IThermalPainter> painter = MakeThermalPainter();
  if (!painter) return 0;
  const std::vector<ThermalRecord> shown = GetShown(viewBox);
  if (!shown.empty()) painter->Paint(canvas, projection, shown, marks);
  return static_cast<int>(shown.size());
}
