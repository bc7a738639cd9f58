#pragma once
// File names that come from a device (flight names, companion files). A device
// is outside input: its names never choose a folder.
#include <string>

// A single name: not empty, no '\' or '/', no ':', not "." or "..", no
// control characters.
bool IsPlainFileName(const std::wstring& name);
// A name beginning with '\' whose attributes mark a storage card's mount folder.
bool IsStorageCardPath(const std::wstring& name);
// folder + '\' + name when the name is plain; false (out empty) otherwise.
bool JoinDeviceFileName(const std::wstring& folder, const std::wstring& name, std::wstring& out);
