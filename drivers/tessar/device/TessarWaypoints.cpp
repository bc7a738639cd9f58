// Waypoints and routes between the receiver's records and the sets the
// framework turns into CUP text. A waypoint from the receiver carries its
// record in the userdata column ("type,base64"), so that it goes back as it
// came even when its text fields were edited.
#include <algorithm>
#include <cmath>
#include <cwchar>

#include "core/text/BinaryText.h"
#include "drivers/framework/data/DrvData.h"
#include "drivers/framework/log/DrvLog.h"
#include "drivers/tessar/device/TessarDevice.h"
#include "drivers/tessar/link/TessarLink.h"
#include "waypoints/cup/CupFormat.h"

using namespace tessar;

namespace {

constexpr size_t kDecodeBuffer = 10240;
constexpr int kErrNoRoutes = -1000;
// Greatest distance at which two points of the same name count as one waypoint in FindByNameNear.
constexpr double kNearMetres = 100.0;

// kNone marks a value the record lacks; framework waypoints carry 0 instead.
double Known(double value) { return value == kNone ? 0.0 : value; }

CDrvWaypoint FromRecord(const CTessarWaypoint& r) {
  CDrvWaypoint wp;
  wp.name = r.name, wp.country = r.country, wp.code = r.code, wp.description = r.description;
  wp.frequency = r.frequency;
  wp.style = StyleToCup(r.style);
  wp.latitude = Known(r.latitude), wp.longitude = Known(r.longitude), wp.elevation = Known(r.elevation);
  wp.runwayDirection = r.runwayDirection == kNone ? 0 : static_cast<int>(r.runwayDirection);
  wp.runwayLength = Known(r.runwayLength), wp.runwayWidth = Known(r.runwayWidth);
  if (!r.raw.empty()) {
    std::string base64;
    Base64Encode(r.raw.data(), static_cast<int>(r.raw.size()), base64);
    // Type 5 with the bytes 0, 1, 2 becomes "5,AAEC". Base64 is plain ASCII, so widening it
    // character by character loses nothing. ToRecord takes this text apart again, so both must
    // keep the same form.
    wp.userData = std::to_wstring(r.type) + L"," + std::wstring(base64.begin(), base64.end());
  }
  return wp;
}

// Fills the fields in every case, and the type and raw bytes only when the userdata holds a usable
// record. The name comes separately because the callers put a made-up one in place of an empty
// name.
std::unique_ptr<CTessarWaypoint> ToRecord(const CDrvWaypoint& wp, const std::wstring& name) {
  auto r = std::make_unique<CTessarWaypoint>();
  r->name = name, r->country = wp.country, r->code = wp.code, r->description = wp.description;
  r->frequency = wp.frequency;
  r->style = StyleFromCup(wp.style);
  r->latitude = wp.latitude, r->longitude = wp.longitude, r->elevation = wp.elevation;
  r->runwayDirection = wp.runwayDirection, r->runwayLength = wp.runwayLength, r->runwayWidth = wp.runwayWidth;
  // The search starts at 1 because the type needs at least one character before the comma. In
  // "5,AAEC" the comma is at 1 and the base64 text starts at 2.
  const size_t comma = wp.userData.find(L',', 1);
  if (!wp.userData.empty() && comma != std::wstring::npos) {
    std::vector<uint8_t> raw;
    // A record that does not decode, or could not travel in one packet, is
    // no record: the waypoint is sent from its fields.
    if (Base64Decode(std::wstring_view(wp.userData).substr(comma + 1), raw) && !raw.empty() && raw.size() <= 255 &&
        raw.size() <= kDecodeBuffer) {
      // The conversion stops at the comma, so "5,AAEC" gives 5.
      r->type = static_cast<int>(std::wcstol(wp.userData.c_str(), nullptr, 10));
      r->raw = std::move(raw);
    }
  }
  return r;
}

double DistanceMetres(double lat1, double lon1, double lat2, double lon2) {
  const double dLat = lat2 - lat1, dLon = lon2 - lon1;
  const double a = std::sin(dLat / 2) * std::sin(dLat / 2) +
                   std::cos(lat1) * std::cos(lat2) * std::sin(dLon / 2) * std::sin(dLon / 2);
  // Rounding can push the value slightly above 1, where asin would give no number.
  return 2 * 6371000.0 * std::asin(std::sqrt(std::min(1.0, a)));
}

int FindByName(const CDrvWaypointSet& set, const std::wstring& name) {
  for (size_t i = 0; i < set.waypoints.size(); ++i)
    if (set.waypoints[i].name == name) return static_cast<int>(i);
  return -1;
}

// Name and place must both agree, since different points may share a name. Known replaces missing
// coordinates just as FromRecord does, so a record without a position still finds the waypoint
// made from it.
int FindByNameNear(const CDrvWaypointSet& set, const CTessarWaypoint& p) {
  for (size_t i = 0; i < set.waypoints.size(); ++i) {
    const CDrvWaypoint& wp = set.waypoints[i];
    if (wp.name == p.name &&
        DistanceMetres(wp.latitude, wp.longitude, Known(p.latitude), Known(p.longitude)) <= kNearMetres)
      return static_cast<int>(i);
  }
  return -1;
}

}  // namespace

int CTessarDevice::ReadWaypoints(CDrvWaypointSet& set) {
  if (const int rc = GetLink().ReadWaypoints(); rc != 0) {
    DrvLog("Error reading waypoints from device: %d", rc);
    return rc;
  }
  // Taken only once the transfer is over, because the thread needs this lock to file the records
  // it receives.
  Hold lists(GetLink().Thread()->ListLock());
  const WaypointList& received = GetLink().Thread()->ReceivedWaypoints();
  DrvLog("Received waypoints: %d", static_cast<int>(received.size()));
  // Appends to the set, so waypoints already in it stay.
  for (const auto& r : received) set.waypoints.push_back(FromRecord(*r));
  DrvLog("WP copy done, returning...");
  return 0;
}

int CTessarDevice::WriteWaypoints(const CDrvWaypointSet& set) {
  DrvLog("Sending waypoints: %d", static_cast<int>(set.waypoints.size()));
  // Filled without the list lock: the thread turns to this list when the write command is handed
  // over, so it must be complete before the call at the end.
  WaypointList& send = GetLink().Thread()->WaypointsToSend();
  send.clear();
  for (size_t i = 0; i < set.waypoints.size(); ++i) {
    const CDrvWaypoint& wp = set.waypoints[i];
    // Numbered by place in the set, from 1: a nameless third waypoint is sent as POINT3.
    send.push_back(ToRecord(wp, wp.name.empty() ? L"POINT" + std::to_wstring(i + 1) : wp.name));
  }
  DrvLog("WP copy done, sending to device...");
  return GetLink().WriteWaypoints();
}

int CTessarDevice::ReadRoutes(CDrvWaypointSet& set) {
  if (const int rc = GetLink().ReadRoutes(); rc != 0) {
    DrvLog("Error reading routes from device: %d", rc);
    return rc;
  }
  Hold lists(GetLink().Thread()->ListLock());
  const RouteList& received = GetLink().Thread()->ReceivedRoutes();
  DrvLog("Received routes: %d", static_cast<int>(received.size()));
  for (const auto& route : received) {
    CDrvRoute out;
    out.name = route->name;
    // A CUP task has places for takeoff and landing, which the receiver's route lacks, so -1 fills
    // both ends. A route over waypoints 4 and 7 becomes -1, 4, 7, -1.
    out.points.push_back(-1);
    for (const auto& p : route->points) {
      int index = FindByNameNear(set, *p);
      if (index < 0) {
        CDrvWaypoint wp = FromRecord(*p);
        // The name may belong to a waypoint farther away. Numbers are added to the original name
        // until one is free: HOME, then HOME1, then HOME2.
        for (int n = 1; FindByName(set, wp.name) >= 0; ++n) wp.name = p->name + std::to_wstring(n);
        set.waypoints.push_back(std::move(wp));
        // Routes refer to waypoints by index, which stays valid because the set only grows at its
        // end here.
        index = static_cast<int>(set.waypoints.size()) - 1;
      }
      out.points.push_back(index);
    }
    out.points.push_back(-1);
    set.routes.push_back(std::move(out));
  }
  DrvLog("RT copy done, returning...");
  return 0;
}

int CTessarDevice::WriteRoutes(const CDrvWaypointSet& set) {
  DrvLog("Sending routes: %d", static_cast<int>(set.routes.size()));
  RouteList& send = GetLink().Thread()->RoutesToSend();
  send.clear();
  for (size_t i = 0; i < set.routes.size(); ++i) {
    const CDrvRoute& route = set.routes[i];
    const int number = static_cast<int>(i) + 1;
    auto out = std::make_unique<CTessarRoute>();
    out->name = route.name.empty() ? L"ROUTE" + std::to_wstring(number) : route.name;
    // Leaves out the first and last places, the takeoff and landing that ReadRoutes fills with -1:
    // of -1, 4, 7, -1 only 4 and 7 are sent. With fewer than three places the route goes out
    // without points.
    for (size_t k = 1; route.points.size() >= 3 && k + 1 < route.points.size(); ++k) {
      const int index = route.points[k];
      // An index outside the set names no waypoint, so that place is dropped and the rest of the
      // route is kept.
      if (index < 0 || static_cast<size_t>(index) >= set.waypoints.size()) continue;
      const CDrvWaypoint& wp = set.waypoints[static_cast<size_t>(index)];
      const std::wstring name =
          wp.name.empty() ? L"RT" + std::to_wstring(number) + L"PNT" + std::to_wstring(k + 1) : wp.name;
      out->points.push_back(ToRecord(wp, name));
    }
    send.push_back(std::move(out));
  }
  DrvLog("RT copy done, sending to device...");
  return GetLink().WriteRoutes();
}
