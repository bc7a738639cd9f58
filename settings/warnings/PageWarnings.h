#pragma once
// The "Warnings" page: which airspace types warn (one type at a time, its
// check kept when another is chosen), how far ahead in time and distance,
// the altitude reserve, how long a dismissed warning stays quiet, on or off;
// and the pilot's altitude warning. "Enable all" wakes every paused airspace
// warning at once, whatever the sheet's end.
#include <array>
#include <string>

#include "config/settings/SettingsGroups.h"
#include "platform/ui/message/msgmap.h"
#include "settings/common/SettingsPage.h"

class CUnitConverter;

class CPageWarnings : public CSettingsPage {
 public:
  CPageWarnings(CSettings& settings, CUnitConverter& units);
  bool OnInitDialogBody() override;

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  bool Store() override;
  void OnTypeChanged();
  void OnEnableAll();
  DECLARE_MESSAGE_MAP()

 private:
  CUnitConverter& m_units;
  std::array<bool, kAirspaceWarnTypes> m_warn{};
  int m_typeIndex = -1;
  int m_shownFlag = 0;  // the flag the "Warn" box shows
  int m_typeWarns = 0;
  std::wstring m_time, m_distance, m_reserve, m_dismiss;
  int m_airspaceOn = 0;
  int m_altitudeOn = 0;
  std::wstring m_altitude, m_altitudeTime;
};

void RegisterWarningsTemplates();
