// A recorder's memory configuration and a directory record's two addresses,
// as they come off the line: a flight the host accepts is never longer than
// the ring the configuration names.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "drivers/norvik/flights/FlightSpan.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 14) return 0;
  uint32_t start, end;
  std::memcpy(&start, data + 6, 4);
  std::memcpy(&end, data + 10, 4);
  uint32_t length = 0;
  if (NvkFlightLength(data, start, end, length) && (NvkRingSize(data) == 0 || length > NvkRingSize(data)))
    __builtin_trap();
  return 0;
}
