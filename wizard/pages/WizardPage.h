#pragma once
// The base of the wizard's pages: a full-screen dialog made modeless from its
// template and run modally by the wizard, with the Exit, Back and Next soft
// keys, the worker's results and progress as messages, and the steps a page
// overrides when it is shown, left, and asked for the page after it.
#include <string>

#include "app/ui/dialogs/VtxDialog.h"

class CWizard;

class CWizardPage : public CVtxDialog {
 public:
  CWizardPage(CWizard& wizard, int templateId, const wchar_t* name);

  // Makes the window from the template over the main frame; false when it cannot be made.
  bool CreateFromTemplate(CWnd* frame);
  // The modal loop of the page: the code it ended with (0 when the window went).
  int RunPage();
  // Ends the loop; Next and OK are refused while Next is disabled.
  void EndPage(int code);
  int GetResult() const { return m_result; }

  virtual void OnPrevPage(int& index);
  virtual void OnNextPage(int& index);
  // again: the same page shown in the pass before (its buttons stay as they were).
  virtual void OnSetActive(bool again);
  virtual void OnKillActive() {}
  virtual void OnJobDone(int, int) {}
  virtual void OnProgress(int, int) {}
  // The recorder did not answer a try; the try tryNumber of tries begins.
  virtual void OnRetry(int /*tryNumber*/, int /*tries*/) {}
  virtual void OnInitPage() {}
  // After the options sheet closed (ok: with OK).
  virtual void OnOptionsClosed(bool) {}
  // The options sheet's page "Options" opens at.
  virtual int OptionsStartPage() const;

  bool IsNextEnabled() const { return m_nextEnabled; }
  bool IsBackEnabled() const { return m_backEnabled; }
  void EnableNext(bool enable);
  void ShowBar(bool show);
  const std::wstring& Caption() const { return m_caption; }
  int TakeJumpAction();

  bool OnInitDialogBody() override;
  void OnOK() override { EndPage(1); }
  void OnCancel() override { EndPage(2); }

 protected:
  CWizard& m_wizard;
  int m_jumpAction = 0;

 private:
  plat::LRESULT OnJobDoneMessage(plat::WPARAM result, plat::LPARAM job);
  plat::LRESULT OnProgressMessage(plat::WPARAM percent, plat::LPARAM code);
  plat::LRESULT OnRetryMessage(plat::WPARAM tryNumber, plat::LPARAM tries);
  plat::LRESULT OnButtons(plat::WPARAM index, plat::LPARAM count);
  plat::LRESULT OnEnableNext(plat::WPARAM flag, plat::LPARAM);
  plat::LRESULT OnBarReady(plat::WPARAM, plat::LPARAM);
  void OnBack() { EndPage(1000); }
  void OnNext() { EndPage(1001); }
  void OnExit() { EndPage(2); }
  void OnOptions();
  void ApplyButtons();
  DECLARE_MESSAGE_MAP()

  std::wstring m_caption;
  int m_result = 0;
  bool m_nextEnabled = false;
  bool m_backEnabled = false;
};
