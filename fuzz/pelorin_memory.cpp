// GP940/941 memory as it comes off the line: any bytes read as the flight
// directory (with its overwritten flights and lengths), the waypoint area,
// the route table, the declaration header and task.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "drivers/pelorin/memory/PelorinMemory.h"

using namespace pelorin;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const int pages = size > 0 && data[0] % 2 ? 8 : 16;
  std::vector<CPelorinFlight> flights = DecodeDirectory(data, size);
  DropOverwrittenFlights(flights, pages);
  for (const CPelorinFlight& f : flights)
    if (FlightLength(f, pages) > int64_t(pages - kFirstFlightPage) * kPageSize) __builtin_trap();
  for (size_t at = 0; at + kWaypointRecordSize <= size; at += kWaypointRecordSize) {
    CPelorinWaypoint w;
    if (DecodeWaypoint(data + at, w)) {
      uint8_t record[kWaypointRecordSize];
      EncodeWaypoint(w, record);
    }
  }
  DecodeRouteTable(data, size);
  std::vector<uint8_t> block(data, data + size);
  block.resize(kTaskAnswerSize, 0);
  const CPelorinHeader header = DecodeHeader(block.data());
  if (EncodeHeader(header).size() != size_t(kHeaderSize)) __builtin_trap();
  const CPelorinTask task = DecodeTask(block.data());
  if (task.points.size() > size_t(kMostTaskPoints)) __builtin_trap();
  EncodeTaskCommand(task);
  return 0;
}
