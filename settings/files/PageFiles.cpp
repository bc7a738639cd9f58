/*
 * Edits the data file names, the flights and settings folders and the two Lumafile switches.
 * Opening fills the members from the settings and the application store; the pick buttons then
 * change only the text of an edit, and data exchange brings the texts back on OK. Store writes
 * under the settings lock and works out whether the data must be reloaded, while the settings
 * folder waits for Act. The check button hands the typed names to a separate dialog and stores
 * nothing.
 */
#include "settings/files/PageFiles.h"

#include <algorithm>
#include <cwctype>

#include "airspace/database/AirspaceFolders.h"
#include "config/AppSettingsStore.h"
#include "config/settings/FlightsFolder.h"
#include "config/settings/Settings.h"
#include "config/shared/ChoiceTexts.h"
#include "core/io/PathText.h"
#include "platform/ui/dialog/data_exchange.h"
#include "settings/common/FileDialogHooks.h"
#include "settings/files/FileCheckDlg.h"
#include "settings/files/FilesTemplates.h"

using namespace filesui;
using pageform::Kind;

namespace {

// Change bits: every OK, and a changed data file (all data reloaded).
constexpr uint32_t kFilesPage = 0x20000;
// Added by Store only when a data file or a Lumafile switch differs from what was stored.
constexpr uint32_t kReloadData = 0x4000000;

// In landscape the profile in use (shown only) gives its line to the file check's button.
pageform::Row ProfileRow() {
  // The check button has no row of its own: it is the "?" button of the read-only profile row.
  pageform::Row row{Kind::kReadOnly, kProfile, L"Profile", -1, kCheckFiles, L"?"};
  row.landscapeButtonOnly = true;
  return row;
}

const pageform::Row kPageFilesRows[] = {
    {Kind::kEdit, kTerrain, L"Terrain", 1329, kTerrainPick, L"..."},
    {Kind::kEdit, kAirspace, L"Airspace", 1328, kAirspacePick, L"..."},
    {Kind::kCheck, kLumafileAirspace, L"Lumafile"},
    {Kind::kLabelCheck, kLumafileNotams, L"NOTAMs", 1330, 0, nullptr, L"Lumafile"},
    {Kind::kEdit, kWaypoints, L"Waypoints", -1, kWaypointsPick, L"..."},
    {Kind::kEdit, kFlights, L"Flight folder", -1, kFlightsPick, L"..."},
    {Kind::kEdit, kSettingsFolder, L"Settings folder", -1, kSettingsFolderPick, L"..."},
    ProfileRow(),
};

bool PageFilesSameText(const std::wstring& a, const std::wstring& b) {
  // Case is ignored, so "C:\Maps\Alps.vtm" equals "c:\maps\alps.vtm". The sizes are compared first
  // because this form of std::equal reads as many characters from b as a has.
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [](wchar_t x, wchar_t y) { return std::towlower(x) == std::towlower(y); });
}

// The profile folder in use since start-up and the file's name in it.
std::wstring ProfilePath(CAppSettingsStore* store) {
  if (!store) return L"";
  const std::wstring folder = store->GetString(L"Config", L"ConfigFolder", L"");
  const std::wstring file = store->GetString(L"Config", L"ConfigFile", L"");
  // A file entry with a backslash already carries its path. Otherwise the folder goes in front:
  // "C:\Cfg" and "club.xml" give "C:\Cfg\club.xml".
  if (file.find(L'\\') != std::wstring::npos || folder.empty()) return file;
  return FolderWithSlash(folder) + file;
}

}  // namespace

std::wstring FolderWithSlash(const std::wstring& folder) {
  // A folder that already ends in a backslash is returned as it is, so a second pass adds nothing.
  if (!folder.empty() && folder.back() == L'\\') return folder;
  return folder + L"\\";
}

void RegisterFilesTemplates() {
  pageform::RegisterPage(kPage, L"Files", kPageFilesRows);
  RegisterFileCheckTemplates();
}

CPageFiles::CPageFiles(CSettings& settings)
    : CSettingsPage(settings, kPage.portrait, kPage.landscape, kPage.tall, 29015, L"Files") {}

BEGIN_MESSAGE_MAP(CPageFiles, CSettingsPage)
  ON_BN_CLICKED(kCheckFiles, OnCheckFiles)
  ON_BN_CLICKED(kTerrainPick, OnPickTerrain)
  ON_BN_CLICKED(kAirspacePick, OnPickAirspace)
  ON_BN_CLICKED(kWaypointsPick, OnPickWaypoints)
  ON_BN_CLICKED(kFlightsPick, OnPickFlights)
  ON_BN_CLICKED(kSettingsFolderPick, OnPickSettingsFolder)
END_MESSAGE_MAP()

void CPageFiles::DoDataExchange(CDataExchange* dx) {
  DDX_Text(dx, kTerrain, m_terrain);
  DDX_Text(dx, kAirspace, m_airspace);
  DDX_Check(dx, kLumafileAirspace, m_lumafileAirspace);
  DDX_Check(dx, kLumafileNotams, m_lumafileNotams);
  DDX_Text(dx, kWaypoints, m_waypoints);
  DDX_Text(dx, kFlights, m_flights);
  DDX_Text(dx, kSettingsFolder, m_settingsFolder);
  DDX_Text(dx, kProfile, m_profile);
}

bool CPageFiles::OnInitDialogBody() {
  CSettingsPage::OnInitDialogBody();
  const CSystemSettings& system = m_settings.system;
  m_airspace = system.fileAirspace;
  m_terrain = system.fileTerrain;
  m_waypoints = system.fileWaypoints;
  // An empty folder is the default place, shown as such.
  m_flights = m_settings.logger.folderFlights.empty() ? kDefaultFlightsFolder : m_settings.logger.folderFlights;
  // Remembers the text as shown, so that Store can tell an edited folder from an untouched one.
  // Without it, the default shown for an empty setting would be stored as if the pilot had typed
  // it.
  m_flightsAtFill = m_flights;
  m_lumafileAirspace = system.lumafileAirspace ? 1 : 0;
  m_lumafileNotams = system.lumafileNotams ? 1 : 0;
  CAppSettingsStore* store = CSettings::GetAppStore();
  // The settings folder lives in the application store, not in the settings object, and is shown
  // empty when there is no store.
  m_settingsFolder = store ? store->GetString(L"Config", L"ConfigFolder", L"") : L"";
  m_profile = ProfilePath(store);
  // Without the file dialogs the pilot types the names.
  const SPageFileDialogs& dialogs = PageFileDialogs();
  // File and folder buttons depend on different hooks, so one group can be enabled without the
  // other.
  for (int id : {kTerrainPick, kAirspacePick, kWaypointsPick})
    if (CWnd* button = GetDlgItem(id)) button->EnableWindow(static_cast<bool>(dialogs.selectFiles));
  for (int id : {kFlightsPick, kSettingsFolderPick})
    if (CWnd* button = GetDlgItem(id)) button->EnableWindow(static_cast<bool>(dialogs.openFile));
  // Only the airspace box is greyed here. Data exchange still reads a disabled box, so the stored
  // choice survives an OK.
  if (!HasServiceAirspaceFiles())
    if (CWnd* lumafile = GetDlgItem(kLumafileAirspace)) lumafile->EnableWindow(false);
  if (CWnd* ventoraDb = GetDlgItem(kVentoraDb)) ventoraDb->ShowWindow(plat::SW_HIDE);
  // Comes after the members are filled, because it copies them into the controls.
  UpdateData(false);
  return true;
}

bool CPageFiles::Store() {
  CSystemSettings& system = m_settings.system;
  bool reload = false;
  // Stores a file name and asks for a reload only if it really differs. A change of case alone is
  // neither stored nor a reason to reload.
  const auto take = [&reload](std::wstring& setting, const std::wstring& typed) {
    if (PageFilesSameText(setting, typed)) return;
    setting = typed;
    reload = true;
  };
  auto lock = m_settings.WriteLock();
  take(system.fileAirspace, m_airspace);
  // The member is an int from the check box and the setting a bool, so it is reduced to a bool
  // before comparing.
  if (system.lumafileAirspace != (m_lumafileAirspace != 0)) {
    system.lumafileAirspace = m_lumafileAirspace != 0;
    reload = true;
  }
  if (system.lumafileNotams != (m_lumafileNotams != 0)) {
    system.lumafileNotams = m_lumafileNotams != 0;
    reload = true;
  }
  take(system.fileTerrain, m_terrain);
  take(system.fileWaypoints, m_waypoints);
  // The flights folder is handled apart from the data files: changing it asks for no reload. A
  // blank field clears the setting, which stands for the default place; an unedited text leaves
  // the setting alone; an edited "D:\Log" is stored as "D:\Log\".
  std::wstring flights = m_flights;
  TrimString(flights);
  if (flights.empty())
    m_settings.logger.folderFlights.clear();
  else if (flights != m_flightsAtFill)
    m_settings.logger.folderFlights = FolderWithSlash(flights);
  // The lock is given up before the changes are announced.
  lock.unlock();
  // An OK without differences still sends 0x20000; a new terrain file makes it 0x4020000.
  m_settings.AddPendingChanges(kFilesPage | (reload ? kReloadData : 0));
  return true;
}

void CPageFiles::Act() {
  // That store saves on every change; the folder counts from the next start.
  if (CAppSettingsStore* store = CSettings::GetAppStore())
    store->SetString(L"Config", L"ConfigFolder", m_settingsFolder.c_str());
}

void CPageFiles::PickFiles(int editId, int32_t textId, const wchar_t* type, const wchar_t* format,
                           SPageFileDialogs::Filter kind, bool multiple) {
  const SPageFileDialogs& dialogs = PageFileDialogs();
  if (!dialogs.selectFiles) return;
  // The edit's text goes in as the current selection and is replaced by the result. It is written
  // back only when the dialog reports success, so a cancelled choice leaves the typed text alone.
  std::wstring selection = GetDlgItemText(editId);
  if (dialogs.selectFiles(m_hWnd, selection, FormatFileFilter(textId, type, true, format), kind, 0, false, multiple))
    SetDlgItemText(editId, selection);
}

void CPageFiles::PickFolder(int editId, int32_t textId, const wchar_t* type, const wchar_t* format,
                            const wchar_t* extension) {
  const SPageFileDialogs& dialogs = PageFileDialogs();
  if (!dialogs.openFile) return;
  std::wstring path = GetDlgItemText(editId);
  // The typed path goes in and the chosen one comes back in the same string.
  if (dialogs.openFile(m_hWnd, path, FormatFileFilter(textId, type, true, format), extension, true, false))
    SetDlgItemText(editId, path);
}

void CPageFiles::OnPickTerrain() {
  // The last argument allows a single terrain file; airspace and waypoints accept several.
  PickFiles(kTerrain, 46101, L"VTM Files", L"%s|*.vtm|%s|*.*||", SPageFileDialogs::kAnyFile, false);
}

void CPageFiles::OnPickAirspace() {
  PickFiles(kAirspace, 46100, L"Airspace Files", L"%s|*.qvb,*.lxa,*.txt|%s|*.*||", SPageFileDialogs::kAirspaceFiles,
            true);
}

void CPageFiles::OnPickWaypoints() {
  PickFiles(kWaypoints, 46102, L"Waypoint Files",
            L"%s|*.cup,*.cupx,*.da4,*.att,*.wpz,*.dat,*.dbt,*.ndb,*.cdb,*.wht,*.grw,*.wpt,*.gpx|%s|*.*||",
            SPageFileDialogs::kWaypointFiles, true);
}

void CPageFiles::OnPickFlights() { PickFolder(kFlights, 46103, L"IGC Files", L"%s|*.igc|%s|*.*||", L"igc"); }

void CPageFiles::OnPickSettingsFolder() {
  PickFolder(kSettingsFolder, 46104, L"XML Files", L"%s|*.xml|%s|*.*||", L"xml");
}

void CPageFiles::OnCheckFiles() {
  // What is typed in, not what is stored.
  UpdateData(true);
  // The names are matched to the struct by position. All six are strings, so a changed order would
  // still compile and check the wrong fields.
  CFileCheckDlg check(this, SFileCheckNames{m_terrain, m_airspace, m_waypoints, m_flights, m_settingsFolder, m_profile});
  check.DoModal();
}
