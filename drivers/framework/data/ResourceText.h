#pragma once
// Texts of shared code inside a driver library. The libraries carry no
// translations, so a text is its English default as it stands.
#include <string>

// Fills out with the default; false (and an empty text) for an empty default.
bool LoadResourceText(std::wstring& out, int id, const wchar_t* englishDefault);
