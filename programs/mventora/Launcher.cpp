#include "programs/mventora/Launcher.h"

#include <filesystem>
#include <system_error>

#include "app/frame/LauncherItem.h"
#include "platform/os/text/text.h"
#include "programs/mventora/Console.h"

void UpdateLauncherItem(bool registered, bool ownInstalledRoot) {
  if (!ownInstalledRoot) {
    Say(L"launcher item left alone: only an installed program on its own device root writes it");
    return;
  }
  if (!registered) {
    RemoveLauncherItem("mventora");
    return;
  }
  std::error_code ec;
  const std::string program = std::filesystem::canonical("/proc/self/exe", ec).string();
  std::string error;
  if (ec || !InstallLauncherItem("mventora", "mVentora", program, error))
    SayError(L"the launcher item cannot be written: " + plat::Utf8ToWide(ec ? ec.message() : error));
  else
    Say(L"launcher item " + plat::Utf8ToWide(LauncherItemPath("mventora")));
}
