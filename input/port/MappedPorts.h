#pragma once
// The serial ports the program and the driver libraries can open by name:
// the "COMn" ports mapped to devices in the device root's registry
// (HKLM "SOFTWARE\Skarvel\Ports"), each with its ':'.
#include <string>
#include <vector>

std::vector<std::wstring> MappedPortNames();
// The device a port ("COM5:" or "COM5") is mapped to; empty when none.
std::wstring MappedPortDevice(const std::wstring& portName);
// False when the map cannot be written.
bool MapPortDevice(const std::wstring& portName, const std::wstring& device);
void UnmapPortDevice(const std::wstring& portName);
