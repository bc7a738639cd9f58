#pragma once
// The messages the pages put to the pilot.
#include <string>

// "An error has occured, when communicating with device. External code (%d)".
void ShowDeviceError(int code);
// True when the folder exists, or the pilot had it made; the pilot is told
// when it cannot be made.
bool EnsureFolder(const std::wstring& path);
// A yes/no question; true on yes.
bool AskYesNo(const std::wstring& text);
