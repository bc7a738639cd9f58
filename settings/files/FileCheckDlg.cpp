/*
 * Shows the file check while it runs on its own thread. Opening the dialog posts a message to
 * itself; its handler starts the worker and a one-second timer. Each tick copies the worker's
 * report and bar positions into the controls, and the tick that finds the worker finished frees OK
 * and ends the timer. Data flows one way, from worker to dialog; the dialog only sends back the
 * cleared run flag on Cancel.
 */
#include "settings/files/FileCheckDlg.h"

#include "app/ui/shell/UiMessages.h"
#include "platform/ui/controls/common_controls.h"
#include "platform/ui/controls/control_messages.h"
#include "platform/ui/dialog/dialog_template.h"
#include "platform/ui/message/messages.h"
#include "platform/ui/window/styles.h"
#include "settings/files/FilesTemplates.h"

using namespace plat;

namespace {

constexpr int kReport = 1068;
constexpr int kUpperBar = 1333;
constexpr int kLowerBar = 1334;
constexpr UINT_PTR kTimer = 5;
// A message number from the private range that starts at WM_USER (0x400).
constexpr UINT kStartMessage = 0x470;

void SendTo(CWnd& dialog, int id, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (CWnd* control = dialog.GetDlgItem(id)) control->SendMessage(msg, wParam, lParam);
}

DialogTemplate CheckTemplate(int id, int cx, int cy) {
  constexpr DWORD kShown = WS_CHILD | WS_VISIBLE;
  // The lower 52 units are kept for the bars and buttons and the report gets the rest. At a height
  // of 170 the report is 118 high, the bars start at 123 and 134, and the buttons at 154.
  const int reportHeight = cy - 52;
  std::vector<DialogItemTemplate> items = {
      {kReport, L"EDIT", L"", 2, 2, cx - 4, reportHeight,
       kShown | WS_BORDER | WS_VSCROLL | ES_MULTILINE | ES_AUTOVSCROLL | ES_READONLY, 0},
      {kUpperBar, L"msctls_progress32", L"", 2, reportHeight + 5, cx - 4, 8, kShown | WS_BORDER, 0},
      {kLowerBar, L"msctls_progress32", L"", 2, reportHeight + 16, cx - 4, 8, kShown | WS_BORDER, 0},
      {IDOK, L"BUTTON", L"OK", 2, cy - 16, 50, 14, kShown | WS_TABSTOP | BS_DEFPUSHBUTTON, 0},
      {IDCANCEL, L"BUTTON", L"Cancel", 56, cy - 16, 50, 14, kShown | WS_TABSTOP | BS_PUSHBUTTON, 0},
  };
  return FontDialogTemplate(id, WS_POPUP | WS_CAPTION, L"File check", cx, cy, std::move(items));
}

}  // namespace

void RegisterFileCheckTemplates() {
  RegisterDialogTemplate(CheckTemplate(filesui::kCheck.portrait, 150, 170));
  RegisterDialogTemplate(CheckTemplate(filesui::kCheck.tall, 150, 200));
  RegisterDialogTemplate(CheckTemplate(filesui::kCheck.landscape, 208, 100));
}

BEGIN_MESSAGE_MAP(CFileCheckDlg, CVtxDialog)
  ON_MESSAGE(kStartMessage, OnStart)
END_MESSAGE_MAP()

CFileCheckDlg::CFileCheckDlg(CWnd* parent, SFileCheckNames names)
    : CVtxDialog(filesui::kCheck.portrait, parent, L"file check"),
      m_thread(std::make_unique<CFileCheckThread>(std::move(names))) {
  SetTemplate(filesui::kCheck.portrait, filesui::kCheck.landscape, filesui::kCheck.tall);
}

// The worker is stopped before the dialog's members go, whichever way the dialog was closed.
CFileCheckDlg::~CFileCheckDlg() { StopAndFreeWorker(m_thread); }

bool CFileCheckDlg::OnInitDialogBody() {
  CVtxDialog::OnInitDialogBody();
  // The range matches the 0 to 100 that the worker reports.
  for (int id : {kUpperBar, kLowerBar}) SendTo(*this, id, PBM_SETRANGE, 0, MAKELPARAM(0, 100));
  // Posted and not called, so the walk starts only after initialisation has returned to the
  // message loop.
  PostMessage(kStartMessage);
  return true;
}

LRESULT CFileCheckDlg::OnStart(WPARAM, LPARAM) {
  m_thread->Start();
  // OK stays disabled until a timer tick sees the end of the walk; Cancel remains usable
  // meanwhile.
  if (CWnd* ok = GetDlgItem(IDOK)) ok->EnableWindow(false);
  SetTimer(kTimer, 1000);
  return 0;
}

void CFileCheckDlg::ShowProgress() {
  SetDlgItemText(kReport, m_thread->Report());
  SendTo(*this, kLowerBar, PBM_SETPOS, static_cast<WPARAM>(m_thread->LowerBar()), 0);
  SendTo(*this, kUpperBar, PBM_SETPOS, static_cast<WPARAM>(m_thread->UpperBar()), 0);
}

LRESULT CFileCheckDlg::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) {
  // Only this dialog's own timer is taken here; other timer messages go on to the base class.
  if (msg == WM_TIMER && wParam == kTimer) {
    ShowProgress();
    if (m_thread->IsFinished()) {
      if (CWnd* ok = GetDlgItem(IDOK)) ok->EnableWindow(true);
      KillTimer(kTimer);
    }
    return 0;
  }
  return CVtxDialog::WindowProc(msg, wParam, lParam);
}

void CFileCheckDlg::OnCancel() {
  // The flag is cleared before the dialog closes, so the worker adds nothing more while it winds
  // down.
  m_thread->SetRun(false);
  CVtxDialog::OnCancel();
}
