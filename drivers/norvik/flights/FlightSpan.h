#pragma once
// Where a flight lies in the recorder's memory ring, as its directory record
// and the memory configuration tell it. Both come off the line: a ring whose
// last page lies before its first is refused, and no flight is longer than
// the ring (the host never reserves or asks for more than the ring holds).
#include <cstdint>

// Bytes of the ring the configuration describes (first page at byte 2, last
// page at byte 5); 0 when the last page lies before the first.
uint32_t NvkRingSize(const uint8_t config[6]);
// The flight's length from start to end (an end before the start wrapped
// round the ring), at most the ring's size. False for a refused ring or an
// end that lies before the start even after one turn.
bool NvkFlightLength(const uint8_t config[6], uint32_t start, uint32_t end, uint32_t& length);
