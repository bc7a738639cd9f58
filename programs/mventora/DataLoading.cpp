#include "programs/mventora/DataLoading.h"

#include <mutex>
#include <shared_mutex>
#include <string>
#include <vector>

#include "airspace/database/AirspaceContainer.h"
#include "airspace/database/AirspaceReaders.h"
#include "airspace/database/AirspaceFolders.h"
#include "airspace/warning/AirspaceWarnings.h"
#include "core/io/FileSystem.h"
#include "config/settings/Settings.h"
#include "core/lists/StrList.h"
#include "programs/mventora/Console.h"
#include "programs/mventora/startup/DataLoadNotices.h"
#include "config/shared/DataFiles.h"
#include "core/geo/UnitConverter.h"
#include "render/datalayer/DataContainer.h"
#include "render/datalayer/DataLayerManager.h"
#include "render/labels/MapLabelsFile.h"
#include "terrain/Terrain.h"
#include "waypoints/container/WpContainer.h"
#include "waypoints/load/WpFormat.h"
#include "waypoints/container/WpGlobals.h"
#include "waypoints/load/WpLoadFailure.h"
#include "waypoints/tasks/ActiveTask.h"

namespace {
// A text format's file that holds binary data: what the notice says of it.
constexpr wchar_t kBinaryDataNote[] = L"binary data, not the text file its name says";

// A setting's list: separator ',', quote '"'.
std::vector<std::wstring> FileList(std::wstring CSystemSettings::*setting) {
  CStrList list;
  list.SetDelimitedText(g_settings->Read(&CSettings::system).*setting, true);
  std::vector<std::wstring> files;
  for (int i = 0; i < list.GetSize(); ++i)
    if (!list.GetAt(i).empty()) files.push_back(list.GetAt(i));
  return files;
}

// Why a named file cannot be opened at all (a folder in its place, or
// nothing there); empty when there is a file.
std::wstring AbsentFileNote(const std::wstring& path) {
  if (FolderExists(path)) return L"not a regular file";
  return FileExists(path) ? std::wstring() : L"the file is not there";
}

void LoadTerrain() {
  const std::wstring path = g_settings->Read(&CSettings::system).fileTerrain;
  if (path.empty()) {
    Say(L"map: no map file set");
    return;
  }
  int error = 0;
  if (GetTerrain().Open(path, &error)) {
    Say(L"map file " + path + L" opened");
  } else {
    const std::wstring absent = AbsentFileNote(path);
    const std::wstring why = !absent.empty()               ? absent
                             : error == kTerrainBadFormat ? L"damaged, not a map file"
                             : error == kTerrainDamaged   ? L"damaged: cut short or overwritten"
                                                          : L"cannot be read";
    SayError(L"the map file " + path + L" cannot be opened: " + why);
    NoteDataLoadFailure(L"Map file", path, why);
  }
}

// The user's labels file beside the program, when there is one.
void LoadMapLabels() {
  const std::wstring path = GetProgramFolder() + L"\\Labels0.txt";
  if (!FileExists(path) || !g_activeUnits) return;
  LoadMapLabelsFile(path, *g_activeUnits, GetMapLabelsList());
  Say(L"map labels: " + std::to_wstring(GetMapLabelsList().size()) + L" from " + path);
}

// Lines of the file the reader left out: said on the console and the screen.
void SayRefusedLines(CWpContainerBase& waypoints, const std::wstring& path) {
  CWpLoadedFile file;
  if (!waypoints.GetLoadedFile(waypoints.FindLoadedFile(path), file)) return;
  const std::wstring lines = DescribeRefusedWaypointLines(file.refusedLines);
  if (lines.empty()) return;
  SayError(L"the waypoint file " + path + L": " + lines);
  NoteDataFileProblem(L"Waypoint lines not read", path, lines);
}

void LoadWaypoints() {
  CWpContainerBase* waypoints = GetWpContainer();
  waypoints->SetRteContainer(GetRteContainer());
  for (const std::wstring& path : FileList(&CSystemSettings::fileWaypoints)) {
    const int32_t before = waypoints->GetCount();
    int32_t count = 0;
    if (waypoints->LoadFile(path, count, true)) {
      Say(L"waypoints: " + std::to_wstring(waypoints->GetCount() - before) + L" from " + path);
      SayRefusedLines(*waypoints, path);
    } else {
      const bool binary = count == kWpLoadNotText;
      const std::wstring absent = AbsentFileNote(path);
      const std::wstring why = binary             ? std::wstring(kBinaryDataNote)
                               : !absent.empty() ? absent
                                                 : DescribeWaypointLoadFailure(path, count);
      SayError(L"the waypoint file " + path + (binary ? L" holds " + why + L": not loaded" : L" cannot be loaded: " + why));
      NoteDataLoadFailure(L"Waypoint file", path, why);
    }
  }
  waypoints->SetModified(false);
  Say(L"waypoints loaded: " + std::to_wstring(waypoints->GetCount()));
}

void SayAirspaceFailure(const std::wstring& path, int error) {
  const std::wstring absent = AbsentFileNote(path);
  const std::wstring why = error == kLoadNotText          ? std::wstring(kBinaryDataNote)
                           : !absent.empty()                ? absent
                           : error == kLoadOpenFailed     ? L"cannot be read"
                           : error == kLoadInvalidFormat ? L"not an airspace file it can read"
                                                          : L"damaged";
  SayError(L"the airspace file " + path +
           (error == kLoadNotText ? L" holds " + why + L": not loaded" : L" cannot be loaded: " + why));
  NoteDataLoadFailure(L"Airspace file", path, why);
}

// A file cut short by a NUL byte: said on the console and the screen.
void SayIgnoredAirspaceBytes(const CAirspaceContainer& airspace, const std::wstring& path) {
  if (airspace.GetLoadIgnoredBytes() == 0) return;
  SayError(DescribeIgnoredBytes(path, airspace.GetLoadTextEnd(), airspace.GetLoadIgnoredBytes()));
  NoteDataFileProblem(L"Airspace file cut short", path,
                      std::to_wstring(airspace.GetLoadIgnoredBytes()) + L" bytes after a NUL byte not read");
}

// A file with airspaces and lines that are none: the airspaces count, the
// lines are told (never "cannot be loaded" for a file whose airspaces are in use).
void SayRefusedAirspaceLines(const CAirspaceContainer& airspace, const std::wstring& path, int32_t read) {
  const size_t lines = airspace.GetLoadErrorLines().size();
  Say(L"airspaces: " + std::to_wstring(read) + L" from " + path);
  const std::wstring what = std::to_wstring(lines) + (lines == 1 ? L" line" : L" lines") + L" not read";
  SayError(L"the airspace file " + path + L": " + what);
  NoteDataFileProblem(L"Airspace lines not read", path, what);
}

// The data service's folder first, then the profile's files; a cloud file
// that no longer exists is replaced by its newest version in the setting.
void LoadAirspace() {
  CAirspaceContainer& airspace = GetAirspaceDatabase();
  airspace.Clear();
  airspace.SetModified(false);
  std::wstring failed;
  int error = 0;
  if (airspace.LoadServiceFolder(failed, error))
    Say(L"airspaces: " + std::to_wstring(airspace.GetCount()) + L" from the data service's folder");
  if (error != 0) SayAirspaceFailure(failed, error);
  const bool notams = g_settings->Read(&CSettings::system).lumafileNotams;
  CStrList resolved;
  bool renamed = false;
  for (std::wstring path : FileList(&CSystemSettings::fileAirspace)) {
    if (!FileExists(path) && ResolveCloudFileName(path)) renamed = true;
    resolved.Add(path);
    const int32_t before = airspace.GetCount();
    const bool loaded = airspace.LoadFile(path, error, true, true, notams);
    const int32_t read = airspace.GetCount() - before;
    SayIgnoredAirspaceBytes(airspace, path);
    if (loaded)
      Say(L"airspaces: " + std::to_wstring(read) + L" from " + path);
    else if (airspace.GetLoadPointLimitLine() > 0) {
      SayError(DescribePointLimit(path, airspace.GetLoadPointLimit(), airspace.GetLoadPointLimitLine()));
      NoteDataLoadFailure(L"Airspace file", path, L"too many points at line " + std::to_wstring(airspace.GetLoadPointLimitLine()));
    }
    else if (read > 0)
      SayRefusedAirspaceLines(airspace, path, read);
    else
      SayAirspaceFailure(path, error);
  }
  if (renamed) {
    const std::wstring list = resolved.GetDelimitedText(true);
    auto lock = g_settings->WriteLock();
    g_settings->system.fileAirspace = list;
  }
  ApplyWarningNameLists(airspace, L"", L"");
  airspace.SetModified(false);
  airspace.CountNotams();
  Say(L"airspaces loaded: " + std::to_wstring(airspace.GetCount()));
}
// The containers of the data folder beside the program's folder ("Data"):
// each named with what became of it.
void LoadDataLayers() {
  std::wstring folder;
  if (!GetSiblingFolder(L"Data", folder)) return;
  CDataLayerManager& layers = GetDataLayerManager();
  layers.Load(folder, [](const std::wstring& path, int status, bool kept) {
    if (kept)
      Say(L"data layer " + path + L" loaded");
    else
      SayError(L"data layer " + path + L" refused: " + DataContainerStatusText(status) + L" (" +
               std::to_wstring(status) + L")");
  });
}
}  // namespace

namespace {
// Held shared by the Reader's terrain reads, alone while the terrain file is
// closed or opened by a reload.
std::shared_mutex g_terrainLock;
}  // namespace

double LoadedTerrainElevation(double longitude, double latitude) {
  std::shared_lock lock(g_terrainLock);
  return GetTerrain().GetElevation(longitude, latitude);
}

void LoadAllData(const DataLoadStatus& status) {
  const auto tell = [&status](int32_t id, const wchar_t* english) {
    if (status) status(id, english);
  };
  tell(45146, L"Loading terrain...");
  {
    std::unique_lock lock(g_terrainLock);
    LoadTerrain();
  }
  LoadMapLabels();
  tell(45147, L"Loading waypoints...");
  LoadWaypoints();
  tell(45148, L"Loading airspace...");
  LoadAirspace();
  LoadDataLayers();
}

void SaveDataChanges() {
  // The pilot's pauses and edits go into the ".user" files of their airspace files.
  if (!GetAirspaceDatabase().SaveUserChanges()) SayError(L"the airspace changes could not be saved: see the log");
}

void UnloadAllData() {
  SaveDataChanges();
  GetAirspaceDatabase().Clear();
  {
    std::unique_lock lock(g_terrainLock);
    GetTerrain().Close();
  }
  GetMapLabelsList().clear();
  GetDataLayerManager().Clear();
  // A task taken up from its state file holds the waypoints its points stand on.
  GetActiveTask().BindWaypoints(nullptr);
  GetWpContainer()->RemoveAll();
}
