/*
 * Implements the typed reads on top of the virtual Read functions, with an optional second store
 * whose values are moved over. Each Get tries Migrate first, then its own store, then gives up or
 * returns the default. Values move one at a time as they are asked for, so entries nobody reads
 * stay in the source.
 */
#include "core/settings/SettingsStore.h"

CSettingsStore::~CSettingsStore() = default;

bool CSettingsStore::Open(const std::wstring& name) {
  m_name = name;
  return true;
}

bool CSettingsStore::Close() {
  if (m_migrationSource) m_migrationSource->Close();
  m_migrationSource.reset();
  return true;
}

void CSettingsStore::SetMigrationSource(std::unique_ptr<CSettingsStore> source) {
  if (m_migrationSource) m_migrationSource->Close();
  m_migrationSource = std::move(source);
}

// The own value wins and the source's copy goes. A value only the source holds
// is written here before it is deleted there, so a failed write loses nothing.
template <typename T, typename Read, typename Write>
bool CSettingsStore::Migrate(const wchar_t* section, const wchar_t* key, T& value, Read read, Write write) {
  CSettingsStore* source = m_migrationSource.get();
  if (!source || !key) return false;
  T old{};
  // False means the source has nothing under this key; the caller then reads its own store.
  if (!(source->*read)(section, key, old)) return false;
  // The member pointer calls virtually, so each store reads with its own override.
  if (!(this->*read)(section, key, value)) {
    value = old;
    // After a failed write the caller still gets the old value, and the source keeps it for
    // another try at the next read.
    if (!write(value)) return true;
  }
  source->DeleteEntry(section, key);
  return true;
}

std::wstring CSettingsStore::GetString(const wchar_t* section, const wchar_t* key, const std::wstring& def) {
  std::wstring value;
  if (Migrate(section, key, value, &CSettingsStore::ReadString,
              [&](const std::wstring& v) { return SetString(section, key, v.c_str()); }))
    return value;
  return ReadString(section, key, value) ? value : def;
}

int32_t CSettingsStore::GetInt(const wchar_t* section, const wchar_t* key, int32_t def) {
  int32_t value = 0;
  if (Migrate(section, key, value, &CSettingsStore::ReadInt,
              [&](int32_t v) { return SetInt(section, key, v); }))
    return value;
  return ReadInt(section, key, value) ? value : def;
}

bool CSettingsStore::GetBinary(const wchar_t* section, const wchar_t* key, std::vector<uint8_t>& bytes) {
  // Reading into a local leaves the caller's bytes untouched when neither store has the value.
  std::vector<uint8_t> value;
  if (Migrate(section, key, value, &CSettingsStore::ReadBinary,
              [&](const std::vector<uint8_t>& v) { return SetBinary(section, key, v.data(), v.size()); })) {
    bytes = std::move(value);
    return true;
  }
  if (!ReadBinary(section, key, value)) return false;
  bytes = std::move(value);
  return true;
}
