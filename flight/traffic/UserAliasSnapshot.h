#pragma once
// The ids of the user's own aliases (buddies) with the database's change
// counter when taken: the per-fix buddy lookup needs no database lock.
// Guarded by its own lock (renewed by the loader and the "Target" thread).
#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

class CRadarAlias;

class CUserAliasSnapshot {
 public:
  // Retakes the ids when the database changed since the last time (or always with force).
  void Renew(CRadarAlias& aliases, bool force);
  // The target's id and letter are among them ('I' matches a 'G' alias).
  bool Holds(std::wstring_view id, wchar_t letter);

 private:
  std::mutex m_lock;
  std::vector<std::pair<wchar_t, std::wstring>> m_keys;
  int32_t m_changeCount = -1;
};
