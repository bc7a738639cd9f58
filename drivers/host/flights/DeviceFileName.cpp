/*
 * Checks a file name that came from a recorder and appends names to a folder; JoinFolder checks
 * nothing, so SafeDeviceFileName must run before it.
 */
#include "drivers/host/flights/DeviceFileName.h"

std::wstring SafeDeviceFileName(std::wstring_view name) {
  if (name.empty() || name == L"." || name == L"..") return {};
  for (wchar_t c : name)
    if (c < 0x20 || c == 0x7F || c == L'\\' || c == L'/' || c == L':') return {};
  return std::wstring(name);
}

std::wstring JoinFolder(std::wstring_view folder, std::wstring_view name) {
  std::wstring out(folder);
  if (!out.empty() && out.back() != L'\\') out += L'\\';
  return out + std::wstring(name);
}
