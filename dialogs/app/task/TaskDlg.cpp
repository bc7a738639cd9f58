/*
 * Runs the task editor's dialog: buttons, soft keys and typed keys become changes to the shared
 * edit task, which the task_edit functions carry out. Handlers that may have changed it post
 * WM_MV_TASK_CHANGED, and OnTaskChanged then recomputes the statistics, refills the list and
 * rewrites the title. While m_busy is set around a child dialog, PreTranslateMessage doesn't
 * search with the keys and OnTaskChanged leaves the focus alone. OK and Goto note the selected row
 * and end the dialog; taking the edit task over is left to the caller.
 */
#include "dialogs/app/task/TaskDlg.h"

#include <string>
#include <vector>

#include "core/locale/Localization.h"
#include "core/screen/ShellCompat.h"
#include "dialogs/app/task/ListLayout.h"
#include "app/ui/shell/UiMessages.h"
#include "dialogs/app/keyboard/KeyboardDlg.h"
#include "dialogs/app/menu/MenuDlg.h"
#include "dialogs/app/menu/ToolMenus.h"
#include "dialogs/app/task/TaskStartsDlg.h"
#include "dialogs/app/task/TaskCopyDlg.h"
#include "dialogs/app/task/TaskEdits.h"
#include "dialogs/app/task/TaskKeySearch.h"
#include "dialogs/app/task/TaskOptionsDlg.h"
#include "dialogs/app/task/TaskPointDlg.h"
#include "dialogs/app/task/TaskPointListCtrl.h"
#include "platform/ui/controls/common_controls.h"
#include "platform/ui/controls/control_messages.h"
#include "platform/ui/dialog/dialog_template.h"
#include "platform/ui/dialog/message_box.h"
#include "platform/ui/menu/menu.h"
#include "platform/ui/window/styles.h"
#include "platform/ui/window/window.h"
#include "waypoints/container/WpEnumMid.h"
#include "waypoints/container/WpGlobals.h"
#include "waypoints/route/RteBase.h"
#include "waypoints/select/WpFilter.h"
#include "waypoints/tasks/ActiveTask.h"
#include "waypoints/tasks/TaskDeclaration.h"
#include "waypoints/tasks/TaskUnits.h"

using namespace plat;

namespace {

constexpr int kTaskDlgList = 1061;
constexpr int kTaskDlgMenuBar = 196;

DialogTemplate TaskTemplate(int id, int cx, int cy) {
  return ListWithButtonsTemplate(id, L"Task", cx, cy, nullptr,
                                 {{kTaskInsertPoint, L"Insert"}, {kTaskEditPoint, L"Edit"}, {kTaskGoto, L"Goto"},
                                  {kTaskUpload, L"Upload"}});
}

}  // namespace

void RegisterTaskDlgTemplates() {
  RegisterDialogTemplate(TaskTemplate(195, 150, 170));
  RegisterDialogTemplate(TaskTemplate(10035, 208, 100));
  RegisterDialogTemplate(TaskTemplate(11035, 150, 200));
  RegisterMenuResource(kTaskDlgMenuBar, {MenuItemTemplate{L"   OK   ", IDOK, 0, {}},
                                  MenuItemTemplate{L"  Cancel  ", IDCANCEL, 0, {}},
                                  MenuItemTemplate{L"   Tools   ", static_cast<UINT>(kTaskTools), 0, {}},
                                  MenuItemTemplate{L"  Keyb  ", ID_KEYBOARD, 0, {}}});
}

CTaskDlg::CTaskDlg(CWnd* parent)
    : CVtxDialog(195, parent, L"task"),
      m_task(GetEditTask()),
      m_list(std::make_unique<CTaskPointListCtrl>(GetEditTask())),
      m_waypoints(std::make_unique<CWpEnumMid>(GetWpContainer())),
      m_filter(std::make_unique<CWpFilter>()) {
  SetTemplate(195, 10035, 11035);
  SetMenuBarId(kTaskDlgMenuBar);
  m_waypoints->Refresh(GetWpContainer());
  // The key search works on the waypoint list and the task, so it is made last, after the list is
  // refreshed. Being declared after m_waypoints, it is also destroyed before it.
  m_keys = std::make_unique<CTaskKeySearch>(*m_waypoints, m_task, task_edit::kMaxPoints);
}

CTaskDlg::~CTaskDlg() = default;

bool CTaskDlg::OnInitDialogBody() {
  CVtxDialog::OnInitDialogBody();
  LayOutListWithButtons(*this, kTaskDlgList, {kTaskInsertPoint, kTaskEditPoint, kTaskGoto, kTaskUpload});
  m_task.UpdateStatistics();
  // The list is subclassed and its place remembered only after the layout above has given it its
  // final size.
  m_list->SubclassDlgItem(kTaskDlgList, this);
  m_listPlace.Remember(*m_list);
  // Result 0 isn't IDOK, so this call only fills the list and sets the title. The pending point is
  // selected afterwards, when its row exists.
  OnTaskChanged(0, -1);
  m_list->SelectRow(m_task.pendingPoint);
  return true;
}

void CTaskDlg::OnTaskChanged(int32_t result, int32_t index) {
  m_task.UpdateStatistics();
  // With 5 points, OK for index 4 selects row 5, the empty row behind them; OK for index 2 keeps
  // the selection. The count is read after any removal, so an appended point that was taken out
  // again doesn't move the selection on.
  const int32_t count = m_task.GetCount();
  int row = m_list->SelectedRow();
  // A dialog for the last point ended with OK: the empty row is next.
  if (result == IDOK && index + 1 == count) row = count;
  m_list->Fill(row);
  // A child dialog in front keeps the focus.
  if (!m_busy) m_list->SetFocus();
  // An unnamed task is titled with its kind's text, or the plain caption when that is empty. A
  // named one ends in "-" and the name, and its distance is formatted only when it has points.
  std::wstring title = m_task.typeText;
  if (!m_task.name.empty()) {
    if (count > 0) TaskUnits().FormatDistanceAuto(title, m_task.taskDistance, true);
    title += L"-" + m_task.name;
  }
  SetWindowText(title.empty() ? TranslatedText(29027, L"Task") : title);
}

bool CTaskDlg::Ask(int32_t textId, const wchar_t* text) {
  m_busy = true;
  const bool yes =
      MessageBox(m_hWnd, TranslatedText(textId, text), GetApplicationTitle(), MB_YESNO | MB_ICONQUESTION) == IDYES;
  m_busy = false;
  return yes;
}

void CTaskDlg::EditPoint() {
  const int row = m_list->SelectedRow();
  // The empty row, or no selection, means a new point at the end, made in the point dialog rather
  // than with the keyboard.
  if (row < 0 || row >= m_task.GetCount()) return InsertPoint(m_task.GetCount(), false);
  m_busy = true;
  CTaskPointDlg dialog(this, row, m_filter.get());
  const int result = static_cast<int>(dialog.DoModal());
  m_busy = false;
  // The row travels with the result so that OnTaskChanged can move on to the empty row after OK on
  // the last point.
  PostMessage(WM_MV_TASK_CHANGED, static_cast<WPARAM>(result), row);
}

intptr_t CTaskDlg::OpenKeyboard() {
  m_list->SetFocus();
  m_busy = true;
  CKeyboardDlg keyboard(this, m_list->m_hWnd, true);
  const intptr_t result = keyboard.DoModal();
  m_busy = false;
  return result;
}

void CTaskDlg::InsertPoint(int32_t index, bool keyboard) {
  // The point joins the task before the pilot has chosen anything, because the point dialog
  // addresses it by its row. Anything but OK therefore has to take it out again below.
  if (!task_edit::InsertPoint(m_task, index, nullptr)) {
    MessageBox(m_hWnd, L"The task has " + std::to_wstring(task_edit::kMaxPoints) + L" points already.",
               GetApplicationTitle(), MB_OK | MB_ICONERROR);
    return;
  }
  // The list is refilled at once, so the new row is there and selected before the dialog or the
  // keyboard opens over it.
  m_list->Fill(index);
  int result = IDCANCEL;
  if (keyboard) {
    result = static_cast<int>(OpenKeyboard());
  } else {
    m_busy = true;
    CTaskPointDlg dialog(this, index, m_filter.get());
    result = static_cast<int>(dialog.DoModal());
    m_busy = false;
  }
  // OK on the keyboard without a waypoint leaves the new point without a place.
  if (result != IDOK || !task_edit::HasPosition(m_task, index)) task_edit::RemovePoint(m_task, index);
  PostMessage(WM_MV_TASK_CHANGED, static_cast<WPARAM>(result), index);
}

// A point the keyboard appended: its dialog, then the keyboard for the next.
void CTaskDlg::EditAppended(int32_t index) {
  // The index arrives in a posted message, so it is checked against the task as it is now.
  if (index < 0 || index >= m_task.GetCount()) return;
  m_busy = true;
  CTaskPointDlg dialog(this, index, m_filter.get());
  const int result = static_cast<int>(dialog.DoModal());
  m_busy = false;
  PostMessage(WM_MV_TASK_CHANGED, static_cast<WPARAM>(result), index);
  // OK keeps the chain going: the keyboard opens again and may append the next point. Any other
  // result ends it.
  if (result == IDOK) PostMessage(WM_COMMAND, ID_KEYBOARD, 0);
}

// The task as a declaration to a flight recorder, through the device transfer.
void CTaskDlg::Upload() {
  FixupEditTask(false);
  m_busy = true;
  const intptr_t result = DeclareTask(m_hWnd, m_task);
  m_busy = false;
  if (result < 0)
    MessageBox(m_hWnd, TranslatedText(0, L"No flight recorder transfer in this program."), GetApplicationTitle(),
               MB_OK | MB_ICONERROR);
}

void CTaskDlg::StartPoints() {
  m_busy = true;
  // The start points dialog shares this editor's waypoint list and filter instead of building its
  // own.
  CTaskStartsDlg starts(*m_waypoints, m_filter.get(), this);
  starts.DoModal();
  m_busy = false;
  // With result 0 the index isn't used, and the refill keeps the selected row.
  PostMessage(WM_MV_TASK_CHANGED, 0, 0);
}

void CTaskDlg::DeletePoint() {
  const int row = m_list->SelectedRow();
  if (row < 0 || row >= m_task.GetCount()) return;
  if (!Ask(45141, L"Delete point?")) return;
  task_edit::RemovePoint(m_task, row);
  PostMessage(WM_MV_TASK_CHANGED, 0, 0);
}

void CTaskDlg::MovePoint(int step) {
  const int row = m_list->SelectedRow();
  // A step over either end is refused, such as row 0 with step -1, and then nothing is posted.
  if (!task_edit::MovePoint(m_task, row, step)) return;
  // The selection follows the point before the message is handled, because OnTaskChanged refills
  // around the row selected then: row 3 moved by -1 stays selected as row 2.
  m_list->SelectRow(row + step);
  PostMessage(WM_MV_TASK_CHANGED, 0, 0);
}

void CTaskDlg::LoadTask() {
  CTaskCopyDlg chooser(this);
  m_busy = true;
  const intptr_t result = chooser.DoModal();
  m_busy = false;
  if (result != IDOK) return;
  // OK without a selected route gives null and leaves the task as it was. Otherwise both the lock
  // and the reference belong to this function and are given back below.
  if (CRteBase* route = chooser.GetChosenRoute()) {
    task_edit::LoadFromRoute(m_task, *route);
    route->Unlock(ITF_LOCK_SHARED);
    route->Release();
    m_list->SelectRow(0);
    PostMessage(WM_MV_TASK_CHANGED, 0, 0);
  }
}

void CTaskDlg::SaveTask() {
  CRteContainerBase* routes = GetRteContainer();
  if (!routes) return;
  const int32_t removed = task_edit::SaveToRoutes(m_task, *routes, m_waypoints.get());
  // A negative result means a task of fewer than two points: nothing was stored, and no message
  // appears.
  if (removed < 0) return;
  const std::wstring text = removed > 0 ? TranslatedText(45501, L"Task saved, but duplicate was found and deleted.")
                                        : TranslatedText(45502, L"Task saved.");
  MessageBox(m_hWnd, text, GetApplicationTitle(), MB_OK);
}

void CTaskDlg::ShowToolsMenu() {
  m_busy = true;
  ShowTaskEditMenu(this, false);
  m_busy = false;
}

bool CTaskDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
  const int id = LOWORD(wParam);
  switch (id) {
    case IDOK:
    case kTaskGoto:
      // The row is read while the list still exists; for Goto the caller passes it on as the task
      // point to fly to.
      m_savedRow = m_list->SelectedRow();
      FixupEditTask(true);
      EndDialog(id);
      return true;
    // Going to the map skips the fix-up and saves no row. RunTaskEditor passes this result on
    // without committing, so the edit task can be taken up again later.
    case kTaskMap: EndDialog(kTaskMap); return true;
    case kTaskUpload: Upload(); return true;
    case kTaskEditPoint: EditPoint(); return true;
    case kTaskInsertPoint: {
      const int row = m_list->SelectedRow();
      // A row with a point gets the new one inserted before it. On the empty row only the keyboard
      // opens, with no point inserted beforehand.
      if (row >= 0 && row < m_task.GetCount())
        InsertPoint(row, true);
      else
        PostMessage(WM_COMMAND, ID_KEYBOARD, 0);
      return true;
    }
    case ID_KEYBOARD:
      OpenKeyboard();
      PostMessage(WM_MV_TASK_CHANGED, 0, 0);
      return true;
    case kTaskStartPoints: StartPoints(); return true;
    case kTaskDeletePoint: DeletePoint(); return true;
    case kTaskPointUp: MovePoint(-1); return true;
    case kTaskPointDown: MovePoint(1); return true;
    case kTaskInvert:
      task_edit::Invert(m_task);
      PostMessage(WM_MV_TASK_CHANGED, 0, 0);
      return true;
    case kTaskClear:
      if (Ask(45326, L"Are you sure?")) {
        task_edit::ClearPoints(m_task);
        PostMessage(WM_MV_TASK_CHANGED, 0, 0);
      }
      return true;
    case kTaskLoad: LoadTask(); return true;
    case kTaskSave: SaveTask(); return true;
    case kTaskTools: ShowToolsMenu(); return true;
    case kTaskOptions: {
      m_busy = true;
      CTaskOptionsDlg options(this);
      options.DoModal();
      m_busy = false;
      PostMessage(WM_MV_TASK_CHANGED, 0, 0);
      return true;
    }
    default: return CVtxDialog::OnCommand(wParam, lParam);
  }
}

LRESULT CTaskDlg::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) {
  // The message can arrive before the list is subclassed, hence the test of its window.
  if (msg == WM_SETTINGCHANGE && m_list->m_hWnd && m_listPlace.OnSettingChange(*m_list, wParam)) return 0;
  if (msg == WM_MV_TASK_CHANGED) {
    OnTaskChanged(static_cast<int32_t>(wParam), static_cast<int32_t>(lParam));
    return 1;
  }
  if (msg == WM_MV_EDIT_TASK_POINT) {
    EditAppended(static_cast<int32_t>(wParam));
    return 0;
  }
  // A tap-and-hold on a row: its point dialog, once the press is over.
  if (msg == WM_NOTIFY && lParam) {
    const auto* header = reinterpret_cast<const NMHDR*>(lParam);
    if (header->code == static_cast<UINT>(kGestureContextMenu) && header->idFrom == static_cast<UINT_PTR>(kTaskDlgList)) {
      // Posted rather than called, so the modal point dialog doesn't run inside the notification.
      PostMessage(WM_COMMAND, kTaskEditPoint, 0);
      return 0;
    }
  }
  return CVtxDialog::WindowProc(msg, wParam, lParam);
}

bool CTaskDlg::PreTranslateMessage(MSG* msg) {
  bool changed = false;
  if (m_busy || !HandleListKey(*m_keys, *msg, m_list->m_hWnd, m_list->SelectedRow(), changed))
    return CVtxDialog::PreTranslateMessage(msg);
  if (changed) {
    // The list is refilled here without waiting for the posted message, because SetTypedText below
    // needs the row of a point just added. The message then brings the title up to date.
    task_edit::Finish(m_task);
    m_list->Fill(m_keys->Row());
    PostMessage(WM_MV_TASK_CHANGED, 0, 0);
  }
  // This also runs for keys that only extended the search text and left the task unchanged.
  m_list->SetTypedText(m_keys->Text(), m_keys->Row());
  return true;
}
