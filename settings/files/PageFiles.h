#pragma once
// The "Files" page: the terrain, airspace and waypoint files, the flights
// folder and the settings folder, and the profile in use. Changing a data
// file reloads all data after OK; "?" checks what is typed in.
#include <string>

#include "platform/ui/message/msgmap.h"
#include "settings/common/SettingsPage.h"

class CPageFiles : public CSettingsPage {
 public:
  explicit CPageFiles(CSettings& settings);
  bool OnInitDialogBody() override;

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  bool Store() override;
  void OnCheckFiles();
  DECLARE_MESSAGE_MAP()

 private:
  std::wstring m_terrain;
  std::wstring m_airspace;
  std::wstring m_waypoints;
  std::wstring m_flights;
  std::wstring m_settingsFolder;
  std::wstring m_profile;
  int m_lumafileAirspace = 0;
  int m_lumafileNotams = 0;
};

// The page's three templates.
void RegisterFilesTemplates();

// The folder as stored: a trailing '\' added ("" becomes "\").
std::wstring FolderWithSlash(const std::wstring& folder);
