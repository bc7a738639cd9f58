// An XC Trainer's transfers as they come off the line: any bytes read as
// header and fix records (and their IGC lines), and as waypoint, route and
// acknowledgement frames; a waypoint read is written back and read again.
#include <cstddef>
#include <cstdint>
#include <string>

#include "drivers/sulvane/records/SulvaneRecords.h"

using namespace sulvane;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  CSulvaneHeader header;
  const bool haveHeader = size >= kHeaderSize && ParseHeader(data, header);
  if (haveHeader) IgcHeaderLines(header);
  for (size_t at = haveHeader ? kHeaderSize : 0; at + kFixSize <= size; at += kFixSize) {
    CSulvaneFix fix;
    if (ParseFix(data + at, fix) && haveHeader) IgcFixLines(header, fix);
  }
  for (size_t at = 0; at + kWaypointFrame <= size; at += kWaypointFrame) {
    CSulvaneWaypointRec w, again;
    int calculated = 0, received = 0;
    if (!ParseWaypointFrame(data + at, w, calculated, received)) continue;
    std::string frame = BuildWaypointFrame(w);
    if (frame.size() != kWaypointBody) __builtin_trap();
    frame += static_cast<char>(FrameXor(reinterpret_cast<const uint8_t*>(frame.data()), frame.size()));
    frame += "\r\n";
    if (!ParseWaypointFrame(reinterpret_cast<const uint8_t*>(frame.data()), again, calculated, received) ||
        again.altitude != w.altitude)
      __builtin_trap();
  }
  int points = 0;
  if (size >= kRouteFrame) ParseRouteFrame(data, points);
  if (size >= kAckFrame) AckGood(data);
  return 0;
}
