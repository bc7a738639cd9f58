#pragma once
// The header lines a driver log starts with: what is needed to read a log sent
// in from a pilot's device (build, time zone, system, memory).
#include <cstdint>
#include <string>

// Write-through, unless the registry says otherwise.
inline constexpr uint32_t kDrvLogDefaultFlags = 0x80000000u;

// HKLM "SOFTWARE\Skarvel\Debug" value "LogWriteFlags" when it is a number.
uint32_t ReadDrvLogFlags();
void WriteDrvLogHeader(uint32_t flags, const std::wstring& path);
