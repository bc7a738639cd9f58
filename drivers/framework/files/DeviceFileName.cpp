#include "drivers/framework/files/DeviceFileName.h"

#include "core/io/PathText.h"

bool IsPlainFileName(const std::wstring& name) {
  if (name.empty() || name == L"." || name == L"..") return false;
  for (wchar_t c : name)
    if (c < 32 || c == 127 || c == L'\\' || c == L'/' || c == L':') return false;
  return true;
}

bool JoinDeviceFileName(const std::wstring& folder, const std::wstring& name, std::wstring& out) {
  out.clear();
  if (!IsPlainFileName(name)) return false;
  out = AddTrailingBackslash(folder) + name;
  return true;
}
