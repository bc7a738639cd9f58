/*
 * Takes the name of a waypoint file and decides whether the wizard may go on to the progress page.
 * The current action sets the direction on activation, and with it the history, the prompt and the
 * check that applies. Leaving with Next completes the typed name and puts it at the front of that
 * history, and OnNextPage then reads the front entry, so OnKillActive has to run first. A download
 * checks the target folder and asks before replacing a file; an upload loads the file into the
 * wizard's waypoint container and compares it with the device's limits.
 */
#include "wizard/pages/WizPageCupFile.h"

#include "app/ui/shell/ComboHistory.h"
#include "core/lists/StrList.h"
#include "core/locale/Localization.h"
#include "drivers/host/DeviceDll.h"
#include "platform/os/fs/fs.h"
#include "platform/ui/controls/control_messages.h"
#include "platform/ui/dialog/message_box.h"
#include "platform/ui/message/message_queue.h"
#include "platform/ui/window/window.h"
#include "waypoints/container/WpContainer.h"
#include "waypoints/save/UploadChecks.h"
#include "wizard/app/FilePick.h"
#include "wizard/pages/PageIds.h"
#include "wizard/pages/PageMessages.h"
#include "wizard/pages/Wizard.h"
#include "wizard/settings/WizardSettings.h"

using namespace plat;
using namespace wizui;

namespace {

std::wstring FileNamePart(const std::wstring& path) {
  const size_t slash = path.find_last_of(L"\\/");
  return slash == std::wstring::npos ? path : path.substr(slash + 1);
}

// A bare file name gives an empty folder, which CheckDestination takes as nothing to create.
std::wstring FolderPart(const std::wstring& path) {
  const size_t slash = path.find_last_of(L"\\/");
  return slash == std::wstring::npos ? std::wstring() : path.substr(0, slash);
}

// The position of the extension's dot in the file name, npos when it has none.
size_t ExtensionDot(const std::wstring& path) {
  const size_t dot = path.find_last_of(L'.');
  const size_t slash = path.find_last_of(L"\\/");
  // A dot in a folder name does not count: "C:\a.b\task" has no extension, while "C:\a.b\task.cup"
  // has one.
  return dot == std::wstring::npos || (slash != std::wstring::npos && dot < slash) ? std::wstring::npos : dot;
}

// An empty path counts as not found without asking the file system.
uint32_t Attributes(const std::wstring& path) { return path.empty() ? INVALID_FILE_ATTRIBUTES : GetFileAttributes(path); }

bool IsFile(const std::wstring& path) {
  const uint32_t a = Attributes(path);
  return a != INVALID_FILE_ATTRIBUTES && !(a & FILE_ATTRIBUTE_DIRECTORY);
}

void ShowError(int32_t id, const wchar_t* english) { AfxMessageBox(TranslatedText(id, english), MB_OK | MB_ICONERROR); }

// The history as the settings keep it, through the combo history's list.
void PushRecent(std::vector<std::wstring>& history, const std::wstring& text) {
  if (text.empty()) return;
  // Removing the text before inserting it keeps an entry from appearing twice and makes the latest
  // one the front, where the checks look for it. The comparison respects case.
  std::erase(history, text);
  history.insert(history.begin(), text);
}

void FillCombo(HWND combo, const std::vector<std::wstring>& history) {
  CStrList list;
  for (const std::wstring& entry : history) list.Add(entry);
  FillComboFromStringList(list, nullptr, combo);
}

}  // namespace

BEGIN_MESSAGE_MAP(CWizPageCupFile, CWizardPage)
  ON_COMMAND(kCupBrowse, OnBrowse)
END_MESSAGE_MAP()

CWizPageCupFile::CWizPageCupFile(CWizard& wizard) : CWizardPage(wizard, kCupFileTemplate, L"Download") {}

// For a download "task.txt" becomes "task.cup"; for an upload it stays, and "task" becomes
// "task.cup". An empty name stays empty, and PushRecent ignores it.
std::wstring CWizPageCupFile::CupName(const std::wstring& typed, bool download) {
  const size_t dot = ExtensionDot(typed);
  if (typed.empty()) return typed;
  if (download) return (dot == std::wstring::npos ? typed : typed.substr(0, dot)) + L".cup";
  return dot == std::wstring::npos ? typed + L".cup" : typed;
}

void CWizPageCupFile::OnSetActive(bool again) {
  CWizardPage::OnSetActive(again);
  const CWizardSettings& settings = m_wizard.Settings();
  // Set before anything else on the page, since the history, the prompt, the box and the later
  // checks all go by it.
  m_download = IsDownload(m_wizard.GetCurrentAction());
  FillCombo(GetDlgItem(kCupFile)->m_hWnd, m_download ? settings.cupDownload : settings.cupUpload);
  SetDlgItemText(kCupPrompt, m_download ? TranslatedText(45507, L"Please select destination file")
                                        : TranslatedText(45508, L"Please select source file"));
  CWnd* codeAsName = GetDlgItem(kCodeAsName);
  codeAsName->ShowWindow(m_download ? SW_HIDE : SW_SHOW);
  CheckDlgButton(kCodeAsName, !m_download && settings.codeAsName ? BST_CHECKED : BST_UNCHECKED);
  PostMessage(kMsgEnableNext, 1);
}

void CWizPageCupFile::OnKillActive() {
  // Leaving by another way than Next changes neither the history nor the settings.
  if (GetResult() != kNext) return;
  CWizardSettings& settings = m_wizard.Settings();
  CWnd* combo = GetDlgItem(kCupFile);
  std::wstring text = combo->GetWindowText();
  while (!text.empty() && text.back() == L' ') text.pop_back();
  text = CupName(text, m_download);
  // The completed name goes back into the combo, so the user sees the extension that was added or
  // replaced when a check keeps the page open.
  combo->SetWindowText(text);
  PushRecent(m_download ? settings.cupDownload : settings.cupUpload, text);
  // A download hides and unchecks this box; without the test its empty state would overwrite the
  // choice stored for uploads.
  if (GetDlgItem(kCodeAsName)->IsWindowVisible()) {
    settings.codeAsName = IsDlgButtonChecked(kCodeAsName) == BST_CHECKED;
    m_wizard.UploadWaypoints().GetNameFormat().useCode = settings.codeAsName;
  }
}

// A download is saved (the file may be new), an upload is opened.
void CWizPageCupFile::OnBrowse() {
  CWnd* combo = GetDlgItem(kCupFile);
  // The present text goes into the file dialog, and the combo changes only when a file was picked.
  std::wstring path = combo->GetWindowText();
  const SWizardFilePick destination{45805, L"CUP Files", L"%s|*.cup|%s|*.*||", L"cup", true};
  if (PickWizardFile(this, path, m_download ? destination : kWaypointFilesPick)) combo->SetWindowText(path);
}

// The page's own text decides; the progress page follows only when it passes.
void CWizPageCupFile::OnNextPage(int& index) {
  // Pointing the index at this page again keeps the user here after a failed check.
  if (!(m_download ? CheckDestination() : CheckSource())) {
    index = kPageCupFile;
    return;
  }
  index = kPageProgress;
}

bool CWizPageCupFile::CheckDestination() {
  const std::vector<std::wstring>& history = m_wizard.Settings().cupDownload;
  const std::wstring path = history.empty() ? std::wstring() : history.front();
  // A download name that was nothing but an extension arrives as ".cup": "C:\x\.txt" was turned
  // into "C:\x\.cup" by CupName.
  if (path.empty() || FileNamePart(path) == L".cup") {
    ShowError(45513, L"Invalid filename");
    return false;
  }
  const std::wstring folder = FolderPart(path);
  // The folder has to exist before the download writes into it; a name without a folder skips this
  // step.
  if (!folder.empty() && !EnsureFolder(folder)) return false;
  if (IsFile(path) &&
      !AskYesNo(WithText(TranslatedText(45509, L"File %s already exists. Do you want to replace it?"), FileNamePart(path))))
    return false;
  return true;
}

bool CWizPageCupFile::CheckSource() {
  const std::vector<std::wstring>& history = m_wizard.Settings().cupUpload;
  const std::wstring path = history.empty() ? std::wstring() : history.front();
  if (!IsFile(path)) {
    ShowError(45512, L"File does not exist!");
    return false;
  }
  CWpContainerBase& waypoints = m_wizard.UploadWaypoints();
  // The container belongs to the wizard and may hold an earlier load. Waypoints and routes are
  // both emptied so that the counts and limit checks below concern this file alone.
  waypoints.RemoveAll();
  if (CRteContainerBase* routes = waypoints.GetRteContainer()) routes->RemoveAll();
  int32_t count = 0;
  bool loaded = waypoints.LoadFile(path, count, false);
  // A file that yields no waypoints is put to the user instead of being refused. Yes counts as
  // loaded whatever LoadFile returned, so the failure message below is left to loads that brought
  // in some waypoints.
  if (waypoints.GetCount() == 0) {
    if (!AskYesNo(WithText(TranslatedText(45570, L"File %s is empty. Continue?"), FileNamePart(path)))) return false;
    loaded = true;
  }
  if (!loaded) {
    ShowError(45521, L"File load failed!");
    return false;
  }
  // The device's limits as its library named them.
  const SDeviceLimits& limits = m_wizard.Device().GetLimits();
  CWpNameFormat& format = waypoints.GetNameFormat();
  // The limits must be in the container's name format before CheckUploadLimits runs, as that call
  // receives the container and no limits of its own.
  format.maxWaypoints = limits.maxWaypoints;
  format.maxRoutes = limits.maxRoutes;
  format.maxRoutePoints = limits.maxRoutePoints;
  format.maxNameLength = limits.maxNameLength;
  format.upperCase = limits.upperCaseNames;
  format.allowedChars = limits.allowedChars;
  const int action = m_wizard.GetCurrentAction();
  // Action 4 sets the first flag, action 8 the second and action 6 both.
  return CheckUploadLimits(waypoints, action == 4 || action == 6, action == 6 || action == 8);
}
