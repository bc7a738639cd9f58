#pragma once
// The "Warnings" page: which airspace types warn (a list with a check box
// per type), how far ahead in time and distance,
// the altitude reserve, how long a dismissed warning stays quiet, on or off;
// and the pilot's altitude warning. "Enable all" wakes every paused airspace
// warning at once, whatever the sheet's end.
#include <memory>
#include <string>

#include "platform/ui/message/msgmap.h"
#include "settings/common/SettingsPage.h"

class CAirspaceTypeListCtrl;
class CUnitConverter;

class CPageWarnings : public CSettingsPage {
 public:
  CPageWarnings(CSettings& settings, CUnitConverter& units);
  ~CPageWarnings() override;
  bool OnInitDialogBody() override;

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  bool Store() override;
  void OnEnableAll();
  DECLARE_MESSAGE_MAP()

 private:
  CUnitConverter& m_units;
  std::unique_ptr<CAirspaceTypeListCtrl> m_types;
  std::wstring m_time, m_distance, m_reserve, m_dismiss;
  int m_airspaceOn = 0;
  int m_altitudeOn = 0;
  std::wstring m_altitude, m_altitudeTime;
};

void RegisterWarningsTemplates();
