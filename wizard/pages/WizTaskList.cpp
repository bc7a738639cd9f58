/*
 * Turns row drags and on-screen keyboard text into edits of the declaration. A drag starts only on
 * a row that holds a point; the drop moves that point in the task and posts a refresh to the
 * parent page. Keyboard text goes to the page's handler character by character.
 */
#include "wizard/pages/WizTaskList.h"

#include "app/ui/shell/UiMessages.h"
#include "waypoints/tasks/TaskBase.h"
#include "wizard/pages/PageIds.h"

using namespace plat;

BEGIN_MESSAGE_MAP(CWizTaskList, CVtxListCtrl)
  ON_NOTIFY_REFLECT_EX(LVN_BEGINDRAG, OnBeginDrag)
END_MESSAGE_MAP()

bool CWizTaskList::OnBeginDrag(NMHDR* header, LRESULT* result) {
  const auto* view = reinterpret_cast<NMLISTVIEW*>(header);
  if (view->iItem >= 0 && view->iItem < m_task.GetCount()) BeginDrag(view->iItem);
  *result = 0;
  return true;
}

LRESULT CWizTaskList::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg != WM_MV_KEYBOARD_TARGET) return CVtxListCtrl::WindowProc(msg, wParam, lParam);
  if (wParam == 0) {
    if (auto* buffer = reinterpret_cast<wchar_t*>(lParam)) buffer[0] = L'\0';
    return 1;
  }
  if (wParam != 1 || !lParam) return 0;
  // With no handler set the loop ends at once, yet the message still counts as handled.
  for (const wchar_t* c = reinterpret_cast<const wchar_t*>(lParam); *c && m_typed; ++c) m_typed(*c);
  return 1;
}

void CWizTaskList::OnItemMoved(int from, int to) {
  const int count = m_task.GetCount();
  if (from < 0 || from >= count || to < 0 || to >= count || from == to) return;
  CTaskRunPoint* point = m_task.GetPoint(from, ITF_LOCK_NONE);
  if (!point) return;
  // The target index counts after the removal: moving row 1 to 3 in A B C D gives A C D B. The
  // reference from GetPoint is released only after InsertAt, so the point outlives its time
  // outside the task.
  m_task.RemoveAt(from);
  m_task.InsertAt(to, point);
  point->Release();
  SetItemState(to, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
  if (CWnd* page = GetParent()) page->PostMessage(wizui::kMsgRefreshTask, 0, 0);
}
