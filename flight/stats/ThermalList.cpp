/*
 * Builds thermal records from circling fixes and keeps them in a ring that can be saved and
 * restored. A circling start opens a record or resumes the newest, updates extend it, and the end
 * keeps or drops it. The write index names the next slot to fill, so the newest thermal lies just
 * behind it. The lock is not recursive: the public methods take it themselves, and it must be free
 * when one calls another or saves.
 */
#include "flight/stats/ThermalList.h"

#include <algorithm>

#include "core/io/StateArchive.h"
#include "flight/RecoveryFields.h"
#include "input/fix/GpsFix.h"

namespace {
constexpr double kThermalListUnset = -16384.0;
constexpr float kThermalListUnsetFloat = -16384.0f;
// Fix times are in days, hence the division: 30 s here and 45 s below.
constexpr double kSameThermal = 30.0 / 86400.0;
constexpr double kShortest = 45.0 / 86400.0;

}  // namespace

CThermalList::CThermalList() = default;

void CThermalList::Clear() {
  std::lock_guard<std::mutex> guard(m_lock);
  std::fill(std::begin(m_slots), std::end(m_slots), ThermalRecord{});
  m_writeIndex = m_count = 0;
}

// The caller holds the lock and has made sure that there is a newest record.
void CThermalList::UpdateLocked(const CGpsFix& fix) {
  ThermalRecord& r = m_slots[SlotLocked(0)];
  if (fix.energyAltitude != kThermalListUnset) {
    // Fills in the start altitude later if circling began on a fix without an energy altitude.
    if (r.startAltitude == kThermalListUnsetFloat) r.startAltitude = static_cast<float>(fix.energyAltitude);
    r.endAltitude = static_cast<float>(fix.energyAltitude);
  }
  r.endTime = fix.time;
  r.latitude = fix.latitude;
  r.longitude = fix.longitude;
  const double seconds = (r.endTime - r.startTime) * 86400.0;
  const bool altitudes = r.startAltitude != kThermalListUnsetFloat && r.endAltitude != kThermalListUnsetFloat;
  // From 1000 m to 1150 m in 100 s gives 1.5 m/s. The opening fix has no time behind it yet, so it
  // gives 0.
  r.climb = seconds > 0 && r.startTime != kThermalListUnset && altitudes
                ? static_cast<float>((r.endAltitude - r.startAltitude) / seconds)
                : 0.0f;
}

void CThermalList::OnCirclingStart(const CGpsFix& fix) {
  {
    std::lock_guard<std::mutex> guard(m_lock);
    // Circling again less than 30 s after the last update continues the same thermal. Its start
    // time and altitude stay, so the climb includes the gap.
    const bool resumed = m_count > 0 && fix.time - m_slots[SlotLocked(0)].endTime < kSameThermal;
    if (!resumed) {
      ThermalRecord& r = m_slots[m_writeIndex];
      r = ThermalRecord{};
      r.startAltitude = fix.energyAltitude == kThermalListUnset ? kThermalListUnsetFloat : static_cast<float>(fix.energyAltitude);
      r.startTime = fix.time;
      // Once the ring is full the count stays at 100 and the new record overwrites the oldest.
      m_count = std::min(m_count + 1, kSlots);
      m_writeIndex = (m_writeIndex + 1) % kSlots;
    }
  }
  // Called after the block above has released the lock, since Update takes it again.
  Update(fix, false);
}

void CThermalList::Update(const CGpsFix& fix, bool save) {
  {
    std::lock_guard<std::mutex> guard(m_lock);
    if (m_count == 0) return;
    UpdateLocked(fix);
  }
  if (save) SaveState(false);
}

bool CThermalList::OnCirclingEnd(const CGpsFix&) {
  std::lock_guard<std::mutex> guard(m_lock);
  if (m_count == 0) return false;
  const ThermalRecord& r = m_slots[SlotLocked(0)];
  // The length is that of the record, up to its last update; the fix passed in is not used.
  if (r.endTime - r.startTime >= kShortest) return true;
  --m_count;
  // Steps back one slot so that the next thermal reuses it; adding kSlots first keeps the index
  // from going negative, so 0 becomes 99.
  m_writeIndex = (m_writeIndex + kSlots - 1) % kSlots;
  return false;
}

int32_t CThermalList::GetCount() const {
  std::lock_guard<std::mutex> guard(m_lock);
  return m_count;
}

bool CThermalList::GetAt(int32_t i, ThermalRecord& record) const {
  std::lock_guard<std::mutex> guard(m_lock);
  if (i < 0 || i >= m_count) return false;
  record = m_slots[SlotLocked(i)];
  return true;
}

// Weights each thermal by its time instead of averaging the climbs: 300 m in 100 s and 100 m in
// 300 s give 400 / 400 = 1 m/s. Thermals lacking an altitude add neither gain nor time, and with
// no time at all the result is unset.
double CThermalList::GetAverageClimb(int32_t n) const {
  std::lock_guard<std::mutex> guard(m_lock);
  double gain = 0, seconds = 0;
  for (int32_t i = 0; i < std::min(n, m_count); ++i) {
    const ThermalRecord& r = m_slots[SlotLocked(i)];
    if (r.startAltitude == kThermalListUnsetFloat || r.endAltitude == kThermalListUnsetFloat) continue;
    gain += r.endAltitude - r.startAltitude;
    seconds += (r.endTime - r.startTime) * 86400.0;
  }
  return seconds != 0 ? gain / seconds : kThermalListUnset;
}

namespace {
void ThermalListTransfer(CRecoveryFields& io, ThermalRecord& r) {
  io.Double(r.latitude);
  io.Double(r.longitude);
  io.Float(r.startAltitude);
  io.Float(r.endAltitude);
  io.Double(r.startTime);
  io.Double(r.endTime);
  io.Float(r.climb);
}
}  // namespace

bool CThermalList::SaveState(bool force) {
  return m_file.Save(force, [this](CStateArchive& a) {
    std::lock_guard<std::mutex> guard(m_lock);
    CRecoveryFields io(a, true);
    io.Int(m_count);
    io.Int(m_writeIndex);
    // All slots are written in storage order, used or not, so the saved write index still fits
    // after loading.
    for (ThermalRecord& r : m_slots) ThermalListTransfer(io, r);
  });
}

// A file that does not hold a whole, sane ring leaves the list empty.
bool CThermalList::LoadState() {
  int32_t count = 0, writeIndex = 0;
  ThermalRecord slots[kSlots];
  const bool ok = m_file.Load([&](CStateArchive& a) {
    CRecoveryFields io(a, false);
    io.Int(count);
    io.Int(writeIndex);
    for (ThermalRecord& r : slots) ThermalListTransfer(io, r);
    // Both numbers later select slots, so a value out of range must not get into the list.
    return io.Sane() && count >= 0 && count <= kSlots && writeIndex >= 0 && writeIndex < kSlots;
  });
  // Clear takes the lock itself and therefore has to come before the guard below.
  Clear();
  if (!ok) return false;
  std::lock_guard<std::mutex> guard(m_lock);
  std::copy(std::begin(slots), std::end(slots), std::begin(m_slots));
  m_count = count;
  m_writeIndex = writeIndex;
  return true;
}

void CThermalList::DeleteStateFile() { m_file.Delete(); }

CThermalList& GetThermalList() {
  static CThermalList list;
  return list;
}
