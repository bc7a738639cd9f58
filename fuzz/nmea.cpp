// Received NMEA bytes: no input may crash the parser or the fix assembly.
#include "fuzz/nmea_input.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  mvfuzz::FuzzNmeaInput(data, size);
  return 0;
}
