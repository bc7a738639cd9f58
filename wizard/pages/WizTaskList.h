#pragma once
// The declaration task page's list: a point's row dragged onto another row
// moves the point there; the empty last row takes none.
#include "app/ui/lists/VtxListCtrl.h"

class CTaskBase;

class CWizTaskList : public CVtxListCtrl {
 public:
  explicit CWizTaskList(CTaskBase& task) : m_task(task) {}

 protected:
  void OnItemMoved(int from, int to) override;

 private:
  bool OnBeginDrag(plat::NMHDR* header, plat::LRESULT* result);
  DECLARE_MESSAGE_MAP()

  CTaskBase& m_task;
};
