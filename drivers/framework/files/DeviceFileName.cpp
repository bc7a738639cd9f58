/*
 * Checks names before they are used as paths, and recognises a storage card's folder by its
 * attributes.
 */
#include "drivers/framework/files/DeviceFileName.h"

#include "core/io/PathText.h"
#include "platform/os/fs/fs.h"

bool IsPlainFileName(const std::wstring& name) {
  if (name.empty() || name == L"." || name == L"..") return false;
  for (wchar_t c : name)
    if (c < 32 || c == 127 || c == L'\\' || c == L'/' || c == L':') return false;
  return true;
}

bool JoinDeviceFileName(const std::wstring& folder, const std::wstring& name, std::wstring& out) {
  // Cleared before the check, so a refused name cannot leave an earlier path in out.
  out.clear();
  if (!IsPlainFileName(name)) return false;
  out = AddTrailingBackslash(folder) + name;
  return true;
}

bool IsStorageCardPath(const std::wstring& name) {
  if (name.empty() || name[0] != L'\\') return false;
  uint32_t attributes = plat::GetFileAttributes(name);
  // A failed query is ruled out first, because its marker value would pass the bit test.
  return attributes != plat::INVALID_FILE_ATTRIBUTES && (attributes & plat::FILE_ATTRIBUTE_TEMPORARY);
}
