#pragma once
// The "File check" dialog: starts the "CheckThread" once it is shown and
// shows its report and progress every second; OK becomes available when the
// walk has ended, Cancel stops it at once.
#include <memory>

#include "app/ui/dialogs/VtxDialog.h"
#include "platform/ui/message/msgmap.h"
#include "settings/files/FileCheck.h"

class CFileCheckDlg : public CVtxDialog {
 public:
  CFileCheckDlg(CWnd* parent, SFileCheckNames names);
  ~CFileCheckDlg() override;

  bool OnInitDialogBody() override;
  void OnCancel() override;

 protected:
  plat::LRESULT OnStart(plat::WPARAM, plat::LPARAM);
  plat::LRESULT WindowProc(plat::UINT msg, plat::WPARAM wParam, plat::LPARAM lParam) override;
  DECLARE_MESSAGE_MAP()

 private:
  void ShowProgress();

  std::unique_ptr<CFileCheckThread> m_thread;
};

void RegisterFileCheckTemplates();
