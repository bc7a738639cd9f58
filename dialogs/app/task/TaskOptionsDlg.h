#pragma once
// The edit task's options with its description: task time, the start
// limits, the limits before the start and two finish rules. Shown when the
// dialog opens, stored only by OK; a field that does not read keeps the
// dialog open with nothing stored.
#include "app/ui/dialogs/VtxDialog.h"

class CActiveTask;

class CTaskOptionsDlg : public CVtxDialog {
 public:
  explicit CTaskOptionsDlg(CWnd* parent);
  bool OnInitDialogBody() override;
  bool OnCommand(plat::WPARAM wParam, plat::LPARAM lParam) override;
  // Up and down step the field in focus as the small "+" and "-" do.
  bool PreTranslateMessage(plat::MSG* msg) override;

 private:
  void FillLists();
  bool Store();
  // "Mc [unit] - the speed to fly at the typed MacCready value".
  void UpdateMacCreadyLabel();
  // The typed value becomes the current MacCready (more than 0.001 away).
  void StoreMacCready(double mc);
  void RunStartSettingsOverOptions();

  CActiveTask& m_task;
  int m_current = -1;
};

void RegisterTaskOptionsTemplates();
