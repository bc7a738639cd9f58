/*
 * Runs dialogs built from templates, modally in a nested loop or modeless. A creation hook
 * subclasses the new window to the CDialog object, so WM_INITDIALOG reaches its message map and
 * OnInitDialog fills the controls through UpdateData. OK ends the dialog only if saving the
 * controls succeeds; Cancel ends it without saving. EndDialog just marks the dialog as ended:
 * DoModal's loop sees that, and DoModal then enables the owner and destroys the window.
 */
#include "platform/ui/dialog/dialog.h"

#include "platform/ui/controls/control_messages.h"
#include "platform/ui/dialog/data_exchange.h"

using namespace plat;

IMPLEMENT_DYNAMIC(CDialog, CWnd)

BEGIN_MESSAGE_MAP(CDialog, CWnd)
  ON_MESSAGE(WM_INITDIALOG, HandleInitDialog)
  ON_COMMAND(IDOK, OnOK)
  ON_COMMAND(IDCANCEL, OnCancel)
END_MESSAGE_MAP()

namespace {

void AttachDialog(HWND hwnd, void* self) { static_cast<CWnd*>(self)->SubclassWindow(hwnd); }

}  // namespace

CDialog::CDialog(UINT templateId, CWnd* parent) : m_nIDTemplate(templateId), m_pParentWnd(parent) {}

HWND CDialog::OwnerWindow() const {
  if (m_pParentWnd && m_pParentWnd->m_hWnd) return m_pParentWnd->GetTopLevelParent()->m_hWnd;
  return GetActiveWindow();
}

bool CDialog::InitModalIndirect(std::shared_ptr<const DialogTemplate> tmpl, CWnd* parent) {
  m_template = std::move(tmpl);
  if (parent) m_pParentWnd = parent;
  return m_template != nullptr;
}

intptr_t CDialog::DoModal() {
  auto tmpl = m_template ? m_template : FindDialogTemplate(static_cast<int>(m_nIDTemplate));
  // An object that already has a window is refused too, since it can hold only one.
  if (!tmpl || m_hWnd) return -1;
  HWND owner = OwnerWindow();
  const HWND before = GetActiveWindow();
  // A nested dialog finds the shared owner already disabled and so leaves enabling it to the outer
  // dialog.
  const bool ownerWasEnabled = owner && plat::IsWindowEnabled(owner);
  if (ownerWasEnabled) plat::EnableWindow(owner, FALSE);
  SetCreationHook(&AttachDialog, this);
  HWND dialog = CreateDialogIndirectParam(*tmpl, owner, nullptr, 0);
  // Cleared so that no later window creation picks up this object.
  SetCreationHook(nullptr, nullptr);
  intptr_t result = -1;
  if (dialog) {
    // WM_INITDIALOG is sent during creation, so OnInitDialog may already have ended the dialog.
    if (!IsDialogEnded(dialog)) ShowWindow(SW_SHOW);
    RunModalLoopWhile(dialog, [dialog] { return IsWindow(dialog) && !IsDialogEnded(dialog); },
                      [](MSG* msg) { return CWnd::WalkPreTranslateTree(nullptr, msg); });
    // A loop that stops without a recorded result, as on WM_QUIT, counts as a cancel.
    if (!IsDialogEnded(dialog, &result)) result = IDCANCEL;
  }
  if (ownerWasEnabled) plat::EnableWindow(owner, TRUE);
  if (dialog && IsWindow(dialog)) plat::DestroyWindow(dialog);
  ReturnActivation(before, owner, dialog);
  return result;
}

bool CDialog::Create(UINT templateId, CWnd* parent) {
  auto tmpl = FindDialogTemplate(static_cast<int>(templateId));
  m_nIDTemplate = templateId;
  return tmpl && CreateIndirect(*tmpl, parent);
}

// Neither disables the owner nor runs a loop: the caller's loop must pump the messages, and the
// template's WS_VISIBLE decides whether the dialog shows.
bool CDialog::CreateIndirect(const DialogTemplate& tmpl, CWnd* parent) {
  if (m_hWnd) return false;
  if (parent) m_pParentWnd = parent;
  SetCreationHook(&AttachDialog, this);
  HWND dialog = CreateDialogIndirectParam(tmpl, m_pParentWnd ? m_pParentWnd->m_hWnd : nullptr, nullptr, 0);
  SetCreationHook(nullptr, nullptr);
  return dialog != nullptr;
}

LRESULT CDialog::HandleInitDialog(WPARAM, LPARAM) { return OnInitDialog() ? TRUE : FALSE; }

bool CDialog::OnInitDialog() {
  UpdateData(false);
  return true;
}

void CDialog::OnOK() {
  if (!UpdateData(true)) return;
  EndDialog(IDOK);
}

void CDialog::OnCancel() { EndDialog(IDCANCEL); }

// The window is only hidden, so a modeless dialog still has to be destroyed by its user.
void CDialog::EndDialog(int result) {
  if (m_hWnd) plat::EndDialog(m_hWnd, result);
}

bool CDialog::UpdateData(bool saveAndValidate) {
  CDataExchange dx(this, saveAndValidate);
  DoDataExchange(&dx);
  return !dx.Failed();
}

// With lParam 0, wParam is a direction (0 next, 1 previous); with lParam 1 it is the target's
// window handle.
void CDialog::NextDlgCtrl() const { SendMessage(WM_NEXTDLGCTL, 0, 0); }
void CDialog::PrevDlgCtrl() const { SendMessage(WM_NEXTDLGCTL, 1, 0); }
void CDialog::GotoDlgCtrl(CWnd* control) {
  if (control) SendMessage(WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(control->m_hWnd), 1);
}
void CDialog::SetDefID(UINT id) { SendMessage(DM_SETDEFID, id, 0); }
DWORD CDialog::GetDefID() const { return static_cast<DWORD>(SendMessage(DM_GETDEFID, 0, 0)); }
void CDialog::MapDialogRect(RECT* rect) const { plat::MapDialogRect(m_hWnd, rect); }
bool CDialog::IsDialogMessage(MSG* msg) { return plat::IsDialogMessage(m_hWnd, msg) != 0; }

bool CDialog::PreTranslateMessage(MSG* msg) {
  if (CWnd::PreTranslateMessage(msg)) return true;
  // True means the message has already been handled or dispatched and must not be dispatched
  // again.
  return IsDialogMessage(msg);
}

bool PumpOneMessage() {
  MSG msg;
  if (!GetMessage(&msg, nullptr, 0, 0)) return false;
  if (!CWnd::WalkPreTranslateTree(nullptr, &msg)) {
    TranslateMessage(&msg);
    DispatchMessage(&msg);
  }
  return true;
}
