#pragma once
// The "Files" page: the terrain, airspace and waypoint files, the flights
// folder and the settings folder, and the profile in use. Changing a data
// file reloads all data after OK; "?" checks what is typed in.
#include <string>

#include "platform/ui/message/msgmap.h"
#include "settings/common/FileDialogHooks.h"
#include "settings/common/SettingsPage.h"

class CPageFiles : public CSettingsPage {
 public:
  explicit CPageFiles(CSettings& settings);
  bool OnInitDialogBody() override;
  void Act() override;

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  bool Store() override;
  void OnCheckFiles();
  void OnPickTerrain();
  void OnPickAirspace();
  void OnPickWaypoints();
  void OnPickFlights();
  void OnPickSettingsFolder();
  DECLARE_MESSAGE_MAP()

 private:
  // "Select files" or "Open File" in folder mode; the result replaces the edit's text.
  void PickFiles(int editId, int32_t textId, const wchar_t* type, const wchar_t* format, SPageFileDialogs::Filter kind,
                 bool multiple);
  void PickFolder(int editId, int32_t textId, const wchar_t* type, const wchar_t* format, const wchar_t* extension);
  std::wstring m_terrain;
  std::wstring m_airspace;
  std::wstring m_waypoints;
  std::wstring m_flights;
  std::wstring m_flightsAtFill;
  std::wstring m_settingsFolder;
  std::wstring m_profile;
  int m_lumafileAirspace = 0;
  int m_lumafileNotams = 0;
};

// The page's three templates.
void RegisterFilesTemplates();

// The folder as stored: a trailing '\' added ("" becomes "\").
std::wstring FolderWithSlash(const std::wstring& folder);
