/*
 * Start-up steps that prepare what the rest of the program reads: its place in the registry, the
 * unpacked resources, the language and a usable simulator position. The functions return nothing,
 * so a failure does not stop start-up. They work on program-wide objects such as g_settings and
 * g_localization.
 */
#include "programs/mventora/StartupSteps.h"

#include <numbers>

#include "app/ui/dialogs/TemplateAdditions.h"
#include "config/AppSettingsStore.h"
#include "config/shared/DataFiles.h"
#include "core/io/ZipPackage.h"
#include "config/settings/Settings.h"
#include "core/locale/Localization.h"
#include "core/locale/StoredLanguage.h"
#include "core/thread/CrashReport.h"
#include "platform/os/registry/registry.h"
#include "platform/os/text/text.h"
#include "programs/mventora/Console.h"
#include "programs/mventora/HostObjects.h"
#include "terrain/Terrain.h"

namespace {
// A value that cannot be read counts as different, so a missing entry leads to a write.
bool HoldsProgramText(const plat::RegKey& key, const wchar_t* name, const std::wstring& value) {
  std::wstring stored;
  return key.QueryString(name, stored) == 0 && stored == value;
}
}  // namespace

void RegisterProgramLocation() {
  std::wstring folder, file;
  plat::RegKey key;
  if (!SplitModulePath(folder, file) || key.Create(plat::RegHive::LocalMachine, L"SOFTWARE\\Skarvel\\mVentora") != 0)
    return;
  if (!folder.empty() && folder.back() == L'\\') folder.pop_back();
  // Each change rewrites and flushes the registry file: a place already
  // written is left as it is.
  if (HoldsProgramText(key, L"ProgramFolder", folder) && HoldsProgramText(key, L"ProgramFile", file)) return;
  // With both old values deleted first, a write that fails does not leave a new folder paired with
  // an old file name.
  key.DeleteValue(L"ProgramFolder");
  key.DeleteValue(L"ProgramFile");
  if (key.SetString(L"ProgramFolder", folder) != 0 || key.SetString(L"ProgramFile", file) != 0)
    SayError(L"the program's place could not be written to the registry");
}

void InstallResourcePackages() {
  // The packages come first because they may bring the template file read below.
  InstallStartupPackages(NewerDeviceMarkerExists());
  const std::wstring path = GetProgramFolder() + L"\\" + kTemplateAdditionsFile;
  const STemplateAdditions added = ApplyTemplateAdditions(path);
  if (!added.found) return;
  Say(L"templates: " + std::to_wstring(added.applied) + L" changes from " + path);
  if (added.refused > 0)
    SayError(std::to_wstring(added.refused) + L" lines of " + path + L" name no template of the program or do not read");
}

void SelectLanguage(CAppSettingsStore& store) { Say(L"language " + SelectStoredLanguage(g_localization, store)); }

void SetDefaultSimulatorPosition() {
  auto lock = g_settings->WriteLock();
  CInputSettings& input = g_settings->input;
  const double pi = std::numbers::pi;
  // Radians, with the longitude half-open: -pi is replaced, pi is kept. A NaN fails the
  // comparisons and is replaced too, while 0, 0 is in range and stays.
  if (input.simLon > -pi && input.simLon <= pi && input.simLat >= -pi / 2 && input.simLat <= pi / 2) return;
  if (!GetTerrain().GetCentre(&input.simLon, &input.simLat)) {
    // Radians again: 180 / 4 = 45 degrees north and 180 / 12 = 15 degrees east.
    input.simLat = pi / 4;
    input.simLon = pi / 12;
  }
}
