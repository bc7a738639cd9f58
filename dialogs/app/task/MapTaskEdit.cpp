/*
 * Carries the task command and the editing of the edit task on the map. RunTaskCommand opens the
 * task editor, and when that ends with kTaskMap it turns map editing on. From then on
 * RunMapTaskCommand handles the commands, and strokes on the map change the same edit task through
 * MapTaskEdits. Editing counts as on only while the stored setting and the map view's own flag
 * agree, so both are switched together. OK, Cancel and List end it through Leave.
 */
#include "dialogs/app/task/MapTaskEdit.h"

#include "mapscreen/view/MapTaskTouch.h"

#include <memory>
#include <string>

#include "app/frame/FrameMessages.h"
#include "app/frame/MainFrame.h"
#include "app/frame/MapPane.h"
#include "app/ui/commands/CommandTable.h"
#include "app/ui/commands/KeyTable.h"
#include "config/settings/Settings.h"
#include "core/locale/Localization.h"
#include "dialogs/app/task/TaskCommand.h"
#include "dialogs/app/task/TaskCopyDlg.h"
#include "dialogs/app/task/TaskDlg.h"
#include "dialogs/app/task/TaskEdits.h"
#include "dialogs/app/task/TaskOptionsDlg.h"
#include "dialogs/app/task/TaskPointDlg.h"
#include "dialogs/app/task/TaskStartsDlg.h"
#include "mapscreen/view/MapView.h"
#include "platform/ui/dialog/message_box.h"
#include "platform/ui/window/window.h"
#include "waypoints/container/WpEnumMid.h"
#include "waypoints/container/WpGlobals.h"
#include "waypoints/route/RteBase.h"
#include "waypoints/tasks/ActiveTask.h"

using namespace plat;

namespace {

constexpr int32_t kMapTaskEditMapOk = 31000;
constexpr int32_t kMapTaskEditMapCancel = 31001;
constexpr int32_t kMapList = 31003;
constexpr int32_t kTaskCommand = 30111;
constexpr int32_t kFromEditTask = 1;

int32_t g_commandTable = kMapCommands;

// Null when the frame's map pane is not a CMapView, so callers check the result.
CMapView* View(CMainFrame& frame) { return dynamic_cast<CMapView*>(&frame.MapPane()); }

// A flag left on by an earlier run edits nothing: the edit task is not kept.
bool Editing(CMainFrame& frame) {
  CMapView* view = View(frame);
  return g_settings && g_settings->taskOptions.openMapTaskEdit && view && view->IsTaskEditing();
}

// Changes the stored setting only. Show must follow with the same value, because Editing asks both
// the setting and the view.
void SetEditing(bool on) {
  if (!g_settings) return;
  auto lock = g_settings->WriteLock();
  g_settings->taskOptions.openMapTaskEdit = on;
}

// The commands and the view are switched first, so that the new layout is made for the state just
// entered.
void Show(CMainFrame& frame, bool editing) {
  SetCommandTable(g_commandTable, editing ? kTaskEditCommands : kMapCommands);
  if (CMapView* view = View(frame)) view->SetTaskEditing(editing);
  frame.Relayout();
}

void Leave(CMainFrame& frame) {
  SetEditing(false);
  Show(frame, false);
}

bool Ask(CMainFrame& frame, int32_t textId, const wchar_t* text) {
  return MessageBox(frame.m_hWnd, TranslatedText(textId, text), GetApplicationTitle(), MB_YESNO | MB_ICONQUESTION) ==
         IDYES;
}

void SaveEditTask(CMainFrame& frame) {
  CRteContainerBase* routes = GetRteContainer();
  if (!routes) return;
  std::unique_ptr<CWpEnumMid> waypoints = std::make_unique<CWpEnumMid>(GetWpContainer());
  waypoints->Refresh(GetWpContainer());
  const int32_t removed = task_edit::SaveToRoutes(GetEditTask(), *routes, waypoints.get());
  // A negative result ends without the saved message; 0 is a plain save, and a positive number
  // means that duplicates were removed.
  if (removed < 0) return;
  const std::wstring text = removed > 0 ? TranslatedText(45501, L"Task saved, but duplicate was found and deleted.")
                                        : TranslatedText(45502, L"Task saved.");
  MessageBox(frame.m_hWnd, text, GetApplicationTitle(), MB_OK);
}

void LoadStoredTask(CMainFrame& frame) {
  CTaskCopyDlg chooser(&frame.MapPane());
  if (chooser.DoModal() != IDOK) return;
  // The chosen route comes locked for sharing and with a reference. Both are given back here once
  // its content is taken over, the lock first, since the release may end the route's life.
  if (CRteBase* route = chooser.GetChosenRoute()) {
    task_edit::LoadFromRoute(GetEditTask(), *route);
    route->Unlock(ITF_LOCK_SHARED);
    route->Release();
  }
}

void EditStarts(CMainFrame& frame) {
  CWpEnumMid waypoints(GetWpContainer());
  waypoints.Refresh(GetWpContainer());
  CTaskStartsDlg starts(waypoints, nullptr, &frame.MapPane());
  starts.DoModal();
}

// A task menu command on the edit task the map shows.
void RunMenuCommand(CMainFrame& frame, int32_t id, int32_t parameter) {
  CActiveTask& task = GetEditTask();
  switch (id) {
    case kTaskEditPoint: {
      // The parameter counts from 1: 3 opens the point at index 2, while 0 and 1 open index 0. An
      // index past the end opens no dialog, so neither does an empty task.
      const int32_t index = parameter > 0 ? parameter - 1 : 0;
      if (index < task.GetCount()) {
        CTaskPointDlg point(&frame.MapPane(), index);
        point.DoModal();
      }
      break;
    }
    case kTaskInvert: task_edit::Invert(task); break;
    case kTaskClear: task_edit::ClearPoints(task); break;
    case kTaskLoad: LoadStoredTask(frame); break;
    case kTaskSave: SaveEditTask(frame); break;
    case kTaskOptions: {
      CTaskOptionsDlg options(&frame.MapPane());
      options.DoModal();
      break;
    }
    case kTaskStartPoints: EditStarts(frame); break;
    default: break;
  }
  // Runs after each command, even when a dialog was cancelled or the id was not handled above.
  task_edit::Finish(task);
}

// A stroke's edit on the edit task the map shows.
class CMapTaskEdits : public IMapTaskEdits {
 public:
  bool InsertAt(int32_t index, double longitude, double latitude, double snapMetres) override {
    // The point has to exist before it can be placed: MoveTo fetches it by index and gives it its
    // position, with snapping on. A refused insertion moves nothing.
    if (!task_edit::InsertPoint(GetEditTask(), index, nullptr)) return false;
    MoveTo(index, longitude, latitude, true, snapMetres);
    return true;
  }
  bool Remove(int32_t index) override { return task_edit::RemovePoint(GetEditTask(), index); }
  void MoveTo(int32_t index, double longitude, double latitude, bool snap, double snapMetres) override {
    CActiveTask& task = GetEditTask();
    // Fetched without a lock but with a reference, which is released below. The direct write to
    // the zone therefore takes the exclusive lock itself, while PlacePoint is handed the point
    // unlocked.
    CTaskRunPoint* point = task.GetPoint(index, ITF_LOCK_NONE);
    if (!point) return;
    if (snap) {
      task_edit::PlacePoint(task, *point, longitude, latitude, snapMetres);
    } else {
      point->Lock(ITF_LOCK_EXCLUSIVE);
      point->zone.latitude = latitude;
      point->zone.longitude = longitude;
      // Values computed for the old position no longer fit, so they are reset under the same lock
      // as the new coordinates.
      point->zone.ResetComputed();
      point->Unlock(ITF_LOCK_EXCLUSIVE);
    }
    point->Release();
    task_edit::Finish(task);
  }
};

}  // namespace

IMapTaskEdits& MapTaskEdits() {
  // The object has no fields and works on the edit task of the moment, so one instance serves
  // every caller and the reference stays valid between strokes.
  static CMapTaskEdits edits;
  return edits;
}

// A command added to RunMenuCommand must be listed here as well, or RunMapTaskCommand returns
// false before reaching it.
bool IsMapTaskCommand(int32_t id) {
  switch (id) {
    case kMapTaskEditMapOk:
    case kMapTaskEditMapCancel:
    case kMapList:
    case kTaskEditPoint:
    case kTaskInvert:
    case kTaskClear:
    case kTaskLoad:
    case kTaskSave:
    case kTaskOptions:
    case kTaskStartPoints: return true;
    default: return false;
  }
}

void RunTaskCommand(CMainFrame& frame, int32_t parameter) {
  if (Editing(frame)) {
    Show(frame, true);
    return;
  }
  // Only parameter 1 passes false and goes on with the present edit task; other values start from
  // the active task.
  const int32_t result = RunTaskEditor(&frame.MapPane(), parameter != kFromEditTask);
  if (result != kTaskMap) return;
  SetEditing(true);
  Show(frame, true);
}

bool RunMapTaskCommand(CMainFrame& frame, int32_t id, int32_t parameter) {
  if (!IsMapTaskCommand(id)) return false;
  // The task menu on the map is shown only while the map edits the task.
  if (!Editing(frame)) return true;
  CMapView* view = View(frame);
  switch (id) {
    case kMapTaskEditMapOk: {
      std::wstring refusal;
      // A refused commit shows the reason and stays in editing, so the task can still be
      // corrected.
      if (!task_edit::CommitEditTask(-1, refusal)) {
        MessageBox(frame.m_hWnd, refusal, GetApplicationTitle(), MB_OK | MB_ICONERROR);
        return true;
      }
      Leave(frame);
      return true;
    }
    case kMapTaskEditMapCancel: {
      bool same = false;
      {
        // The inner block ends the navigator lock before the question opens, so it is not held
        // while the pilot decides.
        CActiveTask& active = GetActiveTask();
        auto navigator = active.LockNavigator();
        same = GetEditTask().IsEqual(active, true, -1);
      }
      // YES means stay, so it returns with editing still on. NO, or an unchanged task, goes on to
      // Leave.
      if (!same && Ask(frame, 46140, L"Press YES to continue with task editing, press NO to discard changes."))
        return true;
      Leave(frame);
      return true;
    }
    case kMapList:
      // Editing must be off before the task command runs, or RunTaskCommand would only redraw the
      // map. The command is posted, so the editor opens after this handler has returned, and its
      // parameter keeps the edit task.
      Leave(frame);
      frame.MapPane().PostMessage(WM_MV_MAP_COMMAND, kTaskCommand, kFromEditTask);
      return true;
    default: RunMenuCommand(frame, id, parameter); break;
  }
  // Reached by the task menu's commands only; OK, Cancel and List have returned already.
  if (view) view->Refresh(1);
  return true;
}
