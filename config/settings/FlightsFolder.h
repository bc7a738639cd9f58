#pragma once
// Where flights go when the profile names no folder (the storage card).
inline constexpr const wchar_t* kDefaultFlightsFolder = L"\\SDMMC\\Flights\\";
