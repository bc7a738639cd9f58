/*
 * Adds and removes Today screen items, each made of a library in the system folder and a registry
 * key naming it. Both ways of adding one put the file in place before writing the key, so a key is
 * written only once its library is there. Removal goes the other way, key first and file second,
 * because the screen may still hold the library. Changes to the key are followed by a broadcast
 * that makes the screen read its items again.
 */
#include "app/ui/shell/TodayItem.h"

#include <chrono>
#include <filesystem>
#include <system_error>
#include <thread>

#include "platform/os/fs/fs.h"
#include "platform/os/fs/path_map.h"
#include "platform/os/registry/registry.h"
#include "platform/os/text/text.h"
#include "platform/ui/message/message_queue.h"
#include "platform/ui/message/messages.h"
#include "platform/ui/window/styles.h"

namespace {

constexpr const wchar_t* kSystemFolder = L"\\Windows\\";
constexpr plat::WPARAM kTodayReload = 0xF2;
constexpr int kRemoveTries = 10;

std::wstring ItemKey(const std::wstring& itemName) { return std::wstring(kTodayItemsKey) + L"\\" + itemName; }

// The Today screen reads its items again.
void TellTheScreen() { plat::SendMessage(plat::HWND_BROADCAST, plat::WM_WININICHANGE, kTodayReload, 0); }

// The chain stops at the first value that fails, so a false result can leave a partly filled key.
// The broadcast goes out either way.
bool WriteItemKey(const std::wstring& itemName, const std::wstring& library, bool options) {
  plat::RegKey key;
  const bool written = key.OpenForWrite(plat::RegHive::LocalMachine, ItemKey(itemName)) == 0 &&
                       key.SetDword(L"Type", 4) == 0 && key.SetDword(L"Enabled", 1) == 0 &&
                       key.SetDword(L"Options", options ? 1 : 0) == 0 && key.SetString(L"DLL", library) == 0;
  key.Close();
  TellTheScreen();
  return written;
}

bool Exists(const std::wstring& path) { return plat::GetFileAttributes(path) != plat::INVALID_FILE_ATTRIBUTES; }

}  // namespace

bool InstallTodayItem(const std::wstring& programFolder, const std::wstring& libraryName, const std::wstring& itemName) {
  std::wstring source = programFolder;
  if (source.empty() || source.back() != L'\\') source += L'\\';
  source += libraryName;
  const std::wstring target = kSystemFolder + libraryName;
  // A read-only library would refuse to be overwritten, so its attributes are reset first.
  if (Exists(target)) plat::SetFileAttributes(target, plat::FILE_ATTRIBUTE_NORMAL);
  if (Exists(source)) {
    plat::CreateDirectory(L"\\Windows");
    plat::CopyFile(source, target, false);
  }
  // The presence of the file decides, not the result of the copy: without a source, a library
  // already in place is enough to register.
  if (!Exists(target)) return false;
  return WriteItemKey(itemName, target, false);
}

bool RemoveTodayItem(const std::wstring& libraryName, const std::wstring& itemName) {
  const std::wstring target = kSystemFolder + libraryName;
  if (Exists(target)) plat::SetFileAttributes(target, plat::FILE_ATTRIBUTE_NORMAL);
  // The first pass normally takes the key away, so later passes mostly retry the file. The result
  // depends on the file alone, and a library that was never there gives true at once.
  for (int attempt = 0; attempt < kRemoveTries; ++attempt) {
    plat::RegKey key;
    if (key.Open(plat::RegHive::LocalMachine, ItemKey(itemName)) == 0) {
      // Switched off and announced before the key is deleted, which gives the screen a chance to
      // let go of the library.
      key.SetDword(L"Enabled", 0);
      TellTheScreen();
      key.Close();
    }
    plat::RegKey items;
    if (items.Open(plat::RegHive::LocalMachine, kTodayItemsKey) == 0) {
      items.DeleteSubKey(itemName);
      TellTheScreen();
    }
    if (Exists(target)) plat::DeleteFile(target);
    if (!Exists(target)) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
  }
  return false;
}

bool RegisterTodayItem(const std::wstring& name, const std::string& hostLibrary, bool options) {
  const std::wstring devicePath =
      kSystemFolder + plat::Utf8ToWide(std::filesystem::path(hostLibrary).filename().string());
  std::string target;
  if (plat::MapDevicePath(devicePath, target) != 0) return false;
  std::error_code ec;
  std::filesystem::create_directories(std::filesystem::path(target).parent_path(), ec);
  // This call sets ec anew, so a folder that could not be created shows up here as a failed copy.
  std::filesystem::copy_file(hostLibrary, target, std::filesystem::copy_options::overwrite_existing, ec);
  return !ec && WriteItemKey(name, devicePath, options);
}
