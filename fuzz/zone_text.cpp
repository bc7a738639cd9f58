// Zone texts as task files and declarations carry them: any bytes.
#include <cstddef>
#include <cstdint>

#include "fuzz/zone_text_input.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  mvfuzz::ZoneText(data, size);
  return 0;
}
