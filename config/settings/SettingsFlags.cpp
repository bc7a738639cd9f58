// The settings' readers and writers of the persistent flags, all through
// the one application settings store.
#include <atomic>

#include "config/AppSettingsStore.h"
#include "config/settings/Settings.h"

namespace {
constexpr const wchar_t* kSettingsFlagsFlags = L"Flags";
// Shared by all settings objects and null until SetAppStore is called. Nothing here deletes the
// store, so whoever sets it keeps ownership and must keep it alive while it is set.
std::atomic<CAppSettingsStore*> g_store{nullptr};
CAppSettingsStore* Store() { return g_store.load(); }
}  // namespace

void CSettings::SetAppStore(CAppSettingsStore* store) { g_store.store(store); }
CAppSettingsStore* CSettings::GetAppStore() { return Store(); }

int32_t CSettings::GetAutoOffEnabled() { return Store() ? Store()->GetInt(kSettingsFlagsFlags, L"AutoOffEnabled", 0) : 0; }
// The fallback stands twice, once for GetInt and once for the case without a store; change both
// together. Here it is -1, which as a mask has every bit set, not 0 as in the neighbouring
// readers.
int32_t CSettings::GetBugMask() { return Store() ? Store()->GetInt(kSettingsFlagsFlags, L"BugMask", -1) : -1; }
int32_t CSettings::GetExitPowerState() { return Store() ? Store()->GetInt(kSettingsFlagsFlags, L"ExitPowerState", 0) : 0; }
int32_t CSettings::GetRecoverFlag() { return Store() ? Store()->GetRecoverFlag() : 0; }
// False means either that there is no store or that the store itself returned false; the caller
// cannot tell which. The other setters work the same way.
bool CSettings::SetRecoverFlag(int32_t state) { return Store() && Store()->SetRecoverFlag(state); }
std::wstring CSettings::GetMarkLoadingProfile() { return Store() ? Store()->GetMarkLoadingProfile() : L""; }
bool CSettings::SetMarkLoadingProfile(const std::wstring& profile) {
  return Store() && Store()->SetMarkLoadingProfile(profile);
}
std::wstring CSettings::GetOpeningPortProfile() { return Store() ? Store()->GetOpeningPortProfile() : L""; }
bool CSettings::SetOpeningPortProfile(const std::wstring& profile) {
  return Store() && Store()->SetOpeningPortProfile(profile);
}
std::wstring CSettings::GetLoadingMaps() { return Store() ? Store()->GetLoadingMaps() : L""; }
bool CSettings::SetLoadingMaps(const std::wstring& maps) { return Store() && Store()->SetLoadingMaps(maps); }
void CSettings::GetLogerFile(std::wstring& file, int32_t& ext) {
  if (Store()) {
    Store()->GetLogerFile(file, ext);
  } else {
    // Both outputs are set here too, so the caller never goes on with what its variables held
    // before the call.
    file.clear();
    ext = 0;
  }
}
bool CSettings::SetLogerFile(const std::wstring& file, int32_t ext) { return Store() && Store()->SetLogerFile(file, ext); }
