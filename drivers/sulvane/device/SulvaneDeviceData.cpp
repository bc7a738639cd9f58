// Waypoints and the route between the host's set and the instrument's records.
#include <cmath>

#include "core/geo/Geodesy.h"
#include "drivers/framework/data/DrvData.h"
#include "drivers/framework/exports/Cp1252.h"
#include "drivers/framework/log/DrvLog.h"
#include "drivers/framework/text/TextFields.h"
#include "drivers/sulvane/device/SulvaneDevice.h"
#include "drivers/sulvane/link/SulvaneLink.h"

using namespace sulvane;

namespace {

// Two waypoints of one name farther apart than this count as different, so a route point keeps its
// own position.
constexpr double kNearMetres = 100;
// Records count whole thousandths of a minute: 180 / pi turns radians into degrees, and a degree
// has 60 x 1000 of them. 0.5 degree is 0.0087266 rad and becomes 30000.
constexpr double kThousandthsPerRadian = 180.0 / geo::kPi * 60000.0;

CDrvWaypoint FromRecord(const CSulvaneWaypointRec& r) {
  CDrvWaypoint w;
  w.name = Cp1252ToWide(r.name);
  w.country = Cp1252ToWide(r.country);
  w.latitude = r.latitude / kThousandthsPerRadian;
  w.longitude = r.longitude / kThousandthsPerRadian;
  w.elevation = r.altitude;
  return w;
}

std::unique_ptr<CSulvaneWaypointRec> ToRecord(const CDrvWaypoint& w) {
  auto r = std::make_unique<CSulvaneWaypointRec>();
  r->name = WideToCp1252(w.name);
  r->country = WideToCp1252(w.country);
  // lround goes to the nearest unit, where a bare cast would cut toward zero. A unit of latitude
  // is about 1.85 m, so rounding shifts it by less than a metre.
  r->latitude = static_cast<int32_t>(std::lround(w.latitude * kThousandthsPerRadian));
  r->longitude = static_cast<int32_t>(std::lround(w.longitude * kThousandthsPerRadian));
  r->altitude = static_cast<int>(std::lround(w.elevation));
  return r;
}

// The set's waypoint of that name within 100 m, else the point added.
int FindOrAdd(CDrvWaypointSet& set, const CDrvWaypoint& point) {
  // The first match in set order wins. FlatDistance gives an angle here, which the earth radius
  // turns into metres.
  for (size_t i = 0; i < set.waypoints.size(); ++i) {
    const CDrvWaypoint& w = set.waypoints[i];
    if (w.name == point.name &&
        FlatDistance(w.longitude, w.latitude, point.longitude, point.latitude, true, 0) * geo::kEarthRadius <=
            kNearMetres)
      return static_cast<int>(i);
  }
  set.waypoints.push_back(point);
  return static_cast<int>(set.waypoints.size() - 1);
}

}  // namespace

// Appends to what the set already holds, without the search for a known waypoint that ReadRoutes
// makes.
int CSulvaneDevice::ReadWaypoints(CDrvWaypointSet& set) {
  CSulvaneLink& link = GetLink();
  if (const int rc = link.ReadWaypoints(); rc != 0) {
    DrvLog("Error reading waypoints from device: %d", rc);
    return rc;
  }
  DrvLog("Received waypoints: %d", static_cast<int>(link.m_waypoints.size()));
  for (const auto& r : link.m_waypoints) set.waypoints.push_back(FromRecord(*r));
  DrvLog("WP copy done, returning...");
  return 0;
}

int CSulvaneDevice::WriteWaypoints(const CDrvWaypointSet& set) {
  CSulvaneLink& link = GetLink();
  DrvLog("Sending waypoints: %d", static_cast<int>(set.waypoints.size()));
  // What the instrument cannot keep is refused whole rather than cut.
  if (set.waypoints.size() > size_t(GetCaps(kCapMaxWaypoints))) return kDrvTooMany;
  // Comes after the size check, so a refused set leaves the link's records as they were.
  DeleteAllRecords(link.m_waypoints);
  for (const CDrvWaypoint& w : set.waypoints) link.m_waypoints.push_back(ToRecord(w));
  DrvLog("WP copy done, sending to device...");
  return link.WriteWaypoints();
}

int CSulvaneDevice::ReadRoutes(CDrvWaypointSet& set) {
  CSulvaneLink& link = GetLink();
  if (const int rc = link.ReadRoute(); rc != 0) {
    DrvLog("Error reading routes from device: %d", rc);
    return rc;
  }
  DrvLog("Received routes: 1");
  CDrvRoute route;
  route.name = L"Route";
  // -1 is an index to no waypoint: it fills the take-off and landing places, which the instrument
  // does not send and WriteRoutes leaves out.
  route.points.push_back(-1);
  // After ReadRoute the link's m_waypoints holds the route's points in flying order, not the
  // waypoint list; both transfers share that vector.
  for (const auto& r : link.m_waypoints) route.points.push_back(FindOrAdd(set, FromRecord(*r)));
  route.points.push_back(-1);
  set.routes.push_back(route);
  DrvLog("RT copy done, returning...");
  return 0;
}

int CSulvaneDevice::WriteRoutes(const CDrvWaypointSet& set) {
  if (set.routes.empty()) return kErrShortFrame;
  CSulvaneLink& link = GetLink();
  const std::vector<int>& points = set.routes.front().points;
  // The first and last points (take-off and landing) stay here.
  const size_t inner = points.size() > 2 ? points.size() - 2 : 0;
  if (inner > size_t(kMostRoutePoints)) {
    DrvLog("Route of %d points refused", static_cast<int>(inner));
    return kDrvTooMany;
  }
  DeleteAllRecords(link.m_waypoints);
  // i + 1 < size() also holds up for an empty list, where size() - 1 would wrap round. Of 5
  // entries, 1 to 3 are sent. Indexes outside the set, -1 among them, are skipped, and WriteRoute
  // announces the number of records actually built here.
  for (size_t i = 1; i + 1 < points.size(); ++i)
    if (points[i] >= 0 && size_t(points[i]) < set.waypoints.size())
      link.m_waypoints.push_back(ToRecord(set.waypoints[size_t(points[i])]));
  return link.WriteRoute();
}
