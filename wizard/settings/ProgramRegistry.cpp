/*
 * Records where the program lies for the edition in use and installs that edition's Today item.
 * The edition's name from WizardEdition is used in the registry key as well as in the item's
 * library name.
 */
#include "wizard/settings/ProgramRegistry.h"

#include <cwctype>

#include "app/ui/shell/TodayItem.h"
#include "core/io/PathText.h"
#include "platform/os/fs/device_root.h"
#include "platform/os/registry/registry.h"

std::wstring WizardEdition(const std::wstring& translatedName) {
  std::wstring upper = translatedName;
  // Upper case on this side makes the search below ignore case.
  for (wchar_t& c : upper) c = static_cast<wchar_t>(std::towupper(static_cast<wint_t>(c)));
  return upper.find(L"QUILLON") != std::wstring::npos ? L"Quillon" : L"Fetchwing";
}

bool WriteProgramRegistry(const std::wstring& edition, const std::wstring& programFile) {
  plat::RegKey key;
  if (key.Create(plat::RegHive::LocalMachine, L"SOFTWARE\\Skarvel\\" + edition) != plat::kRegOk) return false;
  key.DeleteValue(L"ProgramFolder");
  key.DeleteValue(L"ProgramFile");
  // "\app\wiz" gives folder "\app" and file "wiz"; "\wiz" gives the file alone, as the cut is at
  // 0. A path ending in a backslash leaves both values deleted.
  const size_t cut = programFile.find_last_of(L'\\');
  if (cut != std::wstring::npos && cut + 1 < programFile.size()) {
    if (cut > 0) key.SetString(L"ProgramFolder", programFile.substr(0, cut));
    key.SetString(L"ProgramFile", programFile.substr(cut + 1));
  }
  key.Close();
  return true;
}

bool InstallWizardTodayItem(const std::wstring& edition) {
  return InstallTodayItem(GetFolderPart(plat::GetProgramFile()), L"lib" + edition + L"Today.so", L"\"" + edition + L"\"");
}
