/*
 * Keeps settings as registry values, building the path and opening the key anew in each operation.
 * The path depends on m_name and the registered host's application name, so both must be set
 * before use; otherwise operations fail with false. The base class's Get functions reach the Read
 * functions here, and a false from those leads to the default.
 */
#include "core/settings/RegistryStore.h"

#include "core/settings/SettingsAppHost.h"
#include "platform/os/registry/registry.h"

CRegistryStore::~CRegistryStore() { Close(); }

bool CRegistryStore::AppKeyPath(const wchar_t* section, std::wstring& path) const {
  ISettingsAppHost* host = GetSettingsAppHost();
  std::wstring app = host ? host->GetAppName() : std::wstring();
  // With store "Foo", application "Bar" and section "View" the path is "Software\Foo\Bar\View"; an
  // empty part would name a different key.
  if (app.empty() || m_name.empty() || !section || !*section) return false;
  path = L"Software\\" + m_name + L"\\" + app + L"\\" + section;
  return true;
}

static bool OpenSection(const std::wstring& path, plat::RegKey& key) {
  return key.Open(plat::RegHive::CurrentUser, path) == plat::kRegOk;
}

// The section is made by the value's own save.
static bool CreateSection(const std::wstring& path, plat::RegKey& key) {
  return key.OpenForWrite(plat::RegHive::CurrentUser, path) == plat::kRegOk;
}

bool CRegistryStore::ReadString(const wchar_t* section, const wchar_t* key, std::wstring& value) {
  std::wstring path;
  plat::RegKey reg;
  // The order matters: the path must be built before the key is opened, and the key opened before
  // the query.
  return key && AppKeyPath(section, path) && OpenSection(path, reg) && reg.QueryString(key, value) == plat::kRegOk;
}

bool CRegistryStore::ReadInt(const wchar_t* section, const wchar_t* key, int32_t& value) {
  std::wstring path;
  plat::RegKey reg;
  uint32_t dw = 0;
  if (!key || !AppKeyPath(section, path) || !OpenSection(path, reg) || reg.QueryDword(key, dw) != plat::kRegOk)
    return false;
  // The output is assigned only after a successful query, so a failed read leaves it alone.
  value = static_cast<int32_t>(dw);
  return true;
}

bool CRegistryStore::ReadBinary(const wchar_t* section, const wchar_t* key, std::vector<uint8_t>& bytes) {
  std::wstring path;
  plat::RegKey reg;
  std::string data;
  if (!key || !AppKeyPath(section, path) || !OpenSection(path, reg) || reg.QueryBinary(key, data) != plat::kRegOk)
    return false;
  bytes.assign(data.begin(), data.end());
  return true;
}

bool CRegistryStore::SetString(const wchar_t* section, const wchar_t* key, const wchar_t* value) {
  // A null text removes the entry; the result is false even then, because no value was stored.
  if (!value) {
    DeleteEntry(section, key);
    return false;
  }
  std::wstring path;
  plat::RegKey reg;
  return key && AppKeyPath(section, path) && CreateSection(path, reg) && reg.SetString(key, value) == plat::kRegOk;
}

bool CRegistryStore::SetInt(const wchar_t* section, const wchar_t* key, int32_t value) {
  std::wstring path;
  plat::RegKey reg;
  return key && AppKeyPath(section, path) && CreateSection(path, reg) &&
         reg.SetDword(key, static_cast<uint32_t>(value)) == plat::kRegOk;
}

bool CRegistryStore::SetBinary(const wchar_t* section, const wchar_t* key, const uint8_t* bytes, size_t length) {
  std::wstring path;
  plat::RegKey reg;
  return key && AppKeyPath(section, path) && CreateSection(path, reg) &&
         reg.SetBinary(key, bytes, length) == plat::kRegOk;
}

bool CRegistryStore::DeleteEntry(const wchar_t* section, const wchar_t* key) {
  std::wstring path;
  if (!AppKeyPath(section, path)) return false;
  plat::RegKey reg;
  // Deleting opens the section without creating it, so a missing section gives false.
  if (key) return OpenSection(path, reg) && reg.DeleteValue(key) == plat::kRegOk;
  // A whole section is deleted through its parent: "Software\Foo\Bar\View" is cut into
  // "Software\Foo\Bar" and "View". For a section "A\B" only "B" goes.
  size_t cut = path.rfind(L'\\');
  return OpenSection(path.substr(0, cut), reg) && reg.DeleteSubKey(path.substr(cut + 1)) == plat::kRegOk;
}
