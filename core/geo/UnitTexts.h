#pragma once
// Translation of the few user texts the units object shows (compass points).
// The translation service registers itself; until then the English text
// stands.
#include <string>

using UnitTextLookup = std::wstring (*)(int textId, const wchar_t* english);

void SetUnitTextLookup(UnitTextLookup lookup);
std::wstring UnitText(int textId, const wchar_t* english);
