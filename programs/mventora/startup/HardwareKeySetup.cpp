/*
 * Grabs the device's hardware buttons at start-up. The key names are read first, then the
 * profile's choice and the system's mode are merged into one grab mode, and the outcome is printed
 * to the console.
 */
#include "programs/mventora/startup/HardwareKeySetup.h"

#include <string>

#include "app/ui/commands/KeyTable.h"
#include "app/ui/shell/HardwareKeys.h"
#include "config/settings/Settings.h"
#include "programs/mventora/Console.h"

// A setting of -1 keeps systemMode, 0 gives 0, and 3 gives 1.
int32_t HotKeyGrabModeFor(int32_t alternateSetting, int32_t systemMode) {
  return alternateSetting < 0 ? systemMode : alternateSetting > 0 ? 1 : 0;
}

void TakeHardwareKeys() {
  ReadShellKeyNames();
  // Without settings the value is -1, so the system's current mode is set again.
  const int32_t alternate = g_settings ? g_settings->Read(&CSettings::dialogs).alternateHwKey : -1;
  const int32_t mode = SetHotKeyGrabMode(HotKeyGrabModeFor(alternate, GetHotKeyGrabMode()));
  std::wstring taken;
  for (int32_t key = kFirstHardwareKey; key <= kLastHardwareKey; ++key)
    if (IsHardwareKeyTaken(key)) taken += L" " + std::to_wstring(key - kFirstHardwareKey + 1);
  Say(L"hardware buttons:" + (taken.empty() ? std::wstring(L" none") : taken) + L" (grabbed as " +
      (mode == 1 ? L"hot keys" : L"the shell's key association") + L")");
}
