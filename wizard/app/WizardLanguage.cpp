/*
 * Brings translation up in a fixed order: the zip is unpacked before Init reads the catalogues,
 * and the store is attached before the stored language is selected.
 */
#include "wizard/app/WizardLanguage.h"

#include "core/io/ZipPackage.h"
#include "core/locale/Localization.h"
#include "core/locale/StoredLanguage.h"

std::wstring StartWizardTranslation(CSettingsStore& store) {
  InstallZipPackage(true, L"fwnLocale.zip", L"Lang", L"FWN_*.dll", nullptr);
  g_localization.Init(L"Fetchwing", L"FetchwingLocale.txt");
  g_localization.SetSettingsStore(&store);
  return SelectStoredLanguage(g_localization, store);
}

void EndWizardTranslation() {
  g_localization.SetSettingsStore(nullptr);
  g_localization.Close();
}
