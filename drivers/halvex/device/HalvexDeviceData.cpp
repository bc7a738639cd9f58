// Waypoints and routes between the host's set and the instrument's records.
#include <cwctype>

#include "core/geo/Geodesy.h"
#include "core/geo/UnitConverter.h"
#include "drivers/framework/data/DrvData.h"
#include "drivers/framework/device/DrvResult.h"
#include "drivers/framework/exports/Cp1252.h"
#include "drivers/framework/log/DrvLog.h"
#include "drivers/framework/text/TextFields.h"
#include "drivers/halvex/device/HalvexDevice.h"
#include "drivers/halvex/link/HalvexLink.h"

using namespace halvex;

namespace {

// Two points of the same name no farther apart than this count as one place.
constexpr double kNearMetres = 100;

// The instrument pads its names with blanks; the host's names carry none.
std::wstring Text(const std::string& text) {
  std::wstring wide = Cp1252ToWide(text);
  while (!wide.empty() && wide.back() == L' ') wide.pop_back();
  return wide;
}

// Ignores case, for matching a route's points to the instrument's waypoints; FindOrAdd compares
// names exactly.
bool SameName(const std::wstring& a, const std::wstring& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::towupper(a[i]) != std::towupper(b[i])) return false;
  return true;
}

CDrvWaypoint FromRecord(const CHalvexWaypointRec& r, CUnitConverter& units) {
  CDrvWaypoint w;
  w.name = Text(r.name);
  w.code = Text(r.code);
  w.elevation = r.altitude;
  // The record keeps the hemisphere letter apart, the parser wants it at the end: "4712.345" and
  // "N" go in as "4712.345N".
  w.latitude = units.ParseLatitudeDdmm(Cp1252ToWide(r.latitude + r.latitudeHemisphere), nullptr, true);
  w.longitude = units.ParseLongitudeDdmm(Cp1252ToWide(r.longitude + r.longitudeHemisphere), nullptr, true);
  return w;
}

bool Near(const CDrvWaypoint& a, const CDrvWaypoint& b) {
  // The distance comes in earth radii; multiplied by the radius it can be held against the limit
  // in metres, which itself still counts as near.
  return FlatDistance(a.longitude, a.latitude, b.longitude, b.latitude, true, 0) * geo::kEarthRadius <= kNearMetres;
}

// The set's waypoint of that name within 100 m, else the point added, under
// a free name of the series name1, name2 ... when its own is taken.
int FindOrAdd(CDrvWaypointSet& set, CDrvWaypoint point) {
  bool taken = false;
  for (size_t i = 0; i < set.waypoints.size(); ++i) {
    if (set.waypoints[i].name != point.name) continue;
    // A namesake that is too far away does not end the search: a near one later in the set is
    // still reused.
    if (Near(set.waypoints[i], point)) return static_cast<int>(i);
    taken = true;
  }
  if (taken) {
    const std::wstring base = point.name;
    // With "LAKE" and "LAKE1" in the set, n = 1 fails and the point becomes "LAKE2". Each try is
    // compared with the whole set, as a numbered name may also be there already.
    for (int n = 1;; ++n) {
      point.name = base + std::to_wstring(n);
      bool free = true;
      for (const CDrvWaypoint& w : set.waypoints) free = free && w.name != point.name;
      if (free) break;
    }
  }
  set.waypoints.push_back(point);
  return static_cast<int>(set.waypoints.size() - 1);
}

// "DDMM.mmm" and the hemisphere of a formatted "DDMM.mmm,H" (longitudes with
// three degree digits).
void SplitCoordinate(const std::wstring& text, size_t degrees, std::string& value, std::string& hemisphere) {
  const std::string t = WideToCp1252(text);
  // Text that is too short leaves both outputs as they were. With degrees = 2, "4712.345,N" has
  // just the 10 characters needed: "4712" and "345" are joined by a point, and the letter is taken
  // from position 9. The character between minutes and decimals is not copied, so the value has a
  // point whatever stood there.
  if (t.size() < degrees + 8) return;
  value = t.substr(0, degrees + 2) + "." + t.substr(degrees + 3, 3);
  hemisphere = t.substr(degrees + 7, 1);
}

}  // namespace

int CHalvexDevice::ReadWaypoints(CDrvWaypointSet& set) {
  DrvLog("Read waypoints");
  CHalvexLink& link = GetLink();
  if (const int rc = link.ReadWaypoints(); rc != 0) {
    DrvLog("Error reading waypoints from device: %d", rc);
    return rc;
  }
  DrvLog("Received waypoints: %d", static_cast<int>(link.m_waypoints.size()));
  CUnitConverter units;
  for (const auto& r : link.m_waypoints) set.waypoints.push_back(FromRecord(*r, units));
  // Comes after the waypoints are in the set, so that FindOrAdd finds the route points there and
  // returns their indexes instead of adding copies.
  ReadRoutes(set);
  DrvLog("WP copy done, returning...");
  return 0;
}

// Works from the lists the link already holds and asks the instrument for nothing, so the link's
// ReadWaypoints has to come first. With empty lists it adds no route and still returns 0.
int CHalvexDevice::ReadRoutes(CDrvWaypointSet& set) {
  DrvLog("Read routes");
  CHalvexLink& link = GetLink();
  DrvLog("Received routes: %d", static_cast<int>(link.m_routes.size()));
  CUnitConverter units;
  for (const auto& r : link.m_routes) {
    CDrvRoute route;
    route.name = Text(r->name);
    // A route is framed by an index of -1 at each end, which stands for no waypoint; WriteRoutes
    // leaves these out again.
    route.points.push_back(-1);
    for (const auto& p : r->points) {
      const std::wstring name = Text(p->name);
      const CHalvexWaypointRec* found = nullptr;
      // The first record of that name wins; later namesakes are passed over.
      for (const auto& w : link.m_waypoints)
        if (!found && SameName(Text(w->name), name)) found = w.get();
      if (!found) {
        DrvLog("Route waypoint %s not found", DrvLogNarrow(name).c_str());
        // The point is left out and the route goes on with the others, so it may come out shorter
        // than in the instrument.
        continue;
      }
      route.points.push_back(FindOrAdd(set, FromRecord(*found, units)));
    }
    route.points.push_back(-1);
    set.routes.push_back(route);
  }
  DrvLog("RT copy done, returning...");
  return 0;
}

int CHalvexDevice::WriteWaypoints(const CDrvWaypointSet& set) {
  DrvLog("Write waypoints");
  CHalvexLink& link = GetLink();
  // The instrument's lists are deleted first: what does not fit is refused
  // before anything is lost.
  if (set.waypoints.size() > size_t(GetCaps(kCapMaxWaypoints)) || set.routes.size() > size_t(GetCaps(kCapMaxRoutes))) {
    DrvLog("Error writing waypoints to device: %d", kDrvTooMany);
    return kDrvTooMany;
  }
  // This empties the link's own list, not the instrument's. The records are rebuilt from the set,
  // and WriteAll, which takes no arguments, works from them.
  DeleteAllRecords(link.m_waypoints);
  DrvLog("Sending waypoints: %d", static_cast<int>(set.waypoints.size()));
  for (const CDrvWaypoint& w : set.waypoints) {
    auto r = std::make_unique<CHalvexWaypointRec>();
    r->name = WideToCp1252(w.name);
    r->altitude = w.elevation;
    std::wstring text;
    SplitCoordinate(FormatLatitudeDdmm(text, w.latitude, true, true, L'N'), 2, r->latitude, r->latitudeHemisphere);
    SplitCoordinate(FormatLongitudeDdmm(text, w.longitude, true, true, L'E'), 3, r->longitude,
                    r->longitudeHemisphere);
    link.m_waypoints.push_back(std::move(r));
  }
  // Routes are prepared before the first byte is sent: one with too many points returns here while
  // the instrument still has its old lists.
  if (const int rc = WriteRoutes(set); rc != 0) return rc;
  DrvLog("WP copy done, sending to device...");
  const int rc = link.WriteAll();
  if (rc != 0) DrvLog("Error writing waypoints to device: %d", rc);
  else DrvLog("WP write done, returning...");
  return rc;
}

// Only fills the link's route records and sends nothing; WriteWaypoints calls it and then sends
// waypoints and routes together. The indexes in the routes refer to the waypoints of the same set.
int CHalvexDevice::WriteRoutes(const CDrvWaypointSet& set) {
  DrvLog("Write routes");
  CHalvexLink& link = GetLink();
  DeleteAllRecords(link.m_routes);
  DrvLog("Sending routes: %d", static_cast<int>(set.routes.size()));
  for (size_t r = 0; r < set.routes.size(); ++r) {
    auto route = std::make_unique<CHalvexRouteRec>();
    route->name = WideToCp1252(set.routes[r].name);
    route->number = TwoDigits(static_cast<int>(r + 1));
    route->fourth = "00";
    for (int index : set.routes[r].points) {
      // Skips the -1 at each end and indexes beyond the set. The point numbers come from the
      // records made so far, so they stay without gaps: -1, 4, 7, -1 gives points 01 and 02.
      if (index < 0 || size_t(index) >= set.waypoints.size()) continue;
      auto point = std::make_unique<CHalvexRoutePointRec>();
      point->route = route->number;
      point->number = TwoDigits(static_cast<int>(route->points.size() + 1));
      point->name = WideToCp1252(set.waypoints[size_t(index)].name);
      route->points.push_back(std::move(point));
    }
    // Counted after the skipping, so the -1 entries do not use up the room for real points. Routes
    // finished before this one stay in the link's list.
    if (route->points.size() > size_t(GetCaps(kCapMaxRoutePoints))) {
      DrvLog("Error writing routes to device: %d", kDrvTooMany);
      return kDrvTooMany;
    }
    // The count is one more than the points, "03" for two of them. It is known only when the route
    // is complete, so the points get it in a second pass.
    route->count = TwoDigits(static_cast<int>(route->points.size() + 1));
    for (auto& point : route->points) point->count = route->count;
    link.m_routes.push_back(std::move(route));
  }
  return 0;
}
