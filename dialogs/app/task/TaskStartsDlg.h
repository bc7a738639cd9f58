#pragma once
// The alternative starts of the edit task (the pilot may start at any of
// them): added on the on-screen keyboard or by typing a name, a start's
// waypoint changed in the go-to chooser, deleted, or made the task's start.
// Every change goes straight into the edit task; Cancel keeps them.
#include <memory>

#include "app/ui/dialogs/VtxDialog.h"

class CActiveTask;
class CTaskKeySearch;
class CTaskListCtrl;
class CWpEnumMid;
class CWpFilter;

enum TaskStartsControl : int {
  kStartsAdd = 32031,
  kStartsEdit = 32005,
  kStartsDelete = 32009,
  kStartsGoto = 30106,
};

class CTaskStartsDlg : public CVtxDialog {
 public:
  // The waypoints and the filter are the task editor's.
  CTaskStartsDlg(CWpEnumMid& waypoints, CWpFilter* filter, CWnd* parent);
  ~CTaskStartsDlg() override;
  bool OnInitDialogBody() override;
  bool OnCommand(plat::WPARAM wParam, plat::LPARAM lParam) override;
  plat::LRESULT WindowProc(plat::UINT msg, plat::WPARAM wParam, plat::LPARAM lParam) override;
  bool PreTranslateMessage(plat::MSG* msg) override;

 private:
  void EditStart();
  void DeleteStart();
  void Refill(int row);

  CActiveTask& m_task;
  CWpEnumMid& m_waypoints;
  CWpFilter* m_filter;
  std::unique_ptr<CTaskListCtrl> m_list;
  std::unique_ptr<CTaskKeySearch> m_keys;
  bool m_busy = false;
};

void RegisterTaskStartsTemplates();
