#pragma once
// The language list of the UI pages (the main program's and the wizard's):
// the languages of the translation's table whose fonts are present, and the
// choice put in force.
#include <cstdint>
#include <string>

class CComboBox;

// Fills the list with the current language selected; it is enabled only
// when it offers more than one language.
void FillLanguageList(CComboBox& combo);

enum class ELanguageChange { kNone, kNow, kAfterRestart };
// The chosen language stored and put in force; when its fonts need a restart
// of the program (productName) the pilot is told so (message text id).
ELanguageChange ApplyChosenLanguage(CComboBox& combo, int32_t messageId, const std::wstring& productName);
