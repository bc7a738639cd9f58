/*
 * Runs the wizard's pages one after another on the UI thread while a worker carries out device
 * jobs. Each pass of RunPages makes the page's window if needed, shows it, runs its modal loop and
 * lets Decide turn the result into the next index. The checked actions of the connection page
 * drive the forward path, and action 0 leads back to that page. The worker's results come back as
 * messages posted to m_target, which follows the shown page.
 */
#include "wizard/pages/Wizard.h"

#include "app/ui/shell/ShellUtils.h"
#include "drivers/host/DeviceDllList.h"
#include "platform/ui/controls/control_messages.h"
#include "platform/ui/message/message_queue.h"
#include "platform/ui/window/cwnd.h"
#include "platform/ui/window/window.h"
#include "drivers/host/flights/FlightRows.h"
#include "drivers/host/jobs/DevJobThread.h"
#include "drivers/host/jobs/DevJobs.h"
#include "waypoints/container/WpContainer.h"
#include "waypoints/tasks/ActiveTask.h"
#include "wizard/files/CardCopy.h"
#include "wizard/pages/WizPageConnect.h"
#include "wizard/pages/WizPageCupFile.h"
#include "wizard/pages/WizPagePilot.h"
#include "wizard/pages/WizPageTask.h"
#include "wizard/pages/WizPageFlights.h"
#include "wizard/pages/PageIds.h"
#include "wizard/pages/WizPageProgress.h"
#include "wizard/pages/WizardPage.h"

using namespace plat;
using namespace wizui;

CWizard::CWizard(CWnd* frame, CWizardSettings& settings, CDeviceDllList& drivers)
    : m_frame(frame),
      m_settings(settings),
      m_drivers(drivers),
      m_selected(std::make_unique<std::vector<CFlightRow>>()),
      m_task(std::make_unique<CActiveTask>()) {}

// The order matters: the job is cancelled and the worker stopped before the library it calls is
// unloaded, and the progress target, which points at this object, is cleared before the members
// go.
CWizard::~CWizard() {
  CancelJob();
  if (m_worker) m_worker->Stop();
  m_worker.reset();
  SetDevJobProgressTarget(nullptr, nullptr);
  m_device.Unload();
  FreePages();
}

// Destroys only the windows, last page first. The page objects stay, so RunPages can make their
// windows again after a restart.
void CWizard::FreePageWindows() {
  for (auto it = m_pages.rbegin(); it != m_pages.rend(); ++it)
    if (*it && IsWindow((*it)->m_hWnd)) (*it)->DestroyWindow();
}

void CWizard::FreePages() {
  FreePageWindows();
  m_pages.clear();
}

void CWizard::AddPage(std::unique_ptr<CWizardPage> page) { m_pages.push_back(std::move(page)); }

void CWizard::CreatePages() {
  // The order of the AddPage calls gives each page its index, which must agree with the kPage
  // constants: NextAction casts the page at kPageConnect without a check.
  FreePages();
  AddPage(std::make_unique<CWizPageConnect>(*this));
  AddPage(std::make_unique<CWizPageFlights>(*this));
  AddPage(std::make_unique<CWizPageProgress>(*this));
  AddPage(std::make_unique<CWizPagePilot>(*this));
  AddPage(std::make_unique<CWizPageTask>(*this));
  AddPage(std::make_unique<CWizPageCupFile>(*this));
}

int CWizard::Run() {
  // The worker is made on the first run only; later runs resume the one that was paused on return.
  if (!m_worker) {
    SetDevJobProgressTarget(&m_slot, this);
    m_worker = std::make_unique<CDevJobThread>(m_slot, m_device, *this);
    m_worker->SetFlightWritten(&CopyFlightToCard);
    m_worker->Start();
  }
  m_worker->Resume();
  const int result = RunPages();
  m_worker->Pause();
  return result;
}

int CWizard::RunPages() {
  const std::wstring title = GetWindowTitle();
  int result = 1;
  CWizardPage* previous = nullptr;
  // m_current outlives the call, so a run that ended with Exit on page 3 starts at page 3 the next
  // time.
  while (m_current >= 0 && m_current < static_cast<int>(m_pages.size())) {
    CWizardPage* page = m_pages[static_cast<size_t>(m_current)].get();
    const bool existed = IsWindow(page->m_hWnd);
    if (!existed && !page->CreateFromTemplate(m_frame)) break;
    ShowPage(page, previous);
    const bool again = existed && page == previous;
    // Posted, so it is normally handled in RunPage, after OnSetActive. It turns Next off, which
    // would undo a direct EnableNext(true) in OnSetActive; a page can post kMsgEnableNext there
    // instead, which arrives later.
    if (!again) page->PostMessage(kMsgButtons, static_cast<WPARAM>(m_current), static_cast<LPARAM>(m_pages.size()));
    page->OnSetActive(again);
    result = page->RunPage();
    // Checked before the page is touched again, since its window may have gone with the frame.
    // OnKillActive and the title's return are skipped.
    if (m_frameGone || !m_frame || !IsWindow(m_frame->m_hWnd)) {
      m_target = nullptr;
      return 2;
    }
    page->OnKillActive();
    // m_current is kept and Decide is not asked, so the same page is made again from its template.
    // With previous cleared it counts as newly shown and gets its buttons and title set afresh.
    if (m_restart) {
      m_restart = false;
      FreePageWindows();
      previous = nullptr;
      continue;
    }
    previous = page;
    const int next = Decide(*page);
    if (next < 0) break;
    m_current = next;
  }
  if (previous && IsWindow(previous->m_hWnd)) {
    previous->ShowWindow(SW_HIDE);
    previous->ShowBar(false);
  }
  m_target = nullptr;
  SetWindowTitle(m_frame ? m_frame->m_hWnd : nullptr, title);
  return result;
}

void CWizard::ShowPage(CWizardPage* page, CWizardPage* previous) {
  // The new page is shown before the old one is hidden, so the frame is not uncovered between
  // them.
  page->ShowWindow(SW_SHOW);
  page->ShowBar(true);
  if (previous && previous != page && IsWindow(previous->m_hWnd)) {
    previous->ShowWindow(SW_HIDE);
    previous->ShowBar(false);
  }
  m_target = page->m_hWnd;
  page->SetFocus();
}

// Gives the next page's index, or -1 to end the run. A jump action wins over whatever code the
// page ended with; code 0 (loop ended without EndPage) and 2 (Exit) stop, and OK goes on like
// Next.
int CWizard::Decide(CWizardPage& page) {
  if (const int jump = page.TakeJumpAction()) {
    m_currentAction = jump;
    return PageForAction(jump);
  }
  int index = m_current;
  switch (page.GetResult()) {
    case 0:
    case 2: return -1;
    case kBack: page.OnPrevPage(index); break;
    default: page.OnNextPage(index); break;
  }
  return index;
}

CNamedTask& CWizard::Task() { return *m_task; }

CWizardPage* CWizard::GetCurrentPage() const { return GetPage(m_current); }

CWizardPage* CWizard::GetPage(int index) const {
  return index >= 0 && index < static_cast<int>(m_pages.size()) ? m_pages[static_cast<size_t>(index)].get() : nullptr;
}

int CWizard::NextAction() const {
  auto* connect = static_cast<CWizPageConnect*>(GetPage(kPageConnect));
  return connect ? connect->NextCheckedAction(m_currentAction) : 0;
}

int CWizard::PageForAction(int action) {
  switch (action) {
    case 1: return kPageFlights;
    case 3: case 4: case 5: case 6: case 7: case 8: return kPageCupFile;
    case 10: return kPagePilot;
    case 9: case 28: case 29: return kPageProgress;
    default: return kPageConnect;
  }
}

void CWizard::StartJob(int job, const std::wstring& request) { m_slot.Start(job, request, PumpUiMessages); }

bool CWizard::CancelJob() { return m_slot.Cancel(PumpUiMessages); }

void CWizard::FrameClosing() {
  // Set before the loop ends, so that RunPages finds it on return and gives 2 even while the
  // frame's window still exists.
  m_frameGone = true;
  if (CWizardPage* page = GetCurrentPage(); page && IsWindow(page->m_hWnd)) page->EndModalLoop(0);
}

void CWizard::SuspendDevice() {
  CancelJob();
  m_device.Unload();
}

void CWizard::ResumeDevice() {
  CWizardPage* connect = GetPage(kPageConnect);
  if (!connect || !IsWindow(connect->m_hWnd)) return;
  const HWND list = GetDlgItem(connect->m_hWnd, kDeviceList);
  // Replays the message the device list sends when its selection changes, so the connection page
  // handles it as the pilot's own choice. Nothing happens while that page has no window.
  connect->PostMessage(WM_COMMAND, MAKEWPARAM(kDeviceList, CBN_SELCHANGE), reinterpret_cast<LPARAM>(list));
}

void CWizard::Restart() {
  CWizardPage* page = GetCurrentPage();
  if (!page || !IsWindow(page->m_hWnd)) return;
  m_restart = true;
  // EndPage refuses kNext while Next is disabled, so without this the posted command would leave
  // the page running.
  page->EnableNext(true);
  page->PostMessage(WM_COMMAND, kNext, 0);
}

const std::vector<CFlightRow>& CWizard::SelectedFlights() const { return *m_selected; }

void CWizard::SetSelectedFlights(std::vector<CFlightRow> rows) { *m_selected = std::move(rows); }

bool CWizard::HasTarget() { return m_target.load() != nullptr; }

void CWizard::PostJobDone(int result, int job) {
  // The target is loaded once, as the UI thread may clear it between the test and the post. A
  // result of -1 is widened with its sign and narrowed back to -1 in OnJobDoneMessage.
  if (HWND target = m_target.load()) PostMessage(target, kMsgJobDone, static_cast<WPARAM>(static_cast<intptr_t>(result)), job);
}

void CWizard::PostProgress(int percent, int code) {
  if (HWND target = m_target.load()) PostMessage(target, kMsgProgress, static_cast<WPARAM>(percent), code);
}

void CWizard::PostRetry(int tryNumber, int tries) {
  if (HWND target = m_target.load()) PostMessage(target, kMsgRetry, static_cast<WPARAM>(tryNumber), tries);
}
