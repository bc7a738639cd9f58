/*
 * Keeps a private copy of the user's alias ids, so that Holds can search it without touching the
 * alias database. Renew rebuilds the copy when the database's change count differs from the stored
 * one.
 */
#include "flight/traffic/UserAliasSnapshot.h"

#include "flight/traffic/RadarAlias.h"
#include "flight/traffic/RadarAliasItem.h"
#include "flight/traffic/RpIds.h"

void CUserAliasSnapshot::Renew(CRadarAlias& aliases, bool force) {
  const int32_t count = aliases.GetChangeCount();
  {
    std::lock_guard<std::mutex> lock(m_lock);
    if (!force && count == m_changeCount) return;
  }
  std::vector<std::pair<wchar_t, std::wstring>> keys;
  // The list is built without m_lock, so lookups go on meanwhile. The count returned by this walk
  // is the one stored, not the one read at the start, because the database may have changed
  // between the two.
  const int32_t taken = aliases.ForEachItem([&](const CRadarAliasItem& item) {
    if (item.source == L'U') keys.emplace_back(item.idType, item.id);
  });
  std::lock_guard<std::mutex> lock(m_lock);
  m_keys = std::move(keys);
  m_changeCount = taken;
}

bool CUserAliasSnapshot::Holds(std::wstring_view id, wchar_t letter) {
  const wchar_t normal = rp::NormalizeAliasIdType(letter);
  std::lock_guard<std::mutex> lock(m_lock);
  for (const auto& [type, key] : m_keys)
    if (type == normal && rp::SameId(key, id)) return true;
  return false;
}
