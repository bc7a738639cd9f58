/*
 * Brings the desktop entry and the Today item into line with the registration setting, installing
 * or removing each, and says on the console what came of it. The two functions are independent,
 * and a failure is only reported: neither returns a result.
 */
#include "programs/mventora/Launcher.h"

#include <filesystem>
#include <system_error>

#include "app/frame/LauncherItem.h"
#include "app/ui/shell/TodayItem.h"
#include "core/io/PathText.h"
#include "platform/os/fs/device_root.h"
#include "platform/os/fs/fs.h"
#include "platform/os/text/text.h"
#include "programs/mventora/Console.h"

void UpdateLauncherItem(bool registered, bool ownInstalledRoot) {
  // Tested before the setting, so a program that is not installed does not remove the entry
  // either.
  if (!ownInstalledRoot) {
    Say(L"launcher item left alone: only an installed program on its own device root writes it");
    return;
  }
  if (!registered) {
    RemoveLauncherItem("mventora");
    return;
  }
  std::error_code ec;
  // Resolves the link to the real program file, so the entry names a path that outlives this
  // process. If that fails, ec is set, the install below is skipped and the message comes from ec
  // instead of error.
  const std::string program = std::filesystem::canonical("/proc/self/exe", ec).string();
  std::string error;
  if (ec || !InstallLauncherItem("mventora", "mVentora", program, error))
    SayError(L"the launcher item cannot be written: " + plat::Utf8ToWide(ec ? ec.message() : error));
  else
    Say(L"launcher item " + plat::Utf8ToWide(LauncherItemPath("mventora")));
}

namespace {
constexpr const wchar_t* kTodayLibrary = L"libVentoraToday.so";
// The quotation marks are part of the string; installing and removing must pass the same one.
constexpr const wchar_t* kTodayItem = L"\"Ventora Voviva\"";
}  // namespace

void UpdateTodayItem(bool registered) {
  if (!registered) {
    // Only an item that is there: the removal waits for a screen that holds it.
    if (plat::GetFileAttributes(std::wstring(L"\\Windows\\") + kTodayLibrary) != plat::INVALID_FILE_ATTRIBUTES &&
        RemoveTodayItem(kTodayLibrary, kTodayItem))
      Say(L"Today item removed");
    return;
  }
  const std::wstring folder = GetFolderPart(plat::GetProgramFile());
  if (InstallTodayItem(folder, kTodayLibrary, kTodayItem))
    Say(L"Today item " + std::wstring(kTodayItem) + L" registered");
  else
    Say(L"Today item not registered: no " + std::wstring(kTodayLibrary) + L" in " + folder);
}
