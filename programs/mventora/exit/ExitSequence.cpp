/*
 * Asks the pilot what to keep at an exit, then writes it. Confirm gathers what is modified, shows
 * the dialog and stores the choices; SaveAll later acts on them and does nothing without a
 * confirmation. The outcome is recorded separately from the pending choices, because the program's
 * end reads it to decide whether the flight is finished and the profile still needs saving.
 */
#include "programs/mventora/exit/ExitSequence.h"

#include "airspace/database/AirspaceContainer.h"
#include "config/AppSettingsStore.h"
#include "config/settings/Settings.h"
#include "flight/stats/FltStat.h"
#include "flight/stats/ThermalList.h"
#include "flight/trace/FlightTrace.h"
#include "flight/traffic/RadarAlias.h"
#include "flight/traffic/RadarContainer.h"
#include "flight/traffic/TrafficSettings.h"
#include "flight/wind/WindProfile.h"
#include "waypoints/tasks/ActiveTask.h"
#include "platform/os/fs/device_root.h"
#include "platform/os/fs/fs.h"
#include "platform/ui/dialog/dialog.h"
#include "programs/mventora/Console.h"
#include "programs/mventora/ProgramSplash.h"
#include "mapscreen/view/MapView.h"
#include "platform/ui/window/window.h"
#include "programs/mventora/ProfileFiles.h"
#include "programs/mventora/changes/WaypointFileList.h"
#include "waypoints/container/WpContainer.h"
#include "waypoints/container/WpGlobals.h"
#include "waypoints/save/WpSave.h"

namespace {

constexpr const wchar_t* kNoSettingsSave = L"NoSettingsSave.txt";
// Airspace, traffic aliases, waypoints, settings.
constexpr int kSavingSteps = 4;

// The marker beside the program switches settings saving off.
bool SettingsSaveAllowed() {
  const std::wstring program = plat::GetProgramFile();
  // The + 1 keeps the trailing backslash. A path without one gives npos, which wraps to 0 and
  // leaves an empty folder.
  const std::wstring folder = program.substr(0, program.find_last_of(L'\\') + 1);
  return plat::GetFileAttributes(folder + kNoSettingsSave) == plat::INVALID_FILE_ATTRIBUTES;
}

void SaveWaypointsAndTasks() {
  std::wstring path;
  if (!SaveWaypoints(*GetWpContainer(), path)) {
    SayError(L"the changed waypoints could not be saved");
    return;
  }
  Say(L"waypoints saved to " + path);
  auto lock = g_settings->WriteLock();
  // The waypoint file setting changes here, so this has to run before the profile is saved.
  g_settings->system.fileWaypoints = UpdateWaypointFileList(g_settings->system.fileWaypoints, path);
}

}  // namespace

bool CExitSequence::Confirm(CWnd* parent, int32_t kind) {
  SExitState state;
  state.settingsSaveAllowed = SettingsSaveAllowed();
  state.wpRteModified = GetWpContainer() && GetWpContainer()->IsModified();
  state.airspaceModified = GetAirspaceDatabase().IsModified();
  state.radarModified = GetRadarAlias().IsModified();
  state.radarLoaded = GetRadarAlias().IsLoaded();
  state.logging = m_logging && m_logging();
  CExitDlg dialog(parent, kind, true, state, m_store);
  const bool yes = dialog.DoModal() == plat::IDYES;
  Say(std::wstring(L"exit dialog: ") + (yes ? L"yes" : L"no"));
  // A No returns before any state changes: the modified flags, pending choices and outcome stay as
  // they were.
  if (!yes) return false;
  m_pending = dialog.GetChoices();
  m_saveRequested = true;
  // What is unchecked is not saved: its changes are dropped.
  if (!m_pending.saveWpRte && GetWpContainer()) GetWpContainer()->SetModified(false);
  if (!m_pending.saveAirspace) GetAirspaceDatabase().SetModified(false);
  if (!m_pending.saveRadar) GetRadarAlias().SetModified(false);
  // "Save settings" leaves the outcome alone as the program goes on running. Recording it would
  // make RunEndSavesProfile false, and settings changed afterwards would miss the save at the
  // run's end.
  if (kind != kExitSaveSettings) {
    m_outcome.confirmed = true;
    m_outcome.kind = kind;
    m_outcome.choices = m_pending;
    if (!m_pending.finishFlight) Say(L"the flight is kept for the next start");
  }
  return true;
}

void CExitSequence::SaveAll() {
  if (!m_saveRequested) return;
  // Cleared before the work starts, so a second call saves nothing and a failed step is reported
  // but not retried.
  m_saveRequested = false;
  // On the frame's thread the pilot sees the saving on the splash window.
  CProgramSplash splash;
  CMapView* view = GetMapView();
  plat::HWND main = plat::GetMainWindow();
  // The splash is shown only when the caller's thread owns the main window; on another thread the
  // saving goes on without it.
  if (view && main && plat::GetWindowThreadId(main) == plat::GetCurrentThreadId())
    splash.Show(view->GetSafeHwnd(), kSavingSteps, 0);
  splash.Status(45730, L"Saving airspace...");
  if (m_pending.saveAirspace && GetAirspaceDatabase().IsModified()) {
    if (GetAirspaceDatabase().SaveUserChanges()) Say(L"airspace changes saved");
    else SayError(L"the airspace changes could not be saved: see the log");
  }
  CRadarAlias& aliases = GetRadarAlias();
  splash.Status(46234, L"Saving Radar aliases...");
  // Aliases that were modified but not loaded are not written to Radar.xml.
  if (m_pending.saveRadar && aliases.IsModified() && aliases.IsLoaded()) {
    if (aliases.SaveXml(RadarFolder() + L"\\Radar.xml")) Say(L"traffic aliases saved");
    else SayError(L"the traffic aliases could not be saved");
  }
  splash.Status(45321, L"Saving waypoints...");
  if (m_pending.saveWpRte && GetWpContainer() && GetWpContainer()->IsModified()) SaveWaypointsAndTasks();
  splash.Status(45322, L"Saving settings...");
  // Last, so that the profile includes the waypoint file list updated above.
  if (m_pending.saveProfile && !m_profilePath.empty()) SaveProfileAtExit(m_profilePath);
}

// The run's end calls this when the flight is kept; when the flight is finished it deletes the
// state files instead.
void SaveFlightStateForRecovery() {
  GetFlightTrace().SaveState(true);
  GetWindProfile().SaveState(true);
  GetThermalList().SaveState(true);
  GetFltStat().SaveState(true);
  GetActiveTask().SaveState(true);
}

CExitSequence& ProgramExit() {
  static CExitSequence sequence;
  return sequence;
}
