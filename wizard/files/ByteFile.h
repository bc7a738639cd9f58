#pragma once
// Whole files of the device by their handheld path: the waypoint and
// declaration files the progress page sends and writes.
#include <string>

// False when the file cannot be read.
bool ReadDeviceFile(const std::wstring& path, std::string& bytes);
// Creates or replaces the file through a temporary beside it, so a failed
// write never leaves half a file under the name; false when it fails.
bool WriteDeviceFile(const std::wstring& path, const std::string& bytes);
