/*
 * Turns page bounds and two addresses into a byte count; the ring size both corrects a wrap and
 * caps the result.
 */
#include "drivers/norvik/flights/FlightSpan.h"

#include <algorithm>

#include "drivers/norvik/link/NorvikProtocol.h"

uint32_t NvkRingSize(const uint8_t config[6]) {
  const uint32_t firstPage = config[2], lastPage = config[5];
  return lastPage < firstPage ? 0 : (lastPage - firstPage + 1) * nvk::kPageSize;
}

bool NvkFlightLength(const uint8_t config[6], uint32_t start, uint32_t end, uint32_t& length) {
  const uint32_t ring = NvkRingSize(config);
  if (ring == 0) return false;
  int64_t span = int64_t(end) - int64_t(start);
  // Pages 8 to 15 hold 262144 bytes: from 491520 to 262244 is -229276 + 262144 = 32868.
  if (span < 0) span += ring;  // wrapped around the ring
  if (span < 0) return false;
  length = static_cast<uint32_t>(std::min<int64_t>(span, ring));
  return true;
}
