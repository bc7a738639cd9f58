#pragma once
// The first page: the device type (one driver library), its interface and
// parameters, the variometer box and the actions to run. The chosen library
// is opened through the worker; Next is offered once the device answered.
#include <cstdint>
#include <string>

#include "wizard/pages/WizardPage.h"

class CWizPageConnect : public CWizardPage {
 public:
  explicit CWizPageConnect(CWizard& wizard);

  void OnInitPage() override;
  void OnSetActive(bool again) override;
  void OnKillActive() override;
  void OnJobDone(int result, int job) override;

  // The first checked action after `current` in the list (from the top when
  // current is not listed); 0 when none.
  int NextCheckedAction(int current) const;
  // A hardware key of the settings jumps to its action's page; true when it did.
  bool JumpByKey(unsigned key, bool repeat);
  bool PreTranslateMessage(plat::MSG* msg) override;

 private:
  void FillDevices();
  void OnDeviceChanged();
  void FillActions();
  void FillInterfaces();
  void StartOpen(bool onlyWhenChanged);
  void ShowDeviceInfo();
  // "No recorder answers ..." on the device line while the worker tries on.
  void ShowSilentRecorder();
  void OnTimer(plat::UINT_PTR id);
  void ClearLines();
  void OnInterfaceChanged() { PostOpen(false); }
  void OnInterfaceLeft() { PostOpen(true); }
  void OnParameterChanged() { PostOpen(false); }
  void OnVarioClicked() { PostOpen(false); }
  void PostOpen(bool onlyWhenChanged);
  plat::LRESULT OnOpen(plat::WPARAM flag, plat::LPARAM);
  DECLARE_MESSAGE_MAP()

  std::wstring m_lastInterface;
  // The open the worker keeps trying: its parameter and since when it runs.
  std::wstring m_openParameter;
  uint32_t m_openSince = 0;
};
