#pragma once
// The "IGC Logging" page: how the flight logger records (interval, end of
// flight, permanently on) and what the flight file's header names (pilot,
// copilot and their masses, registration, competition id, class, launch).
// Names, registrations and competition ids come from the declaration lists
// the recorder wizard shares; a name entered goes to the front of its list.
#include <string>

#include "settings/common/SettingsPage.h"

class CUnitConverter;
class CStrList;

class CPageLog : public CSettingsPage {
 public:
  CPageLog(CSettings& settings, CUnitConverter& units);
  bool OnInitDialogBody() override;
  void Act() override;

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  bool Store() override;

 private:
  CUnitConverter& m_units;
  int m_autoStop = 0;
  int m_autoEnl = 0;
  int m_permanentOn = 0;
  std::wstring m_interval;
  std::wstring m_pilot;
  std::wstring m_pilotWeight;
  std::wstring m_copilot;
  std::wstring m_copilotWeight;
  std::wstring m_registration;
  std::wstring m_competitionId;
  std::wstring m_class;
  int m_launchIndex = -1;
  std::wstring m_glider;  // the tall template's glider name
};

void RegisterLogTemplates();

// A text entered into a declaration list: first, without an equal entry
// after it; an empty text changes nothing.
void PutFirst(CStrList& list, const std::wstring& text);
