#include "wizard/pages/WizPageProgress.h"

#include "core/locale/Localization.h"
#include "core/text/FormatText.h"
#include "drivers/framework/device/DrvResult.h"
#include "drivers/host/DeviceOperations.h"
#include "platform/ui/controls/common_control_wrappers.h"
#include "app/ui/shell/ComboHistory.h"
#include "core/settings/GlobalXmlStore.h"
#include "platform/os/text/text.h"
#include "platform/ui/dialog/message_box.h"
#include "waypoints/tasks/NamedTask.h"
#include "wizard/declaration/WizardDeclaration.h"
#include "wizard/files/ByteFile.h"
#include "drivers/host/flights/FlightRequest.h"
#include "drivers/host/flights/FlightRows.h"
#include "drivers/host/flights/FlightTally.h"
#include "drivers/host/jobs/DevJobs.h"
#include "wizard/pages/PageIds.h"
#include "wizard/pages/PageMessages.h"
#include "wizard/pages/Wizard.h"
#include "wizard/settings/WizardSettings.h"

using namespace plat;
using namespace wizui;

namespace {

constexpr int kListEmpty = -1005;
constexpr int kCannotWrite = -1003;

struct SActionJob {
  int action;
  int job;
  int32_t textId;
  const wchar_t* english;
};
constexpr SActionJob kActionJobs[] = {
    {3, kJobReadWaypoints, 45528, L"Downloading waypoints..."},
    {4, kJobWriteWaypoints, 45527, L"Uploading waypoints..."},
    {5, kJobReadWaypoints, 45526, L"Downloading wpts and routes..."},
    {6, kJobWriteWaypoints, 45525, L"Uploading wpts and routes..."},
    {7, kJobReadRoutes, 45530, L"Downloading routes..."},
    {8, kJobWriteRoutes, 45529, L"Uploading routes..."},
    {9, kJobReadDecl, 45524, L"Downloading declaration..."},
    {10, kJobWriteDecl, 45523, L"Uploading declaration..."},
    {28, kJobReset, 45577, L"Resetting device..."},
    {29, kJobShutDown, 45575, L"Shutting down device..."},
};

struct SDoneText {
  int job;
  int32_t textId;
  const wchar_t* english;
};
constexpr SDoneText kDoneTexts[] = {
    {kJobDeleteFlights, 45565, L"Flights deleted."},  {kJobWriteDecl, 45568, L"Declaration uploaded."},
    {kJobReadDecl, 45566, L"Declaration downloaded."}, {kJobWriteWaypoints, 45531, L"Upload completed."},
    {kJobWriteRoutes, 45531, L"Upload completed."},     {kJobReadWaypoints, 45540, L"Download completed."},
    {kJobReadRoutes, 45540, L"Download completed."},    {kJobReset, 45578, L"Reset completed."},
    {kJobShutDown, 45576, L"Shutdown completed."},
};

std::wstring First(const std::vector<std::wstring>& list) { return list.empty() ? std::wstring() : list.front(); }

}  // namespace

CWizPageProgress::CWizPageProgress(CWizard& wizard) : CWizardPage(wizard, kProgressTemplate, L"Download") {}

void CWizPageProgress::OnInitPage() { static_cast<CProgressCtrl*>(GetDlgItem(kProgress))->SetRange(0, 100); }

void CWizPageProgress::SetStatus(const std::wstring& text) {
  m_status = text;
  m_retryShown = false;
  SetDlgItemText(kStatus, text);
}

// A silent recorder takes each try's whole time: the page says why it waits
// until the recorder answers again.
void CWizPageProgress::OnRetry(int tryNumber, int tries) {
  const std::wstring note = TranslatedText(45590, L"no answer, try %d of %d");
  SetDlgItemText(kStatus, m_status + L" " + FormattedText(note.c_str(), tryNumber, tries));
  m_retryShown = true;
}

void CWizPageProgress::OnSetActive(bool again) {
  CWizardPage::OnSetActive(again);
  static_cast<CProgressCtrl*>(GetDlgItem(kProgress))->SetPos(0);
  StartAction(m_wizard.GetCurrentAction());
  const int next = m_wizard.NextAction();
  SetDlgItemText(kNextAction, next ? TranslatedText(45569, L"Next action will be:\r\n") + GetOperationName(next) : L"");
}

void CWizPageProgress::StartAction(int action) {
  // The same page for the next action keeps its buttons: Next waits for this job.
  EnableNext(false);
  if (action == 1) {
    m_nextFlight = 0;
    m_currentFlight.clear();
    m_tally.Clear();
    PostMessage(kMsgJobDone, 0, kJobFlight);
    return;
  }
  for (const SActionJob& a : kActionJobs) {
    if (a.action != action) continue;
    SetStatus(TranslatedText(a.textId, a.english));
    const CWizardSettings& settings = m_wizard.Settings();
    switch (a.job) {
      // The device object's containers, which the waypoint page filled.
      case kJobWriteWaypoints:
      case kJobWriteRoutes: m_wizard.StartJob(a.job, L""); return;
      case kJobWriteDecl:
        if (m_wizard.Task().GetCount() < 2) return TaskTooShort();
        StartUpload(a.job, DeclarationText(settings));
        return;
      default: m_wizard.StartJob(a.job, L""); return;
    }
  }
}

// The pilot's data and the task typed on the declaration pages; kept in the
// declaration file, which the task page reads the next time. Without a task
// nothing is sent: the recorder's own declaration would be cleared.
std::wstring CWizPageProgress::DeclarationText(const CWizardSettings& settings) {
  if (m_wizard.Task().GetCount() < 2) return {};
  const std::wstring text = BuildWizardDeclaration(settings, m_wizard.Task());
  if (!text.empty()) WriteDeviceFile(settings.fileDecl, m_text.ToLibrary(text));
  return text;
}

// Nothing failed on the line: the pilot is told what the task lacks and may go Back.
void CWizPageProgress::TaskTooShort() {
  SetStatus(L"");
  AfxMessageBox(TranslatedText(0, L"The task is too short: a declaration needs at least two points."),
                MB_OK | MB_ICONERROR);
}

// A declaration whose text cannot be had stops here: an empty text would
// clear what the recorder holds.
bool CWizPageProgress::StartUpload(int job, const std::wstring& text) {
  if (text.empty()) {
    SetStatus(L"");
    ShowDeviceError(kDrvBadText);
    return false;
  }
  m_wizard.StartJob(job, text);
  return true;
}

bool CWizPageProgress::NextFlight() {
  const std::vector<CFlightRow>& flights = m_wizard.SelectedFlights();
  CWizardSettings& settings = m_wizard.Settings();
  if (m_nextFlight < flights.size()) {
    const CFlightRow& row = flights[m_nextFlight++];
    m_currentFlight = row.file;
    SetStatus(WithText(TranslatedText(45541, L"Downloading flight: %s..."), row.file));
    std::wstring request;
    if (!BuildFlightRequest(row, First(settings.folders), settings.secure && m_wizard.Device().Offers(12), request)) {
      // A recorder's name that would leave the folder is not downloaded under it.
      m_nextFlight = flights.size();
      PostMessage(kMsgJobDone, static_cast<WPARAM>(static_cast<intptr_t>(kDrvBadText)), kJobFlight);
      return true;
    }
    m_wizard.StartJob(kJobFlight, request);
    return true;
  }
  if (settings.delAll && m_wizard.Device().Offers(2) &&
      AskYesNo(TranslatedText(45542, L"Do you really want to delete flights from device?"))) {
    SetStatus(TranslatedText(45543, L"Deleting flights..."));
    m_wizard.StartJob(kJobDeleteFlights, L"");
    return true;
  }
  return false;
}

void CWizPageProgress::OnJobDone(int result, int job) {
  if (job == kJobFlight && !m_currentFlight.empty()) {
    if (m_tally.Take(result, m_currentFlight)) {
      result = 0;
    } else if (result != kDrvCancelled) {
      SetStatus(FlightNotSavedText(m_currentFlight));
      m_nextFlight = m_wizard.SelectedFlights().size();
    }
    m_currentFlight.clear();
  }
  if (result == 0 || result == kListEmpty) {
    static_cast<CProgressCtrl*>(GetDlgItem(kProgress))->SetPos(100);
    if (job == kJobFlight && NextFlight()) return;
    std::wstring status;
    result = FinishJob(result, job, status);
    if (!status.empty()) SetStatus(status);
  }
  if (result != 0 && result != kDrvCancelled) {
    ShowDeviceError(result);
  } else {
    EnableNext(true);
  }
}

int CWizPageProgress::FinishJob(int result, int job, std::wstring& status) {
  const CWizardSettings& settings = m_wizard.Settings();
  if (job == kJobFlight) {
    status = TranslatedText(45564, L"Flights downloaded.") + m_tally.Note();
    return result;
  }
  if (job == kJobReadDecl && (result = SaveAnswer(settings.fileDecl)) == 0) TakeDeclaration();
  if (job == kJobReadWaypoints || job == kJobReadRoutes) {
    const bool empty = result == kListEmpty;
    result = SaveAnswer(First(settings.cupDownload));
    if (result == 0 && empty) status = TranslatedText(45567, L"List is empty!");
  }
  if (result != 0) return result;
  for (const SDoneText& t : kDoneTexts)
    if (t.job == job) status = TranslatedText(t.textId, t.english) + (status.empty() ? L"" : L" " + status);
  return 0;
}

// A declaration read from the device becomes the task of the declaration
// pages; its pilot's texts go to the front of the shared lists (the pilot's
// own settings stay).
void CWizPageProgress::TakeDeclaration() {
  SDeclaredPilot pilot;
  ReadDeclarationText(m_text.ToLibrary(m_wizard.Device().GetResultText()), m_wizard.Task(), pilot);
  CGlobalXmlStore lists;
  lists.LoadDeclarationLists();
  AddRecent(lists.m_pilots, pilot.pilot);
  AddRecent(lists.m_competitionIds, pilot.competitionId);
  AddRecent(lists.m_gliderTypes, pilot.gliderType);
  AddRecent(lists.m_registrations, pilot.gliderId);
  lists.SaveDeclarationLists();
  lists.Close();
}

// The answer in the library's buffer, unchanged, into the file.
int CWizPageProgress::SaveAnswer(const std::wstring& file) {
  const std::string bytes = m_text.ToLibrary(m_wizard.Device().GetResultText());
  return WriteDeviceFile(file, bytes) ? 0 : kCannotWrite;
}

void CWizPageProgress::OnProgress(int percent, int) {
  if (m_retryShown) SetStatus(m_status);
  static_cast<CProgressCtrl*>(GetDlgItem(kProgress))->SetPos(percent);
}
