// The link's waypoint and route exchanges: "$PBRWPS" and "$PBRRTS" read the
// instrument's lists, the delete passes clear it, "$PBRWPR" and "$PBRRTR"
// lines fill it.
#include <cstdlib>

#include "drivers/framework/log/DrvLog.h"
#include "drivers/framework/text/TextFields.h"
#include "drivers/halvex/link/HalvexLink.h"
#include "platform/os/thread/sync.h"

namespace halvex {

namespace {

// More than the instrument keeps (200 waypoints, 20 routes of 30 points):
// a device that lists on and on is refused.
constexpr size_t kMostRecords = 1000;

}  // namespace

// Empties the list, sends the request and takes lines until ReadLine delivers an empty one, which
// marks the end. It then goes on to ReadRoutes, so a result of 0 covers both exchanges. An error
// or a cancel before that point keeps the waypoints parsed so far and leaves the old routes as
// they were.
int CHalvexLink::ReadWaypoints() {
  if (!IsConnected()) return kErrNotConnected;
  ClearCancel();
  DeleteAllRecords(m_waypoints);
  SendCommand("$PBRWPS,*");
  DrvLog("Sent request for waypoints");
  std::string line;
  for (int k = 0;; ++k) {
    if (const int rc = ReadLine(line, kWaypointLine, 1000); rc < 0) {
      DrvLog("  RW: error receiving answer from COM device");
      return rc;
    }
    if (line.empty()) break;
    auto rec = std::make_unique<CHalvexWaypointRec>();
    // The size is tested before the record is added, so the 1000th line still passes and the
    // 1001st counts as a parse error.
    const int parsed = m_waypoints.size() < kMostRecords ? ParseWaypointLine(line, *rec) : kErrParse;
    // The total is not known while lines arrive, so the progress runs in cycles: k = 9 reports 9
    // of 10, k = 10 starts again at 0.
    ProgressPercent(k % 10, 10);
    if (parsed != 0) {
      DrvLog("Error parsing waypoint");
      return kErrParse;
    }
    m_waypoints.push_back(std::move(rec));
    if (Cancelled()) return kErrCancelled;
  }
  return ReadRoutes();
}

// Each route is a header line followed by its point lines. A route joins m_routes only after its
// points were read, so an error in the middle of one drops that route and keeps the earlier ones.
int CHalvexLink::ReadRoutes() {
  DeleteAllRecords(m_routes);
  SendCommand("$PBRRTS,*");
  DrvLog("Sent request for routes");
  std::string line;
  size_t records = 0;
  for (;;) {
    if (const int rc = ReadLine(line, kRouteLine, 1000); rc < 0) {
      DrvLog("  RR: error receiving answer from COM device");
      return rc;
    }
    if (line.empty()) break;
    auto route = std::make_unique<CHalvexRouteRec>();
    // Headers and points share this one counter, so the limit holds for the listing as a whole and
    // not for each route.
    if (++records > kMostRecords || ParseRouteLine(line, *route) != 0) {
      DrvLog("Error parsing route");
      return kErrParse;
    }
    const long count = std::atol(route->count.c_str());
    // One point line fewer than the header's count is read: a count of 4 runs at sizes 0, 1 and 2
    // and stops at 3. A count of 1 or less, or a text that atol turns into 0, reads none.
    while (count - static_cast<long>(route->points.size()) > 1) {
      if (const int rc = ReadLine(line, kRoutePointLine, 1000); rc < 0) {
        DrvLog("  RR: error receiving answer from COM device");
        return rc;
      }
      // An empty line ends the points early; the route is still kept with the ones it has.
      if (line.empty()) break;
      auto point = std::make_unique<CHalvexRoutePointRec>();
      if (++records > kMostRecords || ParseRoutePointLine(line, *point) != 0) {
        DrvLog("Error parsing route waypoint");
        return kErrParse;
      }
      route->points.push_back(std::move(point));
    }
    m_routes.push_back(std::move(route));
    if (Cancelled()) return kErrCancelled;
  }
  ClearCancel();
  return 0;
}

// Repeats the three delete commands up to ten times and judges by the time a pass takes when to
// stop early. The first pass sets the reference time. Later passes of a second or less neither
// stop the loop nor change the reference.
int CHalvexLink::DeletePasses() {
  uint32_t trap = 0;
  for (int pass = 1; pass <= 10; ++pass) {
    if (Cancelled()) return kErrCancelled;
    const uint32_t start = plat::GetTickCount();
    SendCommand("$PBRRTX,,*");
    SendCommand("$PBRWPX,,*");
    SendCommand("$PBRSNP,*");
    // Unsigned subtraction keeps the difference right when the tick counter wraps to zero between
    // the two readings.
    const uint32_t elapsed = plat::GetTickCount() - start;
    DrvLog("  Delete wp&rt, loop=%d, elapsed=%d", pass, static_cast<int>(elapsed));
    if (pass == 1) {
      DrvLog("    setting clock trap to %d ms", static_cast<int>(elapsed));
      trap = elapsed;
    } else if (elapsed > 1000) {
      // With a trap of 2000 ms the band runs from above 1400 to 2200 ms: a pass of 1800 ms ends
      // the loop, one of 2500 ms becomes the new trap, and one of 1200 ms just lets the loop go
      // on.
      if (elapsed > trap * 7 / 10 && elapsed <= trap * 11 / 10) {
        DrvLog("  Aborting delete loop!");
        break;
      }
      if (elapsed > trap * 11 / 10) {
        DrvLog("    resetting clock trap to %d ms", static_cast<int>(elapsed));
        trap = elapsed;
      }
    }
  }
  return 0;
}

// Clears the instrument, then sends waypoints before routes, whose point lines carry a name but no
// coordinates. The first failed send or a cancel ends the transfer, and what was sent until then
// stays on the instrument.
int CHalvexLink::WriteAll() {
  if (!IsConnected()) return kErrNotConnected;
  ClearCancel();
  if (const int rc = DeletePasses(); rc != 0) return rc;
  const size_t total = m_waypoints.size();
  for (size_t i = 0; i < total; ++i) {
    const std::string command = FormatWaypointLine(*m_waypoints[i]);
    if (const int rc = SendCommand(command); rc != 0) {
      DrvLog("Error sending waypoint to device. Command = %s", command.c_str());
      return rc;
    }
    ProgressPercent(static_cast<int64_t>(i), static_cast<int64_t>(total));
    if (Cancelled()) return kErrCancelled;
  }
  for (size_t r = 0; r < m_routes.size(); ++r) {
    const CHalvexRouteRec& route = *m_routes[r];
    std::string command = FormatRouteLine(route);
    if (const int rc = SendCommand(command); rc != 0) {
      DrvLog("Error sending route to device. Command = %s", command.c_str());
      DrvLog("Error sending route %s to device", route.name.c_str());
      return rc;
    }
    // The points must follow their route's line directly. Cancel is looked at only behind the last
    // point, so it does not cut a route in two.
    for (const auto& point : route.points) {
      command = FormatRoutePointLine(*point);
      if (const int rc = SendCommand(command); rc != 0) {
        DrvLog("Error sending route waypoint to device. Command = %s", command.c_str());
        DrvLog("Error sending route waypoint %s to device", point->name.c_str());
        return rc;
      }
    }
    ProgressPercent(static_cast<int64_t>(r), static_cast<int64_t>(m_routes.size()));
    if (Cancelled()) return kErrCancelled;
  }
  ClearCancel();
  return 0;
}

}  // namespace halvex
