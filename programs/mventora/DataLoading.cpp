#include "programs/mventora/DataLoading.h"

#include <string>
#include <vector>

#include "airspace/database/AirspaceContainer.h"
#include "config/settings/Settings.h"
#include "core/lists/StrList.h"
#include "programs/mventora/Console.h"
#include "render/terrain/Terrain.h"
#include "waypoints/container/WpContainer.h"
#include "waypoints/container/WpGlobals.h"

namespace {
// A setting's list: separator ',', quote '"'.
std::vector<std::wstring> FileList(std::wstring CSystemSettings::*setting) {
  CStrList list;
  list.SetDelimitedText(g_settings->Read(&CSettings::system).*setting, true);
  std::vector<std::wstring> files;
  for (int i = 0; i < list.GetSize(); ++i)
    if (!list.GetAt(i).empty()) files.push_back(list.GetAt(i));
  return files;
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
    SayError(L"the map file " + path + L" cannot be opened (error " + std::to_wstring(error) + L")");
  }
}

void LoadWaypoints() {
  CWpContainerBase* waypoints = GetWpContainer();
  waypoints->SetRteContainer(GetRteContainer());
  for (const std::wstring& path : FileList(&CSystemSettings::fileWaypoints)) {
    const int32_t before = waypoints->GetCount();
    int32_t count = 0;
    if (waypoints->LoadFile(path, count, true))
      Say(L"waypoints: " + std::to_wstring(waypoints->GetCount() - before) + L" from " + path);
    else
      SayError(L"the waypoint file " + path + L" cannot be loaded (" + std::to_wstring(count) + L")");
  }
  waypoints->SetModified(false);
  Say(L"waypoints loaded: " + std::to_wstring(waypoints->GetCount()));
}

void LoadAirspace() {
  CAirspaceContainer& airspace = GetAirspaceDatabase();
  const bool notams = g_settings->Read(&CSettings::system).lumafileNotams;
  for (const std::wstring& path : FileList(&CSystemSettings::fileAirspace)) {
    const int32_t before = airspace.GetCount();
    int error = 0;
    if (airspace.LoadFile(path, error, true, true, notams))
      Say(L"airspaces: " + std::to_wstring(airspace.GetCount() - before) + L" from " + path);
    else
      SayError(L"the airspace file " + path + L" cannot be loaded (error " + std::to_wstring(error) + L")");
  }
  airspace.SetModified(false);
  airspace.CountNotams();
  Say(L"airspaces loaded: " + std::to_wstring(airspace.GetCount()));
}
}  // namespace

void LoadAllData() {
  LoadTerrain();
  LoadWaypoints();
  LoadAirspace();
}

void UnloadAllData() {
  GetAirspaceDatabase().Clear();
  GetTerrain().Close();
  GetWpContainer()->RemoveAll();
}
