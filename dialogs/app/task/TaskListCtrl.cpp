#include "dialogs/app/task/TaskListCtrl.h"

#include "app/ui/shell/UiMessages.h"
#include "core/locale/Localization.h"
#include "dialogs/app/task/ListLayout.h"
#include "dialogs/app/task/TaskEdits.h"
#include "dialogs/app/task/TaskRowsQuery.h"
#include "platform/ui/controls/common_controls.h"
#include "platform/ui/window/window.h"
#include "waypoints/taskpoint/TaskRunPoint.h"
#include "waypoints/tasks/ActiveTask.h"

using namespace plat;

void CTaskListCtrl::PreSubclassWindow() {
  CVtxListCtrl::PreSubclassWindow();
  SetExtendedStyle(GetExtendedStyle() | LVS_EX_FULLROWSELECT);
  RECT r{};
  GetClientRect(&r);
  InsertColumn(0, TranslatedText(0, L"Name"), LVCFMT_LEFT, r.right - r.left - 4);
  Fill(0);
}

void CTaskListCtrl::Fill(int selected) {
  DeleteAllItems();
  const int32_t count = m_task.starts.GetCount();
  for (int32_t i = 0; i < count; ++i) {
    CTaskRunPoint* start = m_task.starts.GetStart(i, ITF_LOCK_SHARED, 0);
    InsertItem(i, start ? std::wstring(start->GetDisplayName()) : std::wstring());
    if (!start) continue;
    start->Unlock(ITF_LOCK_SHARED);
    start->Release();
  }
  InsertItem(count, L"");
  SelectRow(selected);
}

void CTaskListCtrl::SelectRow(int row) { SelectListRow(*this, row); }

LRESULT CTaskListCtrl::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg != WM_MV_KEYBOARD_TARGET) return CVtxListCtrl::WindowProc(msg, wParam, lParam);
  const int row = SelectedRow();
  const TaskRowsAnswer answer =
      AnswerKeyboardQuery(m_task.starts, CTaskStartsBase::kMaxStoredStarts, row, wParam, lParam);
  if (!answer.changed) return answer.result;
  task_edit::Finish(m_task);
  Fill((answer.appended >= 0 ? answer.appended : row) + 1);
  if (CWnd* parent = GetParent()) parent->SendMessage(0x46F, 0, 0);
  return answer.result;
}
