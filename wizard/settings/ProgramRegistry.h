#pragma once
// Where the wizard lies, written under the maker's key at every start for the
// launcher items: HKLM "SOFTWARE\Skarvel\<edition>", ProgramFolder and ProgramFile.
#include <string>

// "Quillon" when the translated product name says so, else "Fetchwing".
std::wstring WizardEdition(const std::wstring& translatedName);
// Both values are deleted first, then written from the program's path (none
// when the path has no folder); false when the key cannot be made.
bool WriteProgramRegistry(const std::wstring& edition, const std::wstring& programFile);
// The edition's item on the Today screen ("libFetchwingToday.so" as
// "\"Fetchwing\"", or Quillon's) from the program's folder; false when the
// library is not there.
bool InstallWizardTodayItem(const std::wstring& edition);
