/*
 * Keeps weather stations whose age is judged against the fix time instead of the system clock.
 * Update notes that time and removes outdated stations; FindOrCreate stamps a station with the
 * noted time, so it yields nothing until a fix with a time has come in.
 */
#include "flight/traffic/WeatherContainer.h"

#include <vector>

#include "core/objects/ItfArray.h"
#include "flight/traffic/RpIds.h"
#include "input/fix/GpsFix.h"

void CWeatherContainer::Update(const CGpsFix& fix) {
  m_fixTime = fix.time;
  if (fix.time == CWeatherInfo::kUnset) return;
  // A thousandth of a second of slack: day numbers do not hold seconds exactly.
  const double oldest = fix.time - (kMaxAgeSecs + 0.001) / rp::kSecondsPerDay;
  LockArray();
  // Runs backwards so that a removal does not shift entries still to be checked. A station whose
  // report time is unset counts as too old.
  for (int32_t i = GetCount(); i-- > 0;) {
    const double t = static_cast<CWeatherInfo*>(GetData()[i])->reportTime;
    if (t < oldest || t > fix.time) RemoveAt(i);
  }
  UnlockArray();
}

CWeatherInfo* CWeatherContainer::FindOrCreate(std::wstring_view id, bool create) {
  const double now = m_fixTime;
  if (now == CWeatherInfo::kUnset) return nullptr;
  CWeatherInfo* found = nullptr;
  LockArray();
  for (int32_t i = 0; i < GetCount() && !found; ++i) {
    auto* station = static_cast<CWeatherInfo*>(GetData()[i]);
    if (rp::SameId(station->stationId, id)) found = station;
  }
  // The reference is taken while the array is locked; otherwise Update could remove and free the
  // station before it is locked below. Waiting for the station's own lock comes after the array is
  // released, so it does not hold up other users of the container.
  if (found) found->AddRef();
  UnlockArray();
  if (found) found = static_cast<CWeatherInfo*>(ItfLockReferenced(found, ITF_LOCK_EXCLUSIVE, 1000));
  if (!found && create) {
    found = new CWeatherInfo();  // born exclusively locked, its reference the caller's
    if (!found) return nullptr;
    found->stationId = std::wstring(id);
    Add(found);
  }
  if (found) found->reportTime = now;
  return found;
}

CWeatherContainer& GetWeatherContainer() {
  static CWeatherContainer stations;
  return stations;
}
