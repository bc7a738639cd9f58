// A GPS receiver's bytes as they come off the line: any bytes, cut into
// frames, each packet's data decoded as every record type the receivers
// send, and what decodes is encoded again.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "drivers/tessar/link/TessarFrame.h"
#include "drivers/tessar/records/TessarRecords.h"

using namespace tessar;

namespace {
const int kWaypointTypes[] = {100, 101, 102, 103, 104, 105, 106, 107, 108, 109, 110, 150, 151, 152, 154, 155};
const int kRouteTypes[] = {200, 201, 202};
const int kTrackTypes[] = {300, 301, 302, 303, 304, 310, 311, 312};

void DecodeAll(const std::vector<uint8_t>& d) {
  std::vector<uint8_t> out;
  for (int type : kWaypointTypes)
    if (auto wp = DecodeWaypointRecord(type, d.data(), d.size())) EncodeWaypointRecord(*wp, type, true, out);
  for (int type : kRouteTypes)
    if (auto route = DecodeRouteHeaderRecord(type, d.data(), d.size())) EncodeRouteHeaderRecord(*route, type, 1, out);
  if (auto link = DecodeRouteLinkRecord(210, d.data(), d.size())) EncodeRouteLinkRecord(link.get(), 210, 1, out);
  for (int type : kTrackTypes) {
    std::wstring name;
    DecodeTrackHeaderRecord(type, d.data(), d.size(), name);
    bool newTrack = false;
    DecodeTrackPointRecord(type, d.data(), d.size(), newTrack);
  }
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  for (size_t at = 0; at < size;) {
    const FrameSpan span = FindFrame(data + at, size - at);
    if (!span.complete) {
      if (span.drop == 0) break;
      at += span.drop;
      continue;
    }
    const Packet packet = ParseFrame(data + at + span.drop, span.end - span.drop + 1);
    DecodeAll(packet.data);
    at += span.end + 1;
  }
  // The data as one packet's, whatever framing it has.
  DecodeAll(std::vector<uint8_t>(data, data + size));
  return 0;
}
