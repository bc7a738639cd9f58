/*
 * Puts the stored language choice in force; an old short name is resolved through the language
 * table, so that must be loaded first.
 */
#include "core/locale/StoredLanguage.h"

#include "core/locale/Localization.h"
#include "core/settings/SettingsStore.h"
#include "platform/os/text/text.h"

std::wstring SelectStoredLanguage(CLocalization& localization, CSettingsStore& store) {
  std::wstring language = store.GetString(L"Language", L"DLL", L"");
  if (!language.empty()) {
    language = localization.GetLanguageForShortCode(language);
    store.DeleteEntry(L"Language", L"DLL");
  } else {
    language = store.GetString(L"Language", L"Name", L"");
  }
  if (language.empty()) language = L"en_US";
  localization.SetLanguage(plat::WideToUtf8(language).c_str());
  // Read back, because SetLanguage may have replaced the code with "en_US".
  return localization.GetLanguage();
}
