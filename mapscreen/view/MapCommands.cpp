// The map view's commands: the command entry through which the view and
// other windows hand commands to the main frame, the view's own commands
// (the warning buttons, the task commands, the screen lock), and the
// navigation target's GoTo and ClearTarget.
#include <algorithm>
#include <iterator>

#include "app/frame/FrameApp.h"
#include "app/frame/FrameMessages.h"
#include "app/frame/MainFrame.h"
#include "app/ui/shell/UiGuard.h"
#include "config/settings/Settings.h"
#include "core/locale/Localization.h"
#include "flight/notify/NotifyMsg.h"
#include "flight/notify/NotifyQueue.h"
#include "mapscreen/items/WarnSym.h"
#include "mapscreen/view/MapView.h"
#include "mapscreen/view/NoticeBox.h"
#include "platform/ui/dialog/message_box.h"
#include "platform/ui/message/message_queue.h"
#include "platform/ui/message/messages.h"
#include "platform/ui/window/window.h"
#include "waypoints/point/TargetPoint.h"
#include "waypoints/target/RecentTargets.h"
#include "waypoints/tasks/ActiveTask.h"

namespace {

constexpr int32_t kNextTaskPoint = 30293;
constexpr int32_t kPreviousTaskPoint = 30294;
constexpr int32_t kScreenLock = 30128;
constexpr int32_t kThermalView = 30120;
constexpr int32_t kNextWaypoint = 30305;
constexpr int32_t kPreviousWaypoint = 30306;
constexpr int32_t kPilotFinish = 1326;
constexpr int32_t kAddWaypointMode = 30117;
constexpr int32_t kNextTaskStart = 30344;
constexpr int32_t kPreviousTarget = 30333;
constexpr int kTaskChangingNotice = 19;
constexpr uint16_t kTaskChangingSound = 2;
constexpr int32_t kUseNmeaPort = 30098;
constexpr int32_t kNoGpsData = 30199;
constexpr int32_t kSettingsCommand = 30100;
constexpr int32_t kInputPage = 13;
constexpr uint32_t kRecreateInput = 0x100;
constexpr int32_t kNmeaPortMode = 1;
constexpr int kUnlockNotice = 22;
constexpr int kRedrawWithTarget = 2;

// Light commands: no dialog, so the worker threads run on.
constexpr int32_t kNoPause[] = {30293, 30294, 30305, 30306, 30319, 30320, 30321, 30322, 30333, 30334,
                                30335, 30336, 30342, 30344, 30345, 30346, 30347, 30356, 30357, 30358,
                                30359, 31005};

}  // namespace

void CMapView::PostCommand(int32_t command, int32_t parameter) {
  if (m_hWnd)
    plat::PostMessage(m_hWnd, kMsgCommandEntry, static_cast<plat::WPARAM>(command & 0xFFFF),
                      static_cast<plat::LPARAM>(parameter));
}

void CMapView::OnCommandEntry(int32_t command, int32_t parameter) {
  CWnd* frame = GetParent();
  if (!frame) return;
  const auto send = [&] {
    frame->SendMessage(WM_MV_FRAME_COMMAND, static_cast<plat::WPARAM>(command), static_cast<plat::LPARAM>(parameter));
  };
  if (std::find(std::begin(kNoPause), std::end(kNoPause), command) != std::end(kNoPause)) {
    send();
    return;
  }
  // A command that may open a dialog: the screen unlocked for it, the command
  // bar shown, and the workers paused so that the dialog never races them.
  const bool locked = m_screenLocked;
  m_screenLocked = false;
  plat::MSG msg;
  while (plat::PeekMessage(&msg, frame->m_hWnd, WM_MV_FULL_SCREEN, WM_MV_FULL_SCREEN, plat::PM_REMOVE)) {
  }
  frame->SendMessage(WM_MV_FULL_SCREEN, 0, 1);
  const WorkerPause pause = WorkerPauseHook();
  if (pause) pause(true);
  send();
  if (pause) pause(false);
  m_screenLocked = locked;
}

bool CMapView::OnCmdMsg(plat::UINT id, int code, void* extra, void* handlerInfo) {
  return GuardUiCall<bool>(true, [&] {
    if (code == 0 && RunViewCommand(static_cast<int32_t>(id))) return true;
    return CWnd::OnCmdMsg(id, code, extra, handlerInfo);
  });
}

bool CMapView::RunViewCommand(int32_t command, int32_t parameter) {
  switch (command) {
    case CWarnSym::kPauseToday:
    case CWarnSym::kPauseMinutes:
    case CWarnSym::kPauseHour:
    case CWarnSym::kMute: {
      CMapPage* page = nullptr;
      CWarnSym* box = g_settings && g_settings->GetCurrentOrFirstPage(page) ? FindNoticeBox(page) : nullptr;
      if (!box) return true;
      RunAirspaceButton(command, *box, GetNotifyQueue(), g_settings->warnings.asWarnMinutesOff);
      Refresh(1);
      return true;
    }
    case kNextTaskPoint:
    case kPreviousTaskPoint: {
      CMapPage* page = nullptr;
      // Only over a map page: the keys mean other things on the text pages.
      if (!g_settings || !g_settings->GetCurrentPage(page) || !page) return true;
      GetActiveTask().StepTaskPoint(command == kNextTaskPoint ? 1 : -1, 0);
      return true;
    }
    case kNextWaypoint:
    case kPreviousWaypoint: {
      CMapPage* page = nullptr;
      if (!g_settings || !g_settings->GetCurrentPage(page) || !page) return true;
      StepNearestWaypoint(command == kNextWaypoint ? 1 : -1, 0);
      return true;
    }
    case kPilotFinish:
      if (CMainFrame* frame = dynamic_cast<CMainFrame*>(GetParent())) frame->GetFrameApp().QueueLoggerNote(L"USERFINISH");
      return true;
    case kUseNmeaPort:
      if (g_settings) {
        auto lock = g_settings->WriteLock();
        g_settings->system.reader = kNmeaPortMode;
      }
      if (CMainFrame* frame = dynamic_cast<CMainFrame*>(GetParent())) frame->GetFrameApp().ApplyChanges(kRecreateInput);
      return true;
    case kNoGpsData:
      if (plat::MessageBox(m_hWnd, TranslatedText(45194, L"No data from GPS device. Do you want to select new input?"),
                           L"", plat::MB_YESNO | plat::MB_ICONQUESTION) == plat::IDYES)
        PostCommand(kSettingsCommand, kInputPage);
      return true;
    case kScreenLock: ToggleScreenLock(); return true;
    case kPreviousTarget: {
      // The newest entry is the target of now; going to the one before makes
      // it the newest, so a second press comes back.
      CRecentTargets& recent = GetRecentPoints();
      if (recent.GetCount() > 1) GoTo(recent.GetEntry(recent.GetCount() - 2), true);
      return true;
    }
    case kNextTaskStart: {
      const std::wstring start = GetActiveTask().NextStart();
      CNotifyQueue* queue = GetNotifyQueue();
      if (start.empty() || !queue) return true;
      std::wstring text = TranslatedText(45924, L"Task changing to %s.");
      if (const size_t at = text.find(L"%s"); at != std::wstring::npos) text.replace(at, 2, start);
      auto* notice = new CNotifyMsg(kTaskChangingNotice, 0, 5000, text, L"");
      notice->AddSound(kTaskChangingSound);
      queue->Post(notice);
      Refresh(kRedrawWithTarget);
      return true;
    }
    case kAddWaypointMode:
      // The prompt comes with the redraw; the next tap's release ends the mode.
      m_addWaypointByTap = true;
      Refresh(1);
      return true;
    case kThermalView: EnterThermalView(parameter == 1); return true;
    default: return false;
  }
}

void CMapView::ToggleScreenLock() {
  m_screenLocked = !m_screenLocked;
  if (m_screenLocked) {
    if (m_hWnd) plat::SetCapture(m_hWnd);
    return;
  }
  if (HoldsCapture()) plat::ReleaseCapture();
  if (CNotifyQueue* queue = GetNotifyQueue()) queue->RemoveKind(kUnlockNotice, false);
  Refresh(1);
}

void CMapView::GoTo(CTargetPoint* point, bool refresh) {
  if (!point) return;
  m_target.SetFrom(point, true);
  if (refresh) Refresh(kRedrawWithTarget);
}

void CMapView::ClearTarget() {
  m_target.Clear();
  Refresh(kRedrawWithTarget);
}
