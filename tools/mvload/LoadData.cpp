// Waypoints, airspace and flights, read by the containers the program loads them into.
#include <cstdio>

#include "airspace/database/AirspaceContainer.h"
#include "airspace/database/AirspaceReaders.h"
#include "airspace/item/AirspaceItem.h"
#include "igc/FlightInfo.h"
#include "igc/IgcFlight.h"
#include "platform/os/text/text.h"
#include "tools/mvload/LoadKinds.h"
#include "waypoints/container/WpContainer.h"
#include "waypoints/load/WpFormat.h"

namespace {
// Expects a path that starts with a separator: substr(1) drops that first character, so "\a.wpt"
// is reported as "a.wpt". An empty path would make substr throw.
void SayBinaryData(const std::wstring& devicePath) {
  std::fprintf(stderr, "mvload: %s holds binary data, not the text file its name says\n",
               plat::WideToUtf8(devicePath.substr(1)).c_str());
}
}  // namespace

bool LoadWaypointFile(const std::wstring& devicePath, LoadCounts& counts) {
  auto* waypoints = new CWpContainerBase();
  auto* routes = new CRteContainerBase(waypoints);
  // The two containers are tied in both directions before the load, so both can be counted after
  // it.
  waypoints->SetRteContainer(routes);
  int32_t count = 0;
  const bool loaded = waypoints->LoadFile(devicePath, count, false);
  counts = {{"waypoints", waypoints->GetCount()}, {"routes", routes->GetCount()}};
  // The variable passed as the load's count holds the error code when the load fails, which is why
  // the figures above come from the containers instead.
  if (!loaded) counts.emplace_back("error", count);
  if (count == kWpLoadNotText) SayBinaryData(devicePath);
  // The totals are already copied into counts by now. The containers are emptied and the link
  // reset while both still exist, and only then are they released.
  waypoints->RemoveAll();
  waypoints->ResetLink();
  routes->Release();
  waypoints->Release();
  return loaded;
}

bool LoadAirspaceFile(const std::wstring& devicePath, LoadCounts& counts) {
  auto* airspace = new CAirspaceContainer();
  int error = 0;
  const bool loaded = airspace->LoadFile(devicePath, error, false, true, true);
  long long points = 0;
  // An index that yields no item is skipped. Each item is fetched under a shared lock and handed
  // back with the same lock flag before the next, so one item at most is held.
  for (int32_t i = 0; i < airspace->GetCount(); ++i)
    if (auto* item = static_cast<CAirspaceItem*>(airspace->GetAt(i, ITF_LOCK_SHARED, 0))) {
      points += item->pointCount;
      ReleaseLockedItem(item, ITF_LOCK_SHARED);
    }
  counts = {{"airspaces", airspace->GetCount()},
            {"points", points},
            {"malformed lines", static_cast<long long>(airspace->GetLoadErrorLines().size())}};
  if (!loaded) counts.emplace_back("error", error);
  if (error == kLoadNotText) SayBinaryData(devicePath);
  // A line number above zero marks where the point limit was met. The notice leaves the return
  // value as the load set it.
  if (airspace->GetLoadPointLimitLine() > 0)
    std::fprintf(stderr, "mvload: %s\n",
                 plat::WideToUtf8(DescribePointLimit(devicePath, airspace->GetLoadPointLimit(),
                                                     airspace->GetLoadPointLimitLine())).c_str());
  airspace->Clear();
  airspace->Release();
  return loaded;
}

bool LoadIgcFile(const std::wstring& devicePath, LoadCounts& counts) {
  CFlightInfo info;
  // The flight is given the address of a local, so it has to be released before this function
  // returns.
  auto* flight = new CIgcFlight(&info, nullptr);
  flight->Unlock(ITF_LOCK_EXCLUSIVE);
  int reserved = 0;
  // Only a result of exactly 1 counts as loaded. The counts and the error text below are taken
  // either way, so a failed read still shows how far it got.
  const bool loaded = flight->ReadTaskFromFile(devicePath, reserved) == 1;
  counts = {{"fixes", flight->GetFixCount()}, {"extensions", flight->GetExtensionCount()}};
  if (!flight->GetReadError().empty())
    std::fprintf(stderr, "mvload: %s\n", plat::WideToUtf8(flight->GetReadError()).c_str());
  flight->Release();
  return loaded;
}
