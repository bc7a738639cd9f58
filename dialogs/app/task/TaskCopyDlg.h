#pragma once
// The stored tasks (the routes of the waypoint files and those the task
// editor saved): one is chosen to be loaded, or stored tasks are deleted.
#include <cstdint>
#include <memory>

#include "app/ui/dialogs/VtxDialog.h"

class CRteBase;
class CRteListCtrl;

inline constexpr int kTaskCopyDelete = 31004;

class CTaskCopyDlg : public CVtxDialog {
 public:
  explicit CTaskCopyDlg(CWnd* parent);
  ~CTaskCopyDlg() override;
  bool OnInitDialogBody() override;
  bool OnCommand(plat::WPARAM wParam, plat::LPARAM lParam) override;
  // The chosen route, referenced and share-locked for the caller; null when none.
  CRteBase* GetChosenRoute();

 private:
  std::unique_ptr<CRteListCtrl> m_list;
  CRteBase* m_chosen = nullptr;
};

void RegisterTaskCopyTemplates();
