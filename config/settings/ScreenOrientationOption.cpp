/*
 * Reads and writes one integer of the application settings store, fetching the store on each call
 * because it is null until start-up registers it.
 */
#include "config/settings/ScreenOrientationOption.h"

#include "config/AppSettingsStore.h"
#include "config/settings/Settings.h"

int32_t GetScreenOrientationOption() {
  CAppSettingsStore* store = CSettings::GetAppStore();
  return store ? store->GetInt(L"GlobalUI", L"ScreenOrientation", -1) : -1;
}

bool SetScreenOrientationOption(int32_t value) {
  CAppSettingsStore* store = CSettings::GetAppStore();
  return store && store->SetInt(L"GlobalUI", L"ScreenOrientation", value);
}
