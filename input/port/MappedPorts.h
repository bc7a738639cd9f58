#pragma once
// The serial ports the program and the driver libraries can open by name:
// the "COMn" ports mapped to devices in the device root's registry
// (HKLM "SOFTWARE\Skarvel\Ports"), each with its ':'.
#include <string>
#include <vector>

std::vector<std::wstring> MappedPortNames();
