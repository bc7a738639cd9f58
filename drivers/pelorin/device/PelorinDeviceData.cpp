// Waypoints with their routes, and the declaration, between the host's
// records and the recorder's.
#include <cmath>

#include "drivers/framework/data/DrvData.h"
#include "drivers/framework/exports/Cp1252.h"
#include "drivers/framework/log/DrvLog.h"
#include "drivers/pelorin/device/PelorinDevice.h"
#include "drivers/pelorin/link/PelorinLink.h"

using namespace pelorin;

namespace {

// About two seconds of arc. The recorder keeps angles in whole seconds, so a point that was
// rounded by up to half a second still matches.
constexpr double kSamePlace = 0.00001;  // radians

bool SamePlace(const CPelorinWaypoint& w, double latitude, double longitude) {
  return std::fabs(w.latitude - latitude) < kSamePlace && std::fabs(w.longitude - longitude) < kSamePlace;
}

// The one-based number of the device waypoint of a route point: the one of
// that name and place, else one of that place, else the point's own appended
// while there is room; 0 when none.
uint16_t RouteEntry(std::vector<CPelorinWaypoint>& list, const CPelorinWaypoint& point) {
  // Name and place together are tried first, so that two waypoints at one place under different
  // names each keep their own number.
  for (size_t i = 0; i < list.size(); ++i)
    if (list[i].name == point.name && SamePlace(list[i], point.latitude, point.longitude)) return uint16_t(i + 1);
  for (size_t i = 0; i < list.size(); ++i)
    if (SamePlace(list[i], point.latitude, point.longitude)) return uint16_t(i + 1);
  // The 0 goes into the route table as an empty entry, so a full list costs the route this point
  // but does not stop the write.
  if (list.size() >= size_t(kWaypoints)) return 0;
  list.push_back(point);
  return static_cast<uint16_t>(list.size());
}

// The elevation is limited before it is rounded, because the record holds it in 16 signed bits:
// 40000 becomes 32767. A NaN comes out of fmax as -32768.
CPelorinWaypoint FromHost(const CDrvWaypoint& w) {
  return {w.name, w.description, w.latitude, w.longitude,
          static_cast<int>(std::lround(std::fmin(std::fmax(w.elevation, -32768.0), 32767.0)))};
}

}  // namespace

// Appends to the set without clearing it. Route points are positions in the link's list, so they
// agree with set.waypoints when the set arrives empty.
int CPelorinDevice::ReadWaypoints(CDrvWaypointSet& set) {
  DrvLog("Read waypoints");
  CPelorinLink& link = GetLink();
  if (const int rc = link.ReadWaypoints(); rc != 0) {
    DrvLog("Error reading waypoints from device: %d", rc);
    return rc;
  }
  DrvLog("Received waypoints: %d", static_cast<int>(link.m_waypoints.size()));
  for (const CPelorinWaypoint& w : link.m_waypoints) {
    CDrvWaypoint host;
    host.name = w.name;
    host.description = w.description;
    host.latitude = w.latitude;
    host.longitude = w.longitude;
    host.elevation = w.elevation;
    set.waypoints.push_back(host);
  }
  for (int r = 0; r < kRoutes; ++r) {
    CDrvRoute route;
    route.name = L"Route " + std::to_wstring(r + 1);
    for (int j = 0; j < kRouteEntries; ++j) {
      // The table is flat, one row of kRouteEntries numbers per route. A number counts records,
      // not decoded waypoints: if record 1 is unused and record 2 is the first in use, number 2
      // looks up m_recordWaypoint[1] and gives index 0.
      const int number = link.m_routes[size_t(r * kRouteEntries + j)];
      // A number past the records, or of an unused one, is an empty entry.
      const int index = number >= 1 && number <= kWaypoints ? link.m_recordWaypoint[size_t(number - 1)] : -1;
      if (index >= 0) route.points.push_back(index);
    }
    // An empty route is left out, but the others keep the number of their slot in the name, so
    // "Route 3" can follow "Route 1".
    if (route.points.empty()) continue;
    // A 0 in the first column means that no take-off is stored. The host's route then gets -1 at
    // both ends: the row 0, 5, 6 becomes -1, two indexes, -1. WriteWaypoints turns the leading -1
    // back into a 0 in the first column.
    if (link.m_routes[size_t(r * kRouteEntries)] == 0) {
      route.points.insert(route.points.begin(), -1);
      route.points.push_back(-1);
    }
    set.routes.push_back(route);
  }
  DrvLog("WP copy done, returning...");
  return 0;
}

int CPelorinDevice::WriteWaypoints(const CDrvWaypointSet& set) {
  DrvLog("Write waypoints");
  CPelorinLink& link = GetLink();
  // Checked before the link's lists are touched, so a refused set leaves them as they were.
  if (set.waypoints.size() > size_t(kWaypoints)) {
    DrvLog("Error writing waypoints to device: %d", kDrvTooMany);
    return kDrvTooMany;
  }
  DrvLog("Sending waypoints: %d", static_cast<int>(set.waypoints.size()));
  link.m_waypoints.clear();
  // The host's waypoints go first and in their order, so host index i is device number i + 1.
  // RouteEntry may only append behind them, or these numbers would shift.
  for (const CDrvWaypoint& w : set.waypoints) link.m_waypoints.push_back(FromHost(w));
  // Zero is the empty entry. Columns that the loop below does not fill must hold it, or a route
  // would keep points of the table read before.
  link.m_routes.assign(size_t(kRoutes) * kRouteEntries, 0);
  // Routes beyond kRoutes and points beyond kRouteEntries are left out without an error.
  for (size_t r = 0; r < set.routes.size() && r < size_t(kRoutes); ++r) {
    DrvLog("Sending route %d", static_cast<int>(r + 1));
    const std::vector<int>& points = set.routes[r].points;
    for (size_t j = 0; j < points.size() && j < size_t(kRouteEntries); ++j) {
      const int index = points[j];
      const bool named = index >= 0 && size_t(index) < set.waypoints.size();
      // An index outside the set, such as -1, leaves its column at 0. The later points are not
      // moved up, so the position within the route is kept.
      if (!named) {
        DrvLog("  waypoint %d - <NONAME>", static_cast<int>(j + 1));
        continue;
      }
      DrvLog("  waypoint %d - %s", static_cast<int>(j + 1), DrvLogNarrow(set.waypoints[size_t(index)].name).c_str());
      link.m_routes[r * kRouteEntries + j] = RouteEntry(link.m_waypoints, FromHost(set.waypoints[size_t(index)]));
    }
  }
  DrvLog("WP copy done, sending to device...");
  const int rc = link.WriteWaypoints();
  if (rc != 0) DrvLog("Error writing waypoints to device: %d", rc);
  else DrvLog("WP write done, returning...");
  return rc;
}

int CPelorinDevice::ReadDecl(CDrvDeclaration& declaration) {
  DrvLog("Read decl");
  CPelorinLink& link = GetLink();
  if (const int rc = link.ReadDeclaration(); rc != 0) {
    DrvLog("Error reading declaration from device: %d", rc);
    return rc;
  }
  const CPelorinHeader& h = link.Header();
  // Cleared only after the link has succeeded, so an error leaves the caller's declaration alone.
  // Without the clearing, the points below would be added to old ones.
  declaration = CDrvDeclaration();
  declaration.pilot = Cp1252ToWide(h.pilot);
  declaration.gliderType = Cp1252ToWide(h.gliderType);
  declaration.gliderId = Cp1252ToWide(h.gliderId);
  declaration.competitionId = Cp1252ToWide(h.competitionId);
  declaration.competitionClass = Cp1252ToWide(h.competitionClass);
  const CPelorinTask& task = link.Task();
  declaration.declarationTime = task.declared;
  declaration.flightDate = task.date;
  for (const CPelorinTaskPoint& p : task.points)
    declaration.points.push_back({Cp1252ToWide(p.name), p.latitude, p.longitude});
  // One point is both the take-off and the landing.
  if (declaration.points.size() == 1) declaration.points.push_back(declaration.points.front());
  DrvLog("DECL copy done, returning...");
  return 0;
}

int CPelorinDevice::WriteDecl(const CDrvDeclaration& d) {
  DrvLog("Write decl");
  // The order is that of the header record: the class comes before the glider's and the
  // competition identifiers, as in DecodeHeader.
  CPelorinHeader header{WideToCp1252(d.pilot), WideToCp1252(d.gliderType), WideToCp1252(d.competitionClass),
                        WideToCp1252(d.gliderId), WideToCp1252(d.competitionId)};
  CPelorinTask task;
  task.declared = d.declarationTime;
  task.date = d.flightDate;
  const auto add = [&task](const CDrvTaskPoint& p) {
    task.points.push_back({WideToCp1252(p.name), p.latitude, p.longitude});
  };
  // Take-off and landing stand for themselves when named, else the task's
  // first and last points stand in.
  const auto& all = d.points;
  if (all.size() < 2) {
    for (const CDrvTaskPoint& p : all) add(p);
  } else {
    const bool inner = all.size() > 2;
    // An unnamed end takes its neighbour's place: unnamed, A, B, unnamed is sent as A, A, B, B.
    // With just two points there is no inner one to borrow, so they go out as they are.
    add(all.front().name.empty() && inner ? all[1] : all.front());
    for (size_t i = 1; i + 1 < all.size(); ++i) add(all[i]);
    add(all.back().name.empty() && inner ? all[all.size() - 2] : all.back());
  }
  // Stays the result when there are too many points, and nothing is sent then. Standing in for an
  // end does not change the number of points.
  int rc = kDrvTooMany;
  if (task.points.size() <= size_t(kMostTaskPoints)) rc = GetLink().WriteDeclaration(header, task);
  if (rc != 0) DrvLog("Error writing declaration to device: %d", rc);
  else DrvLog("DECL write done, returning...");
  return rc;
}
