/*
 * Keeps short lists of chosen targets, oldest first, in a fixed array without gaps. Each entry is
 * a copy of the target's identity and position that holds its own reference on the source object,
 * and it can later fill a target again. Adding first drops recent choices, then a duplicate place,
 * then the oldest entry if the list is full, so there is always a free slot at the end.
 */
#include "waypoints/target/RecentTargets.h"

#include <algorithm>
#include <atomic>

#include "config/settings/Settings.h"
#include "platform/os/thread/sync.h"
#include "waypoints/target/TargetData.h"

namespace {

std::atomic<TrafficCodesSource> g_trafficCodes{nullptr};

}  // namespace

CRecentTarget* CRecentTarget::Make(const CTargetDataBase& t, uint32_t when) {
  auto* entry = new CRecentTarget();
  entry->kind = t.kind;
  entry->source = t.source;
  ItfSafeAddRef(entry->source);
  entry->stamp = when;
  entry->name = t.name;
  entry->code = t.code;
  entry->description = t.description;
  entry->latitude = t.latitude;
  entry->longitude = t.longitude;
  entry->elevation = t.elevation;
  entry->Unlock(ITF_LOCK_EXCLUSIVE);
  return entry;
}

CRecentTarget::~CRecentTarget() { ItfSafeRelease(source); }

void CRecentTarget::FillTarget(CTargetDataBase* target) {
  if (!target) return;
  target->kind = kind;
  target->SetSource(source);
  target->name = name;
  target->code = code;
  target->description = description;
  target->latitude = latitude;
  target->longitude = longitude;
  target->elevation = elevation;
}

const std::wstring& CRecentTarget::GetDisplayName() const {
  // Read on each call, so a changed setting also affects entries already in the list.
  const bool byCode = g_settings && g_settings->Read(&CSettings::system).wpByCode;
  return byCode && !code.empty() ? code : name;
}

// Compares exactly and by position alone; name, code and kind play no part.
bool CRecentTarget::SamePlace(const CTargetDataBase& t) const {
  return latitude == t.latitude && longitude == t.longitude && elevation == t.elevation;
}

CRecentTargets::~CRecentTargets() { RemoveAll(); }

void CRecentTargets::RemoveAll() {
  while (m_count > 0) RemoveAt(m_count - 1);
}

// Gives up the list's reference, then closes the gap so that indices stay contiguous.
void CRecentTargets::RemoveAt(int32_t index) {
  m_entries[index]->Release();
  std::move(m_entries + index + 1, m_entries + m_count, m_entries + index);
  m_entries[--m_count] = nullptr;
}

void CRecentTargets::Add(const CTargetDataBase& target) {
  const uint32_t now = plat::GetTickCount();
  // Finds the newest entry older than kReplaceAge and drops those after it: with ages of 30, 6 and
  // 2 seconds, the last two go.
  for (int32_t i = m_count - 1; i >= 0; --i) {
    if (now - m_entries[i]->stamp <= kReplaceAge) continue;  // unsigned: one wrap allowed
    while (m_count > i + 1) RemoveAt(m_count - 1);
    break;
  }
  uint32_t stamp = now;
  for (int32_t i = 0; i < m_count; ++i) {
    if (!m_entries[i]->SamePlace(target)) continue;
    // A place chosen again moves to the end but keeps its earlier stamp.
    stamp = m_entries[i]->stamp;
    RemoveAt(i);
    break;
  }
  if (m_count == kCapacity) RemoveAt(0);
  m_entries[m_count++] = CRecentTarget::Make(target, stamp);
}

void CRecentTargets::AddEarlier(const CTargetDataBase& target) {
  if (m_count == kCapacity) return;
  for (int32_t i = 0; i < m_count; ++i)
    if (m_entries[i]->SamePlace(target)) return;
  // Needs the free slot ensured by the capacity check above.
  std::move_backward(m_entries, m_entries + m_count, m_entries + m_count + 1);
  // Just past kReplaceAge, so the next Add does not count it as a recent choice.
  m_entries[0] = CRecentTarget::Make(target, plat::GetTickCount() - kReplaceAge - 1);
  ++m_count;
}

void CRecentTargets::PurgeLostTraffic() {
  const TrafficCodesSource source = g_trafficCodes.load();
  if (!source) return;
  const std::vector<std::wstring> codes = source();
  // Backwards, because RemoveAt shifts the later entries down.
  for (int32_t i = m_count - 1; i >= 0; --i) {
    if (m_entries[i]->kind != kTargetTraffic) continue;
    if (std::find(codes.begin(), codes.end(), m_entries[i]->code) == codes.end()) RemoveAt(i);
  }
}

CRecentTargets& GetRecentPoints() {
  static CRecentTargets list;
  return list;
}

CRecentTargets& GetRecentTraffic() {
  static CRecentTargets list;
  return list;
}

void SetTrafficCodesSource(TrafficCodesSource source) { g_trafficCodes.store(source); }
