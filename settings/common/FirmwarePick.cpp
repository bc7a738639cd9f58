/*
 * Runs the registered file dialog, keeps the chosen path in a file-level string and has the parent
 * sheet close through a posted OK.
 */
#include "settings/common/FirmwarePick.h"

#include "config/settings/Settings.h"
#include "platform/ui/message/message_queue.h"
#include "platform/ui/message/messages.h"
#include "platform/ui/window/window.h"
#include "settings/common/FileDialogHooks.h"
#include "settings/common/SettingsPage.h"

namespace {
constexpr uint32_t kFirmwareUpdate = 0x8000000;
// The UI thread's only.
std::wstring g_program;
}  // namespace

const std::wstring& ChosenFirmwareProgram() { return g_program; }

bool PickFirmwareProgram(CSettingsPage& page, CSettings& settings) {
  const SPageFileDialogs& dialogs = PageFileDialogs();
  if (!dialogs.selectFiles) return false;
  // The dialog edits a copy, so cancelling keeps the earlier choice.
  std::wstring selection = g_program;
  if (!dialogs.selectFiles(page.m_hWnd, selection, L"NVK Firmware update|NVKUpdate.exe|All Files (*.*)|*.*||",
                           SPageFileDialogs::kAnyFile, 0, false, false))
    return false;
  g_program = selection;
  // An empty selection after OK clears the earlier choice but requests no update.
  if (g_program.empty()) return false;
  settings.AddPendingChanges(kFirmwareUpdate);
  // Posted, so this function returns before the sheet handles it.
  plat::PostMessage(plat::GetParent(page.m_hWnd), plat::WM_COMMAND, plat::IDOK, 0);
  return true;
}
