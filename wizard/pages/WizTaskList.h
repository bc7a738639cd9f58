#pragma once
// The declaration task page's list: a point's row dragged onto another row
// moves the point there; the empty last row takes none. The on-screen
// keyboard types into it: its text, empty at first, is handed to the page
// as typed characters.
#include <functional>
#include <string>

#include "app/ui/lists/VtxListCtrl.h"

class CTaskBase;

class CWizTaskList : public CVtxListCtrl {
 public:
  explicit CWizTaskList(CTaskBase& task) : m_task(task) {}
  void SetTypedHandler(std::function<void(wchar_t)> typed) { m_typed = std::move(typed); }
  plat::LRESULT WindowProc(plat::UINT msg, plat::WPARAM wParam, plat::LPARAM lParam) override;

 protected:
  void OnItemMoved(int from, int to) override;

 private:
  bool OnBeginDrag(plat::NMHDR* header, plat::LRESULT* result);
  DECLARE_MESSAGE_MAP()

  CTaskBase& m_task;
  std::function<void(wchar_t)> m_typed;
};
