/*
 * Connects the frame and the settings pages with the file dialogs. The logbook and the file tools
 * run modally on the caller's thread, and the tools' result tells the sending window whether to
 * close. Replay works through the settings: it stores the reader mode and the file name, then has
 * the application apply the change. The settings pages get their dialogs as a set of callbacks, so
 * they need not know the dialog classes.
 */
#include "dialogs/app/files/FileCommands.h"

#include "app/frame/CompanionLink.h"
#include "app/frame/FrameApp.h"
#include "config/settings/Settings.h"
#include "core/locale/Localization.h"
#include "dialogs/app/files/FileDetailsDlg.h"
#include "dialogs/app/files/FileOpenDlg.h"
#include "dialogs/app/files/ReplayDlg.h"
#include "dialogs/app/files/SelectFilesDlg.h"
#include "dialogs/app/menu/ToolMenus.h"
#include "dialogs/app/profiles/SelectProfileDlg.h"
#include "config/AppSettingsStore.h"
#include "settings/common/FileDialogHooks.h"
#include "platform/ui/dialog/message_box.h"
#include "platform/ui/window/cwnd.h"

using namespace plat;

namespace {
constexpr uint32_t kInputChanged = 0x100;
constexpr int32_t kReplayMode = 3;
std::wstring g_logbookRoot = L"\\";
}  // namespace

// Read anew by each RunLogbook, so a change takes effect at the next opening.
void SetLogbookRoot(const std::wstring& root) { g_logbookRoot = root; }

void RunLogbook(CWnd* parent) {
  CSelectFilesDlg logbook(false, false, parent, L"", TranslatedText(0, L"IGC files") + L"|*.igc", L"igc", nullptr,
                          kFileLogbook);
  logbook.SetSearchRoot(g_logbookRoot);
  logbook.DoModal();
}

// The result is 1 when the details dialog ends with IDOK or a replay was set up; a cancelled menu,
// missing settings or an upload command gives 0 and the sender stays open.
LRESULT RunFileTools(CFrameApp& app, HWND sender, const std::wstring& path, bool statistics) {
  CWnd* parent = CWnd::FromHandle(sender);
  switch (ShowFileToolsMenu(parent, statistics)) {
    case kFileStatistics: {
      CFileDetailsPathDlg details(parent, path);
      return details.DoModal() == IDOK ? 1 : 0;
    }
    case kFileReplay:
      if (!g_settings) return 0;
      {
        // The inner block ends the write lock before ApplyChanges, so whatever that call reads
        // from the settings does not meet a lock still held here. Mode and file name change under
        // one lock, so no reader sees one without the other.
        auto lock = g_settings->WriteLock();
        g_settings->system.reader = kReplayMode;
        g_settings->input.replayFileName = path;
      }
      app.ApplyChanges(kInputChanged);
      return 1;
    case kFileUploadCloud:
    case kFileUploadCorvane:
      AfxMessageBox(TranslatedText(46075, kCompanionNotConnected), MB_OK | MB_ICONINFORMATION);
      return 0;
    default: return 0;
  }
}

SPageFileDialogs MakePageFileDialogs() {
  SPageFileDialogs dialogs;
  // The selection is both start value and result; it is assigned only after IDOK, and false tells
  // the page that nothing was chosen.
  dialogs.selectFiles = [](HWND parent, std::wstring& selection, const std::wstring& filter,
                           SPageFileDialogs::Filter kind, int32_t mode, bool activeItem, bool multiple) {
    FileListFilter callback;
    if (kind == SPageFileDialogs::kAirspaceFiles) callback = FilterOwnTextFiles;
    if (kind == SPageFileDialogs::kWaypointFiles) callback = FilterTextOrDatFiles;
    CSelectFilesDlg dialog(activeItem, multiple, CWnd::FromHandle(parent), selection, filter, L"", callback, mode);
    if (dialog.DoModal() != IDOK) return false;
    selection = dialog.GetSelectedPaths();
    return true;
  };
  dialogs.openFile = [](HWND parent, std::wstring& path, const std::wstring& filter, const std::wstring& extension,
                        bool folderMode, bool saveMode) {
    CFileOpenDlg dialog(CWnd::FromHandle(parent), path, filter, extension, folderMode, saveMode);
    if (dialog.DoModal() != IDOK) return false;
    path = dialog.GetPathName();
    return true;
  };
  dialogs.manageProfiles = [](HWND parent) {
    // Without an application store there is nothing to manage, and the command ends silently.
    CSettingsStore* store = CSettings::GetAppStore();
    if (!store) return;
    CSelectProfileDlg dialog(CWnd::FromHandle(parent), true);
    dialog.RunFromSettings(*store);
  };
  return dialogs;
}

// To be called before any of these dialogs is opened, as they refer to their templates by id.
void RegisterFileDialogTemplates() {
  RegisterProfileTemplates();
  RegisterSelectFilesTemplates();
  RegisterFileDetailsTemplates();
  RegisterReplayTemplates();
  RegisterFileOpenTemplates();
}
