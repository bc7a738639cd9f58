/*
 * Looks for a desktop Bluetooth program once, keeps the result in a function-local static and
 * starts that program on the menu command. The search has to run before the command can do
 * anything: until then the stored path is empty, which reads the same as none found.
 */
#include "programs/mventora/startup/BluetoothManager.h"

#include <cstdlib>
#include <cstring>

#include "app/ui/commands/MenuItemTable.h"
#include "platform/os/system/desktop_program.h"
#include "platform/os/text/text.h"
#include "programs/mventora/Console.h"

namespace {

constexpr int32_t kBluetoothCommand = 32102;
constexpr int32_t kBluetoothMenuKey = 29040;

// Found on the main thread before the frame starts; read on the UI thread after.
plat::DesktopProgram& Manager() {
  static plat::DesktopProgram manager;
  return manager;
}

}  // namespace

bool FindBluetoothManagerAtStart() {
  Manager() = plat::FindBluetoothManager(std::getenv("PATH"));
  const bool found = !Manager().path.empty();
  // The menu item follows the search result: parameter 0 when a program was found, kItemMissing
  // otherwise.
  SetMenuItemParameter(kBluetoothMenuKey, found ? 0 : kItemMissing);
  Say(found ? L"bluetooth manager program: " + plat::Utf8ToWide(Manager().path)
            : L"bluetooth manager program: none on PATH (blueman-manager, blueberry, gnome-control-center)");
  return found;
}

bool RunBluetoothCommand(int32_t id) {
  if (id != kBluetoothCommand) return false;
  // The command counts as handled even with nothing to start, so false keeps its one meaning: the
  // id belongs to someone else.
  if (Manager().path.empty()) return true;
  if (const int error = plat::StartDesktopProgram(Manager()); error != 0)
    SayError(L"the bluetooth manager " + plat::Utf8ToWide(Manager().path) + L" was not started: " +
             plat::Utf8ToWide(std::strerror(error)));
  else
    Say(L"started the bluetooth manager " + plat::Utf8ToWide(Manager().path));
  return true;
}
