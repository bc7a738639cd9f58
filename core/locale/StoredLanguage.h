#pragma once
// The pilot's language as a settings store keeps it: "Language"/"Name", or
// the two letters an older version kept under "Language"/"DLL" (taken over
// and deleted); "en_US" when none.
#include <string>

class CLocalization;
class CSettingsStore;

// Puts the stored language in force and returns its code.
std::wstring SelectStoredLanguage(CLocalization& localization, CSettingsStore& store);
