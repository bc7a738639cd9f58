#pragma once
// The programs' items on the Today screen: the item library copied into the
// system folder "\Windows" and its key under HKLM
// "SOFTWARE\Microsoft\Today\Items\<name>" (Type 4, Enabled 1, Options, DLL).
#include <string>

inline constexpr const wchar_t* kTodayItemsKey = L"SOFTWARE\\Microsoft\\Today\\Items";

// From the program folder (a handheld path): the library copied over the one in
// "\Windows" (a read-only one too) and the item registered with Options 0, so
// the next look of the Today screen shows it. False when the library is
// neither copied nor already there: nothing is registered then.
bool InstallTodayItem(const std::wstring& programFolder, const std::wstring& libraryName, const std::wstring& itemName);
// The item's key and its library in "\Windows" removed; a library the screen
// still holds is tried again every 500 ms, 10 times at most. True when gone.
bool RemoveTodayItem(const std::wstring& libraryName, const std::wstring& itemName);

// As an installer does from a library built on this machine (hostLibrary);
// false when the copy or the key cannot be written.
bool RegisterTodayItem(const std::wstring& name, const std::string& hostLibrary, bool options = false);
