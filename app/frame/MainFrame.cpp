#include "app/frame/MainFrame.h"

#include <algorithm>

#include "app/frame/ButtonBar.h"
#include "app/frame/FrameApp.h"
#include "app/frame/MapPane.h"
#include "app/ui/commands/KeyTable.h"
#include "app/ui/dialogs/VtxDialog.h"
#include "app/ui/shell/CommandBar.h"
#include "app/ui/shell/PowerStatus.h"
#include "app/ui/shell/UiGuard.h"
#include "config/settings/Settings.h"
#include "core/geo/UnitConverter.h"
#include "core/screen/ScreenMetrics.h"
#include "core/screen/ShellCompat.h"
#include "core/style/ScreenScale.h"
#include "core/thread/TickCount.h"
#include "platform/os/thread/sync.h"
#include "platform/ui/dialog/dialog_box.h"
#include "platform/ui/dialog/message_box.h"
#include "platform/ui/display/display.h"
#include "platform/ui/message/message_queue.h"
#include "platform/ui/window/screen.h"
#include "platform/ui/window/styles.h"
#include "platform/ui/window/window.h"

using namespace plat;

namespace {

constexpr uint32_t kDialogFocusDelayMs = 500;
constexpr uint32_t kFullScreenDelayMs = 300;
constexpr uint32_t kBatteryCheckMs = 10000;
// The change bits the "Map" thread must have done before the buttons are laid out again.
constexpr uint32_t kRelayoutWaitBits = 0x88221;
constexpr int kSipForceDown = 5;
constexpr DWORD kFullScreenWithTaskBar = SHFS_HIDESIPBUTTON | SHFS_HIDESTARTICON;
constexpr DWORD kFullScreenAlone = kFullScreenWithTaskBar | SHFS_HIDETASKBAR;
constexpr DWORD kFullScreenOff = SHFS_SHOWTASKBAR | SHFS_SHOWSIPBUTTON | SHFS_SHOWSTARTICON;

RECT WorkArea() {
  RECT work{};
  if (SystemParametersInfo(SPI_GETWORKAREA, 0, &work, 0) && work.Width() > 0) return work;
  const bool landscape = IsLandscapeScreen();
  return RECT{0, ScaleY(26), ScaleX(landscape ? 320 : 240), ScaleY(landscape ? 240 : 320)};
}

// A tick of 0 means "nothing pending".
uint32_t StampTick() {
  const uint32_t now = GetTickCount();
  return now != 0 ? now : 1;
}

}  // namespace

BEGIN_MESSAGE_MAP(CMainFrame, CFrameWnd)
  ON_WM_CREATE()
  ON_WM_DESTROY()
  ON_WM_CLOSE()
  ON_WM_TIMER()
  ON_WM_ACTIVATE()
  ON_WM_SETFOCUS()
  ON_WM_SIZE()
  ON_MESSAGE(WM_HELP, OnHelp)
  ON_MESSAGE(WM_MV_FRAME_COMMAND, OnFrameCommand)
  ON_MESSAGE(WM_MV_REGISTER_MODAL, OnRegisterModal)
  ON_MESSAGE(WM_MV_MODAL_DEPTH, OnModalDepth)
  ON_MESSAGE(WM_MV_FULL_SCREEN, OnFullScreen)
  ON_MESSAGE(WM_MV_START, OnStart)
  ON_MESSAGE(WM_MV_DIALOG_CLOSED, OnDialogClosed)
  ON_MESSAGE(WM_MV_PROBE, OnProbe)
  ON_MESSAGE(WM_MV_FILE_TOOLS, OnFileTools)
  ON_MESSAGE(WM_MV_FILE_TOOLS_PLAIN, OnFileToolsPlain)
END_MESSAGE_MAP()

CMainFrame::CMainFrame(CFrameApp& app, std::unique_ptr<CMapPane> pane)
    : m_app(app), m_pane(std::move(pane)), m_schedule(kFrameTimerMs) {}

CMainFrame::~CMainFrame() {
  for (HBITMAP strip : m_strips) DeleteObject(strip);
}

bool CMainFrame::CreateFrame(const std::wstring& title) {
  m_strTitle = title;
  return Create(nullptr, title.c_str(), WS_POPUP | WS_VISIBLE, WorkArea(), nullptr);
}

int CMainFrame::OnCreate(CREATESTRUCT*) {
  m_workArea = WorkArea();
  m_relayoutTick = StampTick();
  m_ownTitle = GetWindowText();
  if (!m_pane->CreatePane(this, kMapViewId)) {
    MessageBox(nullptr, L"Failed to create view window. Terminating...", GetApplicationTitle(), MB_OK | MB_ICONSTOP);
    return -1;
  }
  if (!m_commandBar.Create(this, WS_CHILD | WS_VISIBLE | CBRS_ALIGN_BOTTOM | CBRS_TOOLTIPS | CBRS_FLYBY,
                           kCommandBarId)) {
    MessageBox(nullptr, L"Failed to create commandbar. Terminating...", GetApplicationTitle(), MB_OK | MB_ICONSTOP);
    return -1;
  }
  FitCommandBarToScreen();
  RecalcLayout();
  return 0;
}

// The bar grows with the screen as the dialogs do: on a large screen of the
// same size in the hand its buttons stay as easy to tap.
void CMainFrame::FitCommandBarToScreen() {
  constexpr int32_t kBarHeight = 26;  // at 240x320
  RECT bar{}, client{};
  m_commandBar.GetWindowRect(&bar);
  GetClientRect(&client);
  const int height = std::max(static_cast<int>(bar.Height()), static_cast<int>(ScaleMin(kBarHeight)));
  m_commandBar.MoveWindow(0, client.bottom - height, client.right, height, false);
}

void CMainFrame::RebuildUserMenu() {
  if (g_settings) m_menuList = BuildMenuList(g_settings->GetMenuIds());
}

LRESULT CMainFrame::OnStart(WPARAM, LPARAM) {
  RebuildUserMenu();
  if (!LayoutButtonBar()) return -1;
  RequestFullScreen();
  GrabHardwareKeys(m_pane->m_hWnd, true);
  KillTimer(kFrameTimerId);
  SetTimer(kFrameTimerId, kFrameTimerMs);
  const uint32_t now = GetTickCount();
  m_schedule.Start(now);
  m_batteryTick = now - kBatteryCheckMs;
  m_pane->PostMessage(WM_MV_START, kMapStart, 0);
  return 0;
}

void CMainFrame::OnDestroy() {
  KillTimer(kFrameTimerId);
  KillTimer(kCloseRetryTimerId);
  CompatSHFullScreen(m_hWnd, kFullScreenOff);
  GrabHardwareKeys(m_pane->m_hWnd, false);
  m_menuList.clear();
  CFrameWnd::OnDestroy();
}

void CMainFrame::OnClose() {
  // A close that reaches the frame from a dialog's loop inside one of its
  // commands or of a view's handler (a failed script, say) waits: the
  // command or handler still runs on this frame and its panes. The dialog in
  // front is cancelled, and the close comes again.
  // The close comes again from a timer, never straight from here: a handler
  // that pumps messages while it waits (a device job's cancel) would else
  // meet it again at once and never return.
  // A dialog that does not take its Cancel is ended as Cancel would end it.
  if (m_commandDepth > 0 || plat::GetModalLoopDepth() > 0) {
    HWND front = plat::GetInnermostModalDialog();
    if (!front) front = plat::GetActiveWindow();
    if (front && front != m_hWnd) {
      if (++m_closeWaits <= kCloseCancelTries) plat::PostMessage(front, WM_COMMAND, plat::IDCANCEL, 0);
      else plat::EndDialog(front, plat::IDCANCEL);
    }
    SetTimer(kCloseRetryTimerId, kCloseRetryMs);
    return;
  }
  m_closeWaits = 0;
  m_app.SaveAll();
  FreeKeyAssignmentTable();
  CFrameWnd::OnClose();
}

void CMainFrame::OnTimer(UINT_PTR id) {
  if (id == kCloseRetryTimerId) {
    KillTimer(kCloseRetryTimerId);
    PostMessage(WM_CLOSE);
    return;
  }
  if (id != kFrameTimerId) return;
  if (m_idleBeat) {
    // Each job keeps its own time: one round a beat serves them all.
    RunTimerJobs(id);
    m_schedule.Start(GetTickCount());
  } else {
    for (uint32_t due = m_schedule.Due(GetTickCount()); due > 0; --due) RunTimerJobs(id);
  }
  // Waiting for a receiver with no dialog open and nothing laid out: a beat
  // a second, so the waiting program hardly wakes.
  const bool idle = m_modalDepth == 0 && !m_relayoutPending && m_fullScreenDone && m_dialogClosedTick == 0 &&
                    m_app.MayIdle();
  if (idle == m_idleBeat || !m_hWnd) return;
  m_idleBeat = idle;
  // The idle beat gives way by half a beat, so it falls in with the fix
  // the Reader makes each second and the thread wakes once, not twice.
  if (idle)
    SetCoalescableTimer(m_hWnd, kFrameTimerId, kIdleFrameTimerMs, nullptr, kIdleFrameTimerMs / 2);
  else
    SetTimer(kFrameTimerId, kFrameTimerMs);
  m_schedule.Start(GetTickCount());
}

void CMainFrame::RunTimerJobs(UINT_PTR id) {
  m_app.TimerJobsFirst(id);
  PollPowerStatus();
  // Not while another dialog has opened since: the view would take its activation away.
  if (m_dialogClosedTick != 0 && TicksSince(m_dialogClosedTick) > kDialogFocusDelayMs) {
    m_dialogClosedTick = 0;
    if (m_modalDepth == 0) FocusMapView();
  }
  if (m_relayoutPending && !m_app.MapChangesPending(kRelayoutWaitBits)) {
    m_relayoutPending = false;
    Relayout();
  }
  if (!m_fullScreenDone && TicksSince(m_relayoutTick) > kFullScreenDelayMs && m_hWnd &&
      GetForegroundWindow() == m_hWnd) {
    m_fullScreenDone = true;
    PostMessage(WM_MV_FULL_SCREEN, 0, 0);
  }
  uint32_t now = 0;
  if (TicksSince(m_batteryTick, &now) >= kBatteryCheckMs) {
    m_batteryTick = now;
    CheckBattery();
  }
  m_app.TimerJobsLast(id);
  if (m_pane->m_hWnd) m_pane->OnFrameTimer(id);
  if (m_modalDialog && IsWindow(m_modalDialog->m_hWnd)) m_modalDialog->OnIdleTick(id);
}

void CMainFrame::RequestFullScreen() {
  m_fullScreenDone = false;
  m_relayoutTick = StampTick();
}

void CMainFrame::Relayout() {
  LayoutButtonBar();
  RequestFullScreen();
}

bool CMainFrame::ShowsCommandBar(bool asked) const {
  return asked || (g_settings && g_settings->system.showCommandBar) || m_pane->IsTaskEditing();
}

LRESULT CMainFrame::OnFullScreen(WPARAM, LPARAM showCommandBar) {
  if (!g_settings || !m_hWnd || GetForegroundWindow() != m_hWnd) return 0;
  CompatSHSipPreference(m_hWnd, kSipForceDown);
  const bool asked = showCommandBar == 1;
  const bool bar = ShowsCommandBar(asked);
  const bool taskBar = g_settings->system.showTaskBar || asked || m_pane->IsTaskEditing();
  const RECT r = FullScreenFrameRect(m_workArea, taskBar);
  SetWindowPos(nullptr, r.left, r.top, r.Width(), r.Height(), SWP_FRAMECHANGED);
  m_commandBar.ShowWindow(bar ? SW_SHOW : SW_HIDE);
  RecalcLayout();
  CompatSHFullScreen(m_hWnd, taskBar ? kFullScreenWithTaskBar : kFullScreenAlone);
  return 0;
}

void CMainFrame::OnActivate(UINT state, CWnd* other, bool minimised) {
  HWND otherWnd = other ? other->m_hWnd : nullptr;
  if (state == WA_INACTIVE || minimised) {
    GrabHardwareKeys(m_pane->m_hWnd, false);
    if (otherWnd == m_commandBar.m_hWnd || otherWnd == m_pane->m_hWnd) return;
    m_active = false;
    SetWindowText(m_ownTitle);
    // Only another program in front (no window of ours takes over) stops the
    // workers: a dialog of ours must not stop the receiver in flight.
    if (otherWnd == nullptr || minimised) m_app.PauseWorkerThreads();
    return;
  }
  // What the system's default activation does: the frame takes the focus and hands it to the view.
  if (!IsChildFocused()) FocusMapView();
  if (g_activeUnits) g_activeUnits->UpdateUtcOffset();
  m_active = true;
  if (!m_statusTitle.empty()) SetWindowText(m_statusTitle);
  GrabHardwareKeys(m_pane->m_hWnd, true);
  m_app.ResumeWorkerThreads(0);
  RequestFullScreen();
}

void CMainFrame::OnSetFocus(CWnd*) { FocusMapView(); }

bool CMainFrame::IsChildFocused() const {
  HWND focus = plat::GetFocus();
  return focus && (focus == m_hWnd || IsChild(m_hWnd, focus));
}

void CMainFrame::FocusMapView() {
  if (m_pane->m_hWnd) m_pane->SetFocus();
}

void CMainFrame::OnSize(UINT type, int cx, int cy) {
  CFrameWnd::OnSize(type, cx, cy);
  if (type == SIZE_MINIMIZED && m_pane->m_hWnd) m_pane->PostMessage(WM_MV_START, kMapMinimised, 1);
}

void CMainFrame::SetStatusTitle(const std::wstring& title) {
  m_statusTitle = title;
  if (m_active && m_modalDepth == 0 && m_hWnd) SetWindowText(title);
}

LRESULT CMainFrame::OnFrameCommand(WPARAM command, LPARAM parameter) {
  m_commandParameter = static_cast<int32_t>(parameter);
  m_commandFromFrameMessage = true;
  SendMessage(WM_COMMAND, command, 0);
  m_commandFromFrameMessage = false;
  return 0;
}

LRESULT CMainFrame::OnRegisterModal(WPARAM registering, LPARAM dialog) {
  auto* vtx = reinterpret_cast<CVtxDialog*>(dialog);
  if (registering == 1 && m_modalDialog == nullptr) m_modalDialog = vtx;
  else if (registering == 0 && vtx == m_modalDialog) m_modalDialog = nullptr;
  if (m_modalDepth == 0) m_modalDialog = nullptr;
  return 0;
}

LRESULT CMainFrame::OnModalDepth(WPARAM change, LPARAM) {
  m_modalDepth += static_cast<int32_t>(change);
  return 0;
}

LRESULT CMainFrame::OnDialogClosed(WPARAM, LPARAM) {
  m_dialogClosedTick = StampTick();
  // A box opened meanwhile (the frame is disabled under it) keeps the focus.
  if (m_modalDepth == 0 && IsWindowEnabled()) FocusMapView();
  return 0;
}

LRESULT CMainFrame::OnFileTools(WPARAM sender, LPARAM path) {
  if (!path) return 0;
  return m_app.RunFileTools(reinterpret_cast<HWND>(sender), reinterpret_cast<const wchar_t*>(path), true);
}

LRESULT CMainFrame::OnFileToolsPlain(WPARAM sender, LPARAM path) {
  if (!path) return 0;
  return m_app.RunFileTools(reinterpret_cast<HWND>(sender), reinterpret_cast<const wchar_t*>(path), false);
}

bool CMainFrame::OnCmdMsg(UINT id, int code, void* extra, void* handlerInfo) {
  ++m_commandDepth;
  struct SLeave {
    int32_t& depth;
    ~SLeave() { --depth; }
  } leave{m_commandDepth};
  return GuardUiCall(true, [&] {
    if (code == 0 && m_pane->m_hWnd && m_pane->OnCmdMsg(id, code, extra, handlerInfo)) return true;
    if (code == 0 && RunFrameCommand(static_cast<int32_t>(id))) return true;
    return CFrameWnd::OnCmdMsg(id, code, extra, handlerInfo);
  });
}

LRESULT CMainFrame::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) {
  return GuardUiCall<LRESULT>(1, [&] { return CFrameWnd::WindowProc(msg, wParam, lParam); });
}

bool CMainFrame::LayoutButtonBar() {
  if (!g_settings || !m_hWnd || !m_commandBar.m_hWnd) return false;
  ResetCommandBarMetrics();
  const CommandBarMetrics& m = ComputeCommandBarButtonSize(m_commandBar.m_hWnd, kToolButtonCount);
  std::vector<ToolButton> buttons;
  std::vector<bool> stale;
  for (int i = 0; i < kToolButtonCount; ++i) {
    buttons.push_back(DescribeToolButton(kFirstToolButtonKey + i));
    const bool late = buttons.back().staleBits != 0 && m_app.MapChangesPending(buttons.back().staleBits);
    if (late) m_relayoutPending = true;
    stale.push_back(late);
  }
  m_commandBar.SetSizes(SIZE{m.buttonWidth, m.buttonHeight}, SIZE{m.imageWidth, m.imageHeight});
  // The bar reads its strips while painting: a strip of the same size is
  // drawn again, a new size needs a new strip.
  if (m_strips.empty() || m_stripCell.cx != m.imageWidth || m_stripCell.cy != m.imageHeight) {
    m_strips.push_back(CreateButtonStrip(m.imageWidth, m.imageHeight));
    m_stripCell = SIZE{m.imageWidth, m.imageHeight};
    m_firstImage = -1;
  }
  if (plat::IsScreenWatched()) DrawButtonStrip(m_strips.back(), buttons, m.imageWidth, m.imageHeight, stale);
  if (m_firstImage < 0) {
    TBADDBITMAP add{nullptr, reinterpret_cast<uintptr_t>(m_strips.back())};
    m_firstImage = static_cast<int>(m_commandBar.SendMessage(TB_ADDBITMAP, kToolButtonCount, reinterpret_cast<LPARAM>(&add)));
  }
  const bool hadButtons = m_commandBar.GetButtonCount() == kToolButtonCount;
  if (!hadButtons) {
    UINT ids[kToolButtonCount];
    for (int i = 0; i < kToolButtonCount; ++i) ids[i] = static_cast<UINT>(kFirstToolButtonKey + i);
    m_commandBar.SetButtons(ids, kToolButtonCount);
  }
  m_buttonLabels.clear();
  m_buttonCommands.clear();
  for (int i = 0; i < kToolButtonCount; ++i) {
    const ToolButton& b = buttons[static_cast<size_t>(i)];
    // A button without a command keeps an id no command has.
    const UINT id = b.command != 0 ? static_cast<UINT>(b.command) : static_cast<UINT>(kFirstToolButtonKey + i);
    const UINT style = b.toggle ? TBBS_CHECKBOX | (b.checked ? TBBS_CHECKED : 0u) : TBBS_BUTTON;
    m_commandBar.SetButtonInfo(i, id, style, m_firstImage + i);
    m_buttonLabels.push_back(b.label);
    m_buttonCommands.push_back(b.command);
  }
  std::vector<const wchar_t*> tips;
  for (const std::wstring& label : m_buttonLabels) tips.push_back(label.c_str());
  m_commandBar.AddToolTips(kToolButtonCount, tips.data());
  if (hadButtons) {
    m_commandBar.Invalidate();
    if (GetForegroundWindow() == m_hWnd) {
      CompatSHSipPreference(m_hWnd, kSipForceDown);
      CompatSHFullScreen(m_hWnd, kFullScreenWithTaskBar);
    }
  }
  return true;
}

CMainFrame* GetMainFrame() {
  plat::HWND main = plat::GetMainWindow();
  return main ? dynamic_cast<CMainFrame*>(CWnd::FromHandlePermanent(main)) : nullptr;
}
