#pragma once
// What fits nowhere else: the settings at the next start, power, the distance
// method, the landing-gear check, the flight download after landing, and
// the tools: copying one map page onto the other and resetting the "do not
// show again" answers (both take effect on OK).
#include "settings/common/SettingsPage.h"

class CPageMisc : public CSettingsPage {
 public:
  explicit CPageMisc(CSettings& settings);
  bool OnInitDialogBody() override;

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  bool Store() override;
  void Act() override;
  void OnCopyMapSettings();
  void OnResetDoNotShow();
  void OnManageProfiles();
  DECLARE_MESSAGE_MAP()

 private:
  int m_restoreDefaults = 0;
  int m_registerToday = 0;
  int m_preventSleep = 0;
  int m_distance = -1;
  int m_gearCheck = 0;
  int m_download = 0;
  bool m_resetRequested = false;
};

void RegisterMiscTemplates();
