// Flight memory images as they come off a recorder's line: any bytes.
#include <cstddef>
#include <cstdint>

#include "core/io/StrmHeap.h"
#include "drivers/norvik/convert/NvkConverter.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  CStrmHeap out;
  CNvkConverter converter;
  converter.Convert(data, size, out);
  return 0;
}
