#include "dialogs/app/task/TaskCommand.h"

#include <memory>
#include <string>

#include "core/locale/Localization.h"
#include "dialogs/app/task/TaskCopyDlg.h"
#include "dialogs/app/task/TaskDlg.h"
#include "dialogs/app/task/TaskEdits.h"
#include "dialogs/app/task/TaskOptionsDlg.h"
#include "dialogs/app/task/TaskPointDlg.h"
#include "dialogs/app/task/TaskStartsDlg.h"
#include "platform/ui/dialog/message_box.h"
#include "platform/ui/window/cwnd.h"
#include "platform/ui/window/window.h"
#include "waypoints/tasks/ActiveTask.h"

using namespace plat;

void RegisterTaskDialogTemplates() {
  RegisterTaskDlgTemplates();
  RegisterTaskPointTemplates();
  RegisterTaskCopyTemplates();
  RegisterTaskOptionsTemplates();
  RegisterTaskStartsTemplates();
}

// Whether Cancel leaves the pilot's edits unchanged: against the task as the
// editor opened it when it copied the active task (the flight moves that one
// on meanwhile), else against the active task.
static bool EditUnchanged(CActiveTask& edit, CActiveTask* opened) {
  if (opened) return edit.IsEqual(*opened, true, -1);
  CActiveTask& active = GetActiveTask();
  auto navigator = active.LockNavigator();
  return edit.IsEqual(active, true, -1);
}

int32_t RunTaskEditor(CWnd* parent, bool copyActive) {
  CActiveTask& edit = GetEditTask();
  std::unique_ptr<CActiveTask> opened;
  if (copyActive) {
    CActiveTask& active = GetActiveTask();
    auto navigator = active.LockNavigator();
    edit.AssignFrom(active);
    opened = std::make_unique<CActiveTask>();
    opened->AssignFrom(active);
  }
  CTaskDlg dialog(parent);
  int32_t result = static_cast<int32_t>(dialog.DoModal());
  // The map pane may be gone when the program closed under the dialog.
  HWND owner = GetMainWindow();
  if (!owner) return IDCANCEL;
  if (result == IDCANCEL) {
    if (EditUnchanged(edit, opened.get()) ||
        MessageBox(owner, TranslatedText(46139, L"Press YES to save task changes, press NO to discard them."),
                   GetApplicationTitle(), MB_YESNO | MB_ICONQUESTION) != IDYES)
      return IDCANCEL;
    result = IDOK;
  }
  if (result != IDOK && result != kTaskGoto) return result;
  std::wstring refusal;
  if (!task_edit::CommitEditTask(result == kTaskGoto ? dialog.SavedRow() : 0, refusal)) {
    MessageBox(owner, refusal, GetApplicationTitle(), MB_OK | MB_ICONERROR);
    return IDCANCEL;
  }
  return result;
}
