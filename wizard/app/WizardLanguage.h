#pragma once
// The wizard's translation: the language package dropped into the program
// folder ("fwnLocale.zip") unpacked, the catalogues of the text domain
// "Fetchwing" and the language list "FetchwingLocale.txt" read, and the
// language the settings store keeps put in force.
#include <string>

class CSettingsStore;

// The language's code; the store keeps the pilot's later choice.
std::wstring StartWizardTranslation(CSettingsStore& store);
void EndWizardTranslation();
