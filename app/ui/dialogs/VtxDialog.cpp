/*
 * Gives dialogs their common behaviour: the modal run, the title, the soft-key bar, closing when
 * idle and the choice of keyboard target. DoModal reports the dialog to the main window and runs a
 * copy of its template. OnInitDialog sizes the window around OnInitDialogBody, which posts a
 * message so that hardware keys and bar follow after the set-up. Input seen by PreTranslateMessage
 * stamps a time that OnIdleTick compares with its limits.
 */
#include "app/ui/dialogs/VtxDialog.h"

#include <algorithm>
#include <cwctype>

#include "app/ui/commands/KeyTable.h"
#include "app/ui/layout/ComboWidth.h"
#include "app/ui/layout/DialogLayout.h"
#include "app/ui/shell/CommandBar.h"
#include "app/ui/shell/ShellUtils.h"
#include "app/ui/shell/UiGuard.h"
#include "app/ui/shell/UiHost.h"
#include "app/ui/shell/UiMessages.h"
#include "config/settings/Settings.h"
#include "core/screen/WindowTexts.h"
#include "core/screen/ScreenMetrics.h"
#include "core/screen/ShellCompat.h"
#include "core/thread/TickCount.h"
#include "platform/os/thread/sync.h"
#include "platform/ui/dialog/dialog_template.h"

using namespace plat;

BEGIN_MESSAGE_MAP(CVtxDialog, CDialog)
  ON_MESSAGE(WM_HELP, OnHelp)
  ON_MESSAGE(WM_MV_RELAYOUT, OnRelayout)
  ON_MESSAGE(WM_MV_CHILD_OPENED, OnChildOpened)
  ON_COMMAND(ID_HELP_COMMAND, OnHelpCommand)
  ON_COMMAND(ID_KEYBOARD, OnKeyboard)
END_MESSAGE_MAP()

namespace {

constexpr DWORD kShowTaskBarSipAndStart = 0x15;
constexpr DWORD kHideSipButton = 0x8;

std::wstring Folded(std::wstring text) {
  for (wchar_t& c : text) c = static_cast<wchar_t>(std::towlower(static_cast<wint_t>(c)));
  return text;
}

// The frame hears of a dialog closing over it, or over a dialog of its own.
void NoticeClosed(CWnd* parent) {
  HWND frame = GetMainWindow();
  if (!IsValidWindow(frame) || parent == nullptr || parent->m_hWnd == nullptr) return;
  // Reaches two levels only: a dialog whose parent is neither the frame nor a child of the frame
  // posts nothing.
  if (parent->m_hWnd == frame || plat::GetParent(parent->m_hWnd) == frame) plat::PostMessage(frame, WM_MV_DIALOG_CLOSED, 0, 0);
}

}  // namespace

CVtxDialog::CVtxDialog(UINT templateId, CWnd* parent, const wchar_t* name)
    : CDialog(templateId, parent), m_name(name ? name : L"") {
  m_bFullScreen = g_settings ? g_settings->system.dialogFullScreen : true;
  m_autoCloseTimeout = g_settings ? g_settings->system.dialogTimeout : 0;
  m_lastActivity = GetTickCount();
  // Sent on construction, not on opening: a parent of this class switches its own auto-close off
  // at once.
  if (parent && IsValidWindow(parent->m_hWnd)) parent->SendMessage(WM_MV_CHILD_OPENED, 0, 0);
}

// Has to run before DoModal, which looks the template up by the id stored here.
int32_t CVtxDialog::SetTemplate(int32_t portraitId, int32_t landscapeId, int32_t tallId) {
  const int32_t id = SelectDialogTemplate(portraitId, landscapeId, tallId);
  m_nIDHelp = static_cast<UINT>(id);
  m_nIDTemplate = static_cast<UINT>(id);
  return id;
}

// Can be asked before the bar exists, since it tests the same full-screen flag that OnRelayout
// uses for loading it.
bool CVtxDialog::HasSoftKeyBar() const { return m_bFullScreen && HasMenuResource(m_menuBarId); }

// A timeout of 0 switches auto-close off. Without always, the dialog closes only if the host is
// flying when the time runs out.
void CVtxDialog::SetAutoClose(int32_t timeoutMs, bool always) {
  m_autoCloseTimeout = timeoutMs;
  m_autoCloseAlways = always;
}

void CVtxDialog::StampActivity() { m_lastActivity = GetTickCount(); }

void CVtxDialog::HideInputPanelButton(bool hide) {
  m_hideSipRequested = hide;
  if (hide) TryHideInputPanelButton();
  m_hideSipPending = hide;
}

// Works only while the dialog is in the foreground; otherwise a pending request stays pending and
// OnIdleTick tries again.
void CVtxDialog::TryHideInputPanelButton() {
  if (!IsValidWindow(m_hWnd) || GetForegroundWindow() != m_hWnd) return;
  m_hideSipPending = false;
  CompatSHFullScreen(m_hWnd, kHideSipButton);
}

intptr_t CVtxDialog::DoModal() {
  HWND main = GetMainWindow();
  StampActivity();
  if (main) {
    // The depth goes up by one here and down by one after the run, also when no template is found,
    // so the two stay balanced.
    plat::SendMessage(main, WM_MV_MODAL_DEPTH, 1, 0);
    plat::SendMessage(main, WM_MV_REGISTER_MODAL, 1, reinterpret_cast<LPARAM>(this));
    CompatSHFullScreen(main, kShowTaskBarSipAndStart);
  }
  const std::wstring mainTitle = GetWindowTitle();
  intptr_t result = -1;
  if (auto found = FindDialogTemplate(static_cast<int>(m_nIDTemplate))) {
    // The font is applied to a copy, so the registered template keeps its own face and size for
    // the next run.
    DialogTemplate tmpl = *found;
    ApplyMeasuredFont(DialogFont(), tmpl);
    InitModalIndirect(std::make_shared<const DialogTemplate>(std::move(tmpl)));
    result = CDialog::DoModal();
  }
  // The main window may have been destroyed while the dialog ran, so it is checked again before it
  // gets messages and its title back.
  if (main && IsValidWindow(main)) {
    plat::SendMessage(main, WM_MV_MODAL_DEPTH, static_cast<WPARAM>(-1), 0);
    plat::SendMessage(main, WM_MV_REGISTER_MODAL, 0, reinterpret_cast<LPARAM>(this));
    SetWindowTitle(main, mainTitle);
  }
  NoticeClosed(m_pParentWnd);
  return result;
}

bool CVtxDialog::OnInitDialog() {
  // The layout helpers stretch the controls from the template's size to the
  // screen while the body fills them: the window stands where it will cover
  // the screen but keeps the template's size until the body is done.
  if (m_bFullScreen) {
    RECT designed;
    GetWindowRect(&designed);
    EmulateFullScreenDialog(m_hWnd);
    // SWP_NOMOVE keeps the position just set, and only the size goes back to the template's.
    SetWindowPos(nullptr, 0, 0, designed.Width(), designed.Height(), SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
  const bool result = GuardUiCall(true, [this] { return OnInitDialogBody(); });
  // These steps wait for the body, because it fills the controls whose final places and widths
  // they settle.
  if (m_fitAboveSoftKeys) FitAboveSoftKeys(m_hWnd);
  if (m_bFullScreen) EmulateFullScreenDialog(m_hWnd);
  WidenCombosToRows(m_hWnd);
  return result;
}

bool CVtxDialog::OnCmdMsg(UINT id, int code, void* extra, void* handlerInfo) {
  return GuardUiCall(true, [&] { return CDialog::OnCmdMsg(id, code, extra, handlerInfo); });
}

LRESULT CVtxDialog::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) {
  return GuardUiCall<LRESULT>(0, [&] { return CDialog::WindowProc(msg, wParam, lParam); });
}

bool CVtxDialog::OnInitDialogBody() {
  CDialog::OnInitDialog();
  // Translation comes before the title is read, so the %s is replaced in the translated title.
  // Only the first one is replaced.
  TranslateWindowTexts(m_hWnd, m_filter);
  if (!m_bFullScreen) CenterWindow(m_hWnd, m_pParentWnd ? m_pParentWnd->m_hWnd : nullptr, false);
  m_title = GetWindowText();
  const size_t at = m_title.find(L"%s");
  if (at != std::wstring::npos) m_title.replace(at, 2, GetUiHost() ? GetUiHost()->ProductName() : L"mVentora");
  // The time spent on construction and set-up does not count towards the auto-close.
  StampActivity();
  SetWindowTitle(m_hWnd, m_title);
  // Posted, so OnRelayout runs from the message loop, after OnInitDialog has given the window its
  // final size.
  PostMessage(WM_MV_RELAYOUT);
  return true;
}

LRESULT CVtxDialog::OnRelayout(WPARAM, LPARAM) {
  GrabHardwareKeys(m_hWnd, true);
  // Only a full-screen dialog has a soft-key bar.
  if (m_bFullScreen) m_menuBar = LoadCommandBarMenu(m_hWnd, m_menuBarId);
  if (m_menuBar && m_hideKeyboardButton) RemoveCommandBarButton(m_menuBar, ID_KEYBOARD);
  if (m_menuBar) plat::UpdateWindow(m_menuBar);
  return 0;
}

// Keeps a dialog from closing underneath its child. The timeout is not restored when the child
// closes; SetAutoClose has to be called again for that.
LRESULT CVtxDialog::OnChildOpened(WPARAM, LPARAM) {
  SetAutoClose(0, false);
  return 0;
}

LRESULT CVtxDialog::OnHelp(WPARAM, LPARAM) { return 0; }

void CVtxDialog::OnHelpCommand() { PostMessage(WM_HELP); }

void CVtxDialog::OnKeyboard() {
  if (CUiHost* host = GetUiHost()) host->OpenKeyboard(m_hWnd, FindKeyboardTarget(), m_bFullScreen);
}

bool CVtxDialog::PreTranslateMessage(MSG* msg) {
  // Only key presses, button presses and the wheel count as activity; moving the pointer does not
  // hold off the auto-close.
  switch (msg->message) {
    case WM_KEYDOWN:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONDBLCLK:
    case WM_MBUTTONDOWN:
    case WM_MBUTTONDBLCLK:
    case WM_MOUSEWHEEL: StampActivity(); break;
    default: break;
  }
  return CDialog::PreTranslateMessage(msg);
}

void CVtxDialog::OnIdleTick(UINT_PTR) {
  if (m_autoCloseTimeout != 0 && TicksSince(m_lastActivity) > static_cast<uint32_t>(m_autoCloseTimeout)) {
    // Cleared before the test for flying, so a dialog that times out while not flying stays open,
    // even if a flight starts later.
    m_autoCloseTimeout = 0;  // fires once
    CUiHost* host = GetUiHost();
    if (m_autoCloseAlways || (host && host->IsFlying())) PostMessage(WM_COMMAND, static_cast<WPARAM>(m_autoCloseCommand), 0);
  }
  // Waits for more than 300 ms without input before trying again.
  if (m_hideSipPending && TicksSince(m_lastActivity) > 300) TryHideInputPanelButton();
}

// Finds the window that on-screen typing should go to, or null if the focus is on nothing
// suitable. Class names are compared in lower case, so "Edit" matches too.
HWND FindKeyboardTarget() {
  HWND focus = GetFocus();
  if (focus == nullptr) return nullptr;
  const std::wstring cls = Folded(GetClassName(focus));
  if (cls.empty()) return nullptr;
  HWND candidate = focus;
  if (cls == L"edit") {
    HWND parent = plat::GetParent(focus);
    const std::wstring parentClass = parent ? Folded(GetClassName(parent)) : std::wstring();
    if (parent && parentClass.empty()) return nullptr;
    // The edit box inside a combo box stands for the whole combo box, so the combo box becomes the
    // target. A combo box that has the focus itself gives null further down.
    if (parentClass == L"combobox") candidate = parent;
  } else if (cls == L"combobox" || cls == L"dialog") {
    return nullptr;
  }
  // A control of another class can become the target by answering either query with non-zero; edit
  // and combo boxes are accepted even if they answer neither.
  if (plat::SendMessage(candidate, WM_MV_KEYBOARD_TARGET, 0, 0)) return candidate;
  if (plat::SendMessage(candidate, WM_MV_KEYBOARD_TARGET, 2, 1)) return candidate;
  const std::wstring candidateClass = Folded(GetClassName(candidate));
  return candidateClass == L"edit" || candidateClass == L"combobox" ? candidate : nullptr;
}
