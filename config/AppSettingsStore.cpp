/*
 * Puts one lock around the base store's operations and adds named accessors for the flags kept
 * from run to run. An accessor calls GetString, SetString, GetInt or SetInt, which take the lock
 * and hand over to CXmlStore. So the accessors need no lock of their own, except the pair that
 * handles two entries as one value.
 */
#include "config/AppSettingsStore.h"

#include <memory>

#include "core/settings/RegistryStore.h"
#include "platform/os/fs/device_root.h"

namespace {
const wchar_t kFlags[] = L"Flags";
}

CAppSettingsStore::CAppSettingsStore() = default;

// The lock is still alive here, as members are destroyed after the destructor body.
CAppSettingsStore::~CAppSettingsStore() { Close(); }

bool CAppSettingsStore::Open(const std::wstring& name) {
  CCritSecLock lock(m_lock);
  return CXmlStore::Open(name);
}

bool CAppSettingsStore::Close() {
  CCritSecLock lock(m_lock);
  return CXmlStore::Close();
}

std::wstring CAppSettingsStore::GetString(const wchar_t* section, const wchar_t* key, const std::wstring& def) {
  CCritSecLock lock(m_lock);
  return CXmlStore::GetString(section, key, def);
}

bool CAppSettingsStore::SetString(const wchar_t* section, const wchar_t* key, const wchar_t* value) {
  CCritSecLock lock(m_lock);
  return CXmlStore::SetString(section, key, value);
}

int32_t CAppSettingsStore::GetInt(const wchar_t* section, const wchar_t* key, int32_t def) {
  CCritSecLock lock(m_lock);
  return CXmlStore::GetInt(section, key, def);
}

bool CAppSettingsStore::SetInt(const wchar_t* section, const wchar_t* key, int32_t value) {
  CCritSecLock lock(m_lock);
  return CXmlStore::SetInt(section, key, value);
}

bool CAppSettingsStore::GetBinary(const wchar_t* section, const wchar_t* key, std::vector<uint8_t>& bytes) {
  CCritSecLock lock(m_lock);
  return CXmlStore::GetBinary(section, key, bytes);
}

bool CAppSettingsStore::SetBinary(const wchar_t* section, const wchar_t* key, const uint8_t* bytes, size_t length) {
  CCritSecLock lock(m_lock);
  return CXmlStore::SetBinary(section, key, bytes, length);
}

bool CAppSettingsStore::DeleteEntry(const wchar_t* section, const wchar_t* key) {
  CCritSecLock lock(m_lock);
  return CXmlStore::DeleteEntry(section, key);
}

bool CAppSettingsStore::Save() {
  CCritSecLock lock(m_lock);
  return CXmlStore::Save();
}

// Takes no lock itself. With an empty program path m_filePath stays as it was; the result tells
// whether a path is set, not whether the file exists.
bool CAppSettingsStore::ResolvePath() {
  m_saveOnEveryChange = true;
  std::wstring program = plat::GetProgramFile();
  if (!program.empty()) {
    size_t slash = program.rfind(L'\\');
    // With C:\Nav\app.exe the last backslash is at index 6, so seven characters, C:\Nav\, are
    // kept. Without a backslash the bare file name is used.
    m_filePath = (slash == std::wstring::npos ? std::wstring() : program.substr(0, slash + 1)) + kFileName;
  }
  auto registry = std::make_unique<CRegistryStore>();
  // Must come before m_name is replaced by the element path below, or the registry would be opened
  // under the XML path.
  registry->Open(m_name);
  SetMigrationSource(std::move(registry));
  m_name = kElementPath;
  return !m_filePath.empty();
}

int32_t CAppSettingsStore::GetRecoverFlag() { return GetInt(kFlags, L"Recover", kNoFlight); }

bool CAppSettingsStore::SetRecoverFlag(int32_t state) { return SetInt(kFlags, L"Recover", state); }

std::wstring CAppSettingsStore::GetMarkLoadingProfile() { return GetString(kFlags, L"MarkLoadingProfile", L""); }

bool CAppSettingsStore::SetMarkLoadingProfile(const std::wstring& profile) {
  return SetString(kFlags, L"MarkLoadingProfile", profile.c_str());
}

std::wstring CAppSettingsStore::GetOpeningPortProfile() { return GetString(kFlags, L"OpeningPortProfile", L""); }

bool CAppSettingsStore::SetOpeningPortProfile(const std::wstring& profile) {
  return SetString(kFlags, L"OpeningPortProfile", profile.c_str());
}

std::wstring CAppSettingsStore::GetLoadingMaps() { return GetString(kFlags, L"LoadingMaps", L""); }

bool CAppSettingsStore::SetLoadingMaps(const std::wstring& maps) {
  return SetString(kFlags, L"LoadingMaps", maps.c_str());
}

// The outer lock keeps name and extension a matching pair. GetString and GetInt take it again, so
// the lock must allow re-entry by its own thread.
void CAppSettingsStore::GetLogerFile(std::wstring& file, int32_t& ext) {
  CCritSecLock lock(m_lock);
  file = GetString(kFlags, L"LogerFile", L"");
  ext = GetInt(kFlags, L"LogerExt", 0);
}

bool CAppSettingsStore::SetLogerFile(const std::wstring& file, int32_t ext) {
  CCritSecLock lock(m_lock);
  bool ok = SetString(kFlags, L"LogerFile", file.c_str());
  // SetInt stands before ok so that the extension is written even when writing the name failed.
  return SetInt(kFlags, L"LogerExt", ext) && ok;
}
