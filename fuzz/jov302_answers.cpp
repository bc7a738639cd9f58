// A 302 recorder's answers as they come off the line: any bytes as each
// answer the library decodes (long head, identity, flight directory and
// flight head, block payload, waypoint count and record, declared points,
// pilot and glider records). Everything decodes; nothing reads past what came.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "drivers/framework/data/DrvData.h"
#include "drivers/jov302/records/Jov302Answers.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace jov302;
  const std::vector<uint8_t> answer(data, data + size);
  LongHeadOk(data, uint32_t(size), size > 0 ? data[0] : 0);
  std::string serial, second;
  DecodeIdentity(answer, serial, second);
  int count = -1;
  std::vector<SJov302Flight> flights;
  for (int block = 0; block < 3; ++block) DecodeDirectoryBlock(answer, 64, count, flights);
  volatile double sink = 0;
  for (const SJov302Flight& f : flights) sink = sink + f.StartTime() + f.EndTime();
  FlightNames(flights, serial);
  const SJov302FlightHead head = DecodeFlightHead(answer);
  BlockPayload(answer, head.blockSize);
  size_t waypoints = 0;
  uint32_t record = 0;
  DecodeWaypointCount(answer, waypoints, record);
  WaypointCupLine(answer);
  CDrvDeclaration declaration;
  DecodeDeclaredPoints(answer, 14, declaration);
  const size_t half = size / 2;
  DecodePilotAndGlider(std::vector<uint8_t>(data, data + half), std::vector<uint8_t>(data + half, data + size),
                       declaration);
  return 0;
}
