/*
 * Gives the wizard's pages their common behaviour: making the window, running the modal loop,
 * keeping the Back and Next states and passing the worker's messages to virtual handlers. A page
 * ends through EndPage, whose code RunPage returns and the wizard reads to choose the next page.
 * The button states live in the page, and ApplyButtons copies them to the soft key bar whenever
 * they change or the bar is laid out again.
 */
#include "wizard/pages/WizardPage.h"

#include "app/ui/shell/ShellUtils.h"
#include "app/ui/shell/UiMessages.h"
#include "platform/ui/controls/common_controls.h"
#include "platform/ui/dialog/dialog_template.h"
#include "platform/ui/message/message_queue.h"
#include "platform/ui/window/window.h"
#include "wizard/options/WizardOptions.h"
#include "wizard/pages/PageIds.h"
#include "wizard/pages/Wizard.h"

using namespace plat;
using namespace wizui;

BEGIN_MESSAGE_MAP(CWizardPage, CVtxDialog)
  ON_MESSAGE(kMsgJobDone, OnJobDoneMessage)
  ON_MESSAGE(kMsgProgress, OnProgressMessage)
  ON_MESSAGE(kMsgRetry, OnRetryMessage)
  ON_MESSAGE(kMsgButtons, OnButtons)
  ON_MESSAGE(kMsgEnableNext, OnEnableNext)
  ON_MESSAGE(WM_MV_RELAYOUT, OnBarReady)
  ON_COMMAND(kBack, OnBack)
  ON_COMMAND(kNext, OnNext)
  ON_COMMAND(kExit, OnExit)
  ON_COMMAND(kOptions, OnOptions)
END_MESSAGE_MAP()

CWizardPage::CWizardPage(CWizard& wizard, int templateId, const wchar_t* name)
    : CVtxDialog(static_cast<UINT>(templateId), nullptr, name), m_wizard(wizard) {
  SetTemplate(templateId, LandscapeTemplate(templateId), TallTemplate(templateId));
  SetMenuBarId(kMenuBar);
  // A page keeps the size the pilot's chosen dialog font gives its controls.
  SetFitAboveSoftKeys(false);
  m_bFullScreen = true;
}

bool CWizardPage::CreateFromTemplate(CWnd* frame) {
  auto found = FindDialogTemplate(static_cast<int>(m_nIDTemplate));
  if (!found) return false;
  // The font is applied to a copy, so the template that was found keeps its own measures for the
  // next time.
  DialogTemplate tmpl = *found;
  ApplyMeasuredFont(DialogFont(), tmpl);
  m_pParentWnd = frame;
  return CreateIndirect(tmpl, frame);
}

bool CWizardPage::OnInitDialogBody() {
  CVtxDialog::OnInitDialogBody();
  // Taken before OnInitPage runs, so OnSetActive can put back the template's title even if the
  // page changes it later.
  m_caption = GetTitle();
  OnInitPage();
  return true;
}

int CWizardPage::RunPage() {
  // Cleared first, so a loop ended by EndModalLoop alone, as in FrameClosing, returns 0 and not
  // the code of an earlier showing.
  m_result = 0;
  RunModalLoop();
  return m_result;
}

void CWizardPage::EndPage(int code) {
  if ((code == 1 || code == kNext) && !m_nextEnabled) return;
  m_result = code;
  EndModalLoop(code);
}

void CWizardPage::OnPrevPage(int& index) { index = kPageConnect; }

// Moves on to the next checked action and its page. When none is left the action becomes 0 and the
// index that of the connection page.
void CWizardPage::OnNextPage(int& index) {
  m_wizard.SetCurrentAction(m_wizard.NextAction());
  index = CWizard::PageForAction(m_wizard.GetCurrentAction());
}

void CWizardPage::OnSetActive(bool again) {
  if (!again) SetWindowTitle(m_hWnd, m_caption);
}

int CWizardPage::OptionsStartPage() const { return wizopt::kUnitsPage; }

void CWizardPage::OnOptions() { OnOptionsClosed(wizopt::OpenOptionsSheet(m_wizard, this, OptionsStartPage())); }

int CWizardPage::TakeJumpAction() {
  const int action = m_jumpAction;
  // Cleared on reading, so one jump is followed once and the page's next end is decided by its
  // result again.
  m_jumpAction = 0;
  return action;
}

void CWizardPage::EnableNext(bool enable) {
  m_nextEnabled = enable;
  ApplyButtons();
}

void CWizardPage::ShowBar(bool show) {
  if (HWND bar = GetMenuBar()) plat::ShowWindow(bar, show ? SW_SHOW : SW_HIDE);
}

void CWizardPage::ApplyButtons() {
  // Without a bar only the fields hold the states; OnBarReady applies them later.
  HWND bar = GetMenuBar();
  if (!bar) return;
  plat::SendMessage(bar, TB_ENABLEBUTTON, kNext, MAKELPARAM(m_nextEnabled, 0));
  plat::SendMessage(bar, TB_ENABLEBUTTON, kBack, MAKELPARAM(m_backEnabled, 0));
}

LRESULT CWizardPage::OnJobDoneMessage(WPARAM result, LPARAM job) {
  OnJobDone(static_cast<int>(static_cast<intptr_t>(result)), static_cast<int>(job));
  return 0;
}

// Only the last of a burst of reports counts.
LRESULT CWizardPage::OnProgressMessage(WPARAM percent, LPARAM code) {
  MSG later;
  // With 10 in hand and 20 and 30 still queued, OnProgress runs once, with 30. The filter takes
  // only progress messages, so a queued kMsgJobDone stays in place.
  while (PeekMessage(&later, m_hWnd, kMsgProgress, kMsgProgress, PM_REMOVE)) {
    percent = later.wParam;
    code = later.lParam;
  }
  OnProgress(static_cast<int>(percent), static_cast<int>(code));
  return 0;
}

LRESULT CWizardPage::OnRetryMessage(WPARAM tryNumber, LPARAM tries) {
  OnRetry(static_cast<int>(tryNumber), static_cast<int>(tries));
  return 0;
}

LRESULT CWizardPage::OnButtons(WPARAM index, LPARAM) {
  // The first page has nothing to go back to. Next starts disabled on every page until the page
  // itself enables it.
  m_backEnabled = index != 0;
  m_nextEnabled = false;
  ApplyButtons();
  return 0;
}

LRESULT CWizardPage::OnEnableNext(WPARAM flag, LPARAM) {
  EnableNext(flag != 0);
  return 0;
}

LRESULT CWizardPage::OnBarReady(WPARAM w, LPARAM l) {
  CVtxDialog::OnRelayout(w, l);
  // The new layout may have lost the button states, so they are sent again. A page that is hidden
  // by then hides its bar too, or it could cover the shown page's.
  ApplyButtons();
  if (!IsWindowVisible()) ShowBar(false);
  return 0;
}
