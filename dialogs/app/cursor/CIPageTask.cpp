/*
 * Shows the task on a small map and lets the user step between its assigned-area points and move a
 * point's target with the arrow keys. Select keeps a reference to the chosen point and a backup
 * copy of it, which OnCancel writes back. Fixes and values come in through OnFix and OnValue, are
 * stored under m_lock and announced by a posted message; the window procedure then copies them to
 * the fields the map is given. Leg recomputation also runs through a window message.
 */
#include "dialogs/app/cursor/CIPageTask.h"

#include "app/ui/layout/DialogLayout.h"
#include "app/ui/shell/ShellUtils.h"
#include "config/settings/Settings.h"
#include "dialogs/waypoint/DialogFixes.h"
#include "mapscreen/view/MapView.h"
#include "platform/ui/controls/control_messages.h"
#include "platform/ui/message/message_queue.h"
#include "platform/ui/window/window.h"
#include "render/canvas/Canvas.h"
#include "waypoints/taskpoint/TaskRunPoint.h"
#include "waypoints/target/TargetData.h"
#include "waypoints/tasks/ActiveTask.h"

using namespace plat;

namespace {

constexpr int kCIPageTaskTemplates[3] = {199, 10037, 11037};
constexpr uint32_t kCIPageTaskPointWaitMs = 1000;
constexpr uint32_t kTaskChanges = 0x80004;
constexpr UINT kFastValue = 0x472;
constexpr UINT kNewFix = 0x471;
constexpr int32_t kTaskNavBoxes[5] = {42, 56, 47, 46, 45};
constexpr int kRepeatsBeforeBigSteps = 10;

}  // namespace

CCIPageTask::CCIPageTask() : m_backup(std::make_unique<CTaskRunPoint>()) {
  SetTemplate(kCIPageTaskTemplates[0], kCIPageTaskTemplates[1], kCIPageTaskTemplates[2]);
  m_map.SetTask(&GetActiveTask());
  m_currentFix.Clear();
  m_incomingFix.Clear();
}

CCIPageTask::~CCIPageTask() { ReleaseHeld(); }

void CCIPageTask::ReleaseHeld() {
  if (m_held) m_held->Release();
  // Cleared so that a later call, such as the destructor's, does not release the same point twice.
  m_held = nullptr;
}

bool CCIPageTask::OnInitDialogBody() {
  // The map takes the page's room on every screen (the tab buttons keep their row).
  CDialogLayout layout(m_hWnd, kCiTaskMapId, true, false, {kCiTabIds[0], kCiTabIds[1], kCiTabIds[2], kCiTabIds[3]});
  layout.Apply();
  CVtxPropPage::OnInitDialogBody();
  // The map control has to be bound before Select, which reads the selected point from it and
  // gives it the focus.
  m_map.SubclassDlgItem(kCiTaskMapId, this);
  Select();
  RECT client;
  m_map.GetClientRect(&client);
  CCanvas canvas;
  // A canvas side is at least 1 pixel, even when the map's client area is empty.
  canvas.Create(std::max(1, client.Width()), std::max(1, client.Height()));
  for (int32_t id : kTaskNavBoxes) m_map.AddNavBox(id, &canvas, client.Width(), client.Height());
  m_map.LayoutNavBoxes();
  // False by the usual dialog convention: Select has already put the focus on the map.
  return false;
}

void CCIPageTask::Select() {
  ReleaseHeld();
  // Until a new copy has been made there is nothing to restore, so a failed selection cannot bring
  // back the previous point's data.
  m_hasBackup = false;
  std::wstring title;
  if (CTaskRunPoint* point = m_map.TakeSelected(kCIPageTaskPointWaitMs)) {
    // The copy is made while the point is still share-locked; afterwards only the reference is
    // kept, and each later use locks the point again.
    m_backup->CopyFrom(*point, true);
    m_hasBackup = true;
    title = m_backup->GetDisplayName();
    point->Unlock(ITF_LOCK_SHARED);
    m_held = point;  // keeps the reference
  }
  SetWindowText(title);
  if (auto* sheet = dynamic_cast<CVtxPropSheet*>(GetSheet()); sheet && sheet->m_hWnd) sheet->UpdateTitle(this);
  PostMessage(WM_MV_RECOMPUTE_TASK, 0, 0);
  m_map.SetFocus();
}

void CCIPageTask::Step(int direction) {
  CActiveTask& task = GetActiveTask();
  const int32_t count = task.GetCount();
  const int32_t start = task.areaPointShown;
  // With no valid point shown, or an empty task, there is nowhere to start; this also keeps the
  // remainder below from dividing by zero.
  if (start < 0 || start >= count) return;
  int32_t i = start;
  do {
    // Adding the count keeps the sum from going negative: with 5 points, stepping back from 0
    // gives (0 - 1 + 5) % 5 = 4, and stepping forward from 4 gives 0.
    i = (i + direction + count) % count;
    CTaskRunPoint* point = task.GetPoint(i, ITF_LOCK_SHARED, kCIPageTaskPointWaitMs);
    // A point that could not be locked in time counts as no area and is passed over.
    const bool area = point && point->zone.assignedArea;
    if (point) {
      point->Unlock(ITF_LOCK_SHARED);
      point->Release();
    }
    if (area) break;
  } while (i != start);
  // A full round without another assigned area leaves the page as it was.
  if (i == start) return;
  {
    // The inner block ends the navigator's lock before Select goes on to lock a point.
    auto navigator = task.LockNavigator();
    task.areaPointShown = i;
  }
  m_map.Invalidate();
  Select();
}

// The legs again after a target move, with the navigator's own last fix: a
// step with the page's copy, older, would run the start and point checks
// backwards in time.
void CCIPageTask::Recompute() {
  GetActiveTask().RecomputeLegs();
  if (m_map.m_hWnd) ::plat::InvalidateRect(m_map.m_hWnd, nullptr, FALSE);
}

// The message carries no data: the handler reads whatever is stored by then, so a fix overwritten
// before it runs is simply skipped. The lock is dropped before posting.
void CCIPageTask::OnFix(const CGpsFix& fix) {
  {
    CCritSecLock lock(m_lock);
    m_incomingFix = fix;
  }
  if (m_hWnd) ::PostMessageUnique(m_hWnd, kNewFix, 0, 0);
}

void CCIPageTask::OnValue(double value) {
  {
    CCritSecLock lock(m_lock);
    m_incomingValue = value;
  }
  if (m_hWnd) ::PostMessageUnique(m_hWnd, kFastValue, 0, 0);
}

void CCIPageTask::OnNewFix() {
  {
    CCritSecLock lock(m_lock);
    m_currentFix = m_incomingFix;
  }
  // The newest fix is taken over above even when no redraw is due, so the next redraw starts from
  // current data.
  if (!CheckUpdateDue(m_stamp)) return;
  m_map.SetFix(&m_currentFix, &m_currentValue);
  ::plat::InvalidateRect(m_map.m_hWnd, nullptr, FALSE);
}

bool CCIPageTask::OnArrowKey(WPARAM key, LPARAM data) {
  // The low word of a key message is its repeat count. With single repeats the first ten messages
  // move the target 1 pixel each, and from the eleventh on it moves 10, until a key is released.
  m_repeatTotal += static_cast<int>(data & 0xFFFF);
  if (!m_held) return true;
  const int step = m_repeatTotal > kRepeatsBeforeBigSteps ? 10 : 1;
  int32_t x = 0, y = 0;
  if (!m_held->Lock(ITF_LOCK_SHARED)) return true;
  // The step is made in screen pixels, so the distance it covers on the ground depends on the
  // map's scale.
  m_map.Projection().WorldToScreen(m_held->longitude, m_held->latitude, &x, &y);
  if (key == VK_LEFT) x -= step;
  if (key == VK_RIGHT) x += step;
  if (key == VK_UP) y -= step;
  if (key == VK_DOWN) y += step;
  m_map.MoveTargetTo(m_held, POINT{x, y});
  m_held->Unlock(ITF_LOCK_SHARED);
  return true;
}

bool CCIPageTask::PreTranslateMessage(MSG* msg) {
  const bool arrow = msg->wParam == VK_LEFT || msg->wParam == VK_RIGHT || msg->wParam == VK_UP || msg->wParam == VK_DOWN;
  // Arrow keys are caught before the dialog can use them to move the focus between controls.
  if (msg->message == WM_KEYDOWN && arrow) return OnArrowKey(msg->wParam, msg->lParam);
  if (msg->message == WM_KEYUP) m_repeatTotal = 0;
  return CCIPage::PreTranslateMessage(msg);
}

void CCIPageTask::OnOK() {
  if (g_settings) g_settings->AddPendingChanges(kTaskChanges);
}

void CCIPageTask::OnCancel() {
  // Only the point now held goes back; Select replaces the backup at each step to another point.
  // The exclusive lock is needed because the whole point is overwritten.
  if (m_held && m_hasBackup && m_held->Lock(ITF_LOCK_EXCLUSIVE)) {
    m_held->CopyFrom(*m_backup, true);
    m_held->Unlock(ITF_LOCK_EXCLUSIVE);
    // Sent, not posted, so the legs are recomputed before the base class goes on with closing.
    SendMessage(WM_MV_RECOMPUTE_TASK, 0, 0);
  }
  CCIPage::OnCancel();
}

// The point only when it is already the object of the navigation target: OK changes no target.
CTargetPoint* CCIPageTask::GetSelection() {
  CMapView* view = GetMapView();
  if (!view) return nullptr;
  CTaskRunPoint* point = m_map.TakeSelected(kCIPageTaskPointWaitMs);
  if (!point) return nullptr;
  // On a match the lock and the reference pass to the caller; otherwise both are given back below.
  if (view->GetTarget().GetSource() == point) return point;
  point->Unlock(ITF_LOCK_SHARED);
  point->Release();
  return nullptr;
}

bool CCIPageTask::OnCommand(WPARAM wParam, LPARAM lParam) {
  switch (LOWORD(wParam)) {
    case kCiPreviousCommand: Step(-1); return true;
    case kCiNextCommand: Step(1); return true;
    default: return CCIPage::OnCommand(wParam, lParam);
  }
}

LRESULT CCIPageTask::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case kNewFix: OnNewFix(); return 0;
    case kFastValue: {
      CCritSecLock lock(m_lock);
      m_currentValue = m_incomingValue;
      return 0;
    }
    case WM_MV_RECOMPUTE_TASK: Recompute(); return 0;
    // Stops the fixes for this page as its window goes, then lets the base class handle the
    // message too.
    case WM_DESTROY: RemoveDialogFixListener(this); break;
    default: break;
  }
  return CCIPage::WindowProc(msg, wParam, lParam);
}
