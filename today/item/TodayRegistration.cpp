/*
 * Installs the library first and writes the registry key second, so a failed copy leaves the
 * registry untouched.
 */
#include "today/item/TodayRegistration.h"

#include <filesystem>
#include <system_error>

#include "platform/os/fs/path_map.h"
#include "platform/os/registry/registry.h"
#include "platform/os/text/text.h"

bool RegisterTodayItem(const std::wstring& name, const std::string& hostLibrary, bool options) {
  const std::wstring devicePath =
      L"\\Windows\\" + plat::Utf8ToWide(std::filesystem::path(hostLibrary).filename().string());
  std::string target;
  if (plat::MapDevicePath(devicePath, target) != 0) return false;
  std::error_code ec;
  // An error here needs no check of its own: copy_file sets ec anew and fails if the folder is
  // missing.
  std::filesystem::create_directories(std::filesystem::path(target).parent_path(), ec);
  std::filesystem::copy_file(hostLibrary, target, std::filesystem::copy_options::overwrite_existing, ec);
  if (ec) return false;
  plat::RegKey key;
  // The chain stops at the first write that fails, and the values after it are not written.
  return key.OpenForWrite(plat::RegHive::LocalMachine, std::wstring(kTodayItemsKey) + L"\\" + name) == 0 &&
         key.SetDword(L"Type", 4) == 0 && key.SetDword(L"Enabled", 1) == 0 &&
         key.SetDword(L"Options", options ? 1 : 0) == 0 && key.SetString(L"DLL", devicePath) == 0;
}
