#pragma once
// The copy of each downloaded flight on the storage card, in "\SDMMC\Flights\".
#include <string>

inline constexpr const wchar_t* kCardFolder = L"\\SDMMC\\";
inline constexpr const wchar_t* kCardFlightsFolder = L"\\SDMMC\\Flights\\";

// Copies the file there (creating the folder) when the card is present; a
// failure is only logged: the download itself succeeded.
void CopyFlightToCard(const std::wstring& path);
