#include "dialogs/app/task/TaskPointListCtrl.h"

#include "core/locale/Localization.h"
#include "app/ui/shell/UiMessages.h"
#include "dialogs/app/task/ListLayout.h"
#include "dialogs/app/task/TaskEdits.h"
#include "dialogs/app/task/TaskRowsQuery.h"
#include "platform/ui/controls/common_controls.h"
#include "platform/ui/window/window.h"
#include "waypoints/taskpoint/TaskRunPoint.h"
#include "waypoints/tasks/ActiveTask.h"
#include "waypoints/tasks/TaskUnits.h"

using namespace plat;

BEGIN_MESSAGE_MAP(CTaskPointListCtrl, CVtxListCtrl)
  ON_NOTIFY_REFLECT_EX(LVN_BEGINDRAG, OnBeginDrag)
END_MESSAGE_MAP()

std::wstring TaskRowLabel(int row, int count) {
  if (row == 0) return TranslatedText(45116, L"Start: ");
  if (row == count - 1) return TranslatedText(45117, L"Finish: ");
  return std::to_wstring(row) + L". ";
}

void CTaskPointListCtrl::PreSubclassWindow() {
  CVtxListCtrl::PreSubclassWindow();
  SetExtendedStyle(GetExtendedStyle() | LVS_EX_FULLROWSELECT);
  RECT r{};
  GetClientRect(&r);
  const int width = r.right - r.left - 4;
  InsertColumn(0, TranslatedText(45115, L"Point"), LVCFMT_LEFT, width * 50 / 100);
  InsertColumn(1, TranslatedText(45118, L"Zone"), LVCFMT_RIGHT, width * 22 / 100);
  InsertColumn(2, TranslatedText(45124, L"Leg"), LVCFMT_RIGHT, width * 28 / 100);
  Fill(0);
}

void CTaskPointListCtrl::Fill(int selected) {
  DeleteAllItems();
  const int32_t count = m_task.GetCount();
  CUnitConverter& units = TaskUnits();
  for (int32_t i = 0; i < count; ++i) {
    CTaskRunPoint* point = m_task.GetPoint(i, ITF_LOCK_SHARED, 0);
    std::wstring name = TaskRowLabel(i, count), radius, leg;
    if (point) {
      if (point->zone.assignedArea) name += L"AAT-";
      name += point->GetDisplayName();
      if (point->zone.lineOnly) radius = TranslatedText(45128, L"line") + L" ";
      std::wstring text;
      radius += units.FormatDistanceAuto(text, point->zone.r1, true);
      if (i > 0 && point->zone.legDistance != CTaskBase::kUnset) units.FormatDistanceAuto(leg, point->zone.legDistance, true);
      point->Unlock(ITF_LOCK_SHARED);
      point->Release();
    }
    InsertItem(i, name);
    SetItemText(i, 1, radius);
    SetItemText(i, 2, leg);
  }
  InsertItem(count, L"");
  SelectRow(selected);
}

int CTaskPointListCtrl::SelectedRow() const { return GetSelectionMark(); }

void CTaskPointListCtrl::SelectRow(int row) { SelectListRow(*this, row); }

bool CTaskPointListCtrl::OnBeginDrag(NMHDR* header, LRESULT* result) {
  const auto* view = reinterpret_cast<NMLISTVIEW*>(header);
  if (view->iItem >= 0 && view->iItem < m_task.GetCount()) BeginDrag(view->iItem);
  *result = 0;
  return true;
}

void CTaskPointListCtrl::OnItemMoved(int from, int to) {
  const int32_t count = m_task.GetCount();
  // A drop on the empty row does nothing.
  if (from < 0 || from >= count || to < 0 || to >= count || from == to) return;
  const int step = to > from ? 1 : -1;
  for (int row = from; row != to; row += step) task_edit::MovePoint(m_task, row, step);
  Fill(to);
  if (CWnd* parent = GetParent()) parent->PostMessage(0x46F, 0, 0);
}

LRESULT CTaskPointListCtrl::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg != WM_MV_KEYBOARD_TARGET) return CVtxListCtrl::WindowProc(msg, wParam, lParam);
  const int row = SelectedRow();
  const TaskRowsAnswer answer = AnswerKeyboardQuery(m_task, task_edit::kMaxPoints, row, wParam, lParam);
  if (!answer.changed) return answer.result;
  task_edit::Finish(m_task);
  Fill((answer.appended >= 0 ? answer.appended : row) + 1);
  if (CWnd* parent = GetParent()) {
    parent->SendMessage(0x46F, 0, 0);
    if (answer.appended >= 0) parent->PostMessage(WM_MV_EDIT_TASK_POINT, static_cast<WPARAM>(answer.appended), 0);
  }
  return answer.result;
}
