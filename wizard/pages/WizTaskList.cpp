#include "wizard/pages/WizTaskList.h"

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

void CWizTaskList::OnItemMoved(int from, int to) {
  const int count = m_task.GetCount();
  if (from < 0 || from >= count || to < 0 || to >= count || from == to) return;
  CTaskRunPoint* point = m_task.GetPoint(from, ITF_LOCK_NONE);
  if (!point) return;
  m_task.RemoveAt(from);
  m_task.InsertAt(to, point);
  point->Release();
  SetItemState(to, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
  if (CWnd* page = GetParent()) page->PostMessage(wizui::kMsgRefreshTask, 0, 0);
}
