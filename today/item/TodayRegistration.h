#pragma once
// Puts an item on the Today screen as an installer does: the library copied
// into "\Windows" and the item's key under HKLM
// "SOFTWARE\Microsoft\Today\Items\<name>" (Type 4, Enabled 1, Options, DLL).
#include <string>

inline constexpr const wchar_t* kTodayItemsKey = L"SOFTWARE\\Microsoft\\Today\\Items";

// hostLibrary: the built library on this machine. False when the copy or the
// key cannot be written.
bool RegisterTodayItem(const std::wstring& name, const std::string& hostLibrary, bool options = false);
