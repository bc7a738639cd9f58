// A Braeuniger or Flytec instrument's answer lines as they come off the
// line: any bytes, cut into lines, read as flight, waypoint, route and
// route-point lines and written back.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "drivers/halvex/records/HalvexRecords.h"

using namespace halvex;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  for (size_t at = 0; at < text.size();) {
    const size_t end = std::min(text.find('\n', at), text.size());
    const std::string_view line = text.substr(at, end - at);
    CHalvexFlightRec f;
    if (ParseFlightLine(line, f) == 0) f.Landing();
    CHalvexWaypointRec w;
    if (ParseWaypointLine(line, w) == 0) FormatWaypointLine(w);
    CHalvexRouteRec r;
    if (ParseRouteLine(line, r) == 0) FormatRouteLine(r);
    CHalvexRoutePointRec p;
    if (ParseRoutePointLine(line, p) == 0) FormatRoutePointLine(p);
    at = end + 1;
  }
  return 0;
}
