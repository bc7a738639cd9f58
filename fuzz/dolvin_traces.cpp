// D recorder trace memory as it comes off the line by XMODEM: any bytes,
// decoded and written as IGC.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/io/StrmHeap.h"
#include "drivers/dolvin/trace/DolvinTrace.h"
#include "drivers/ew/EwIgcWriter.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  CEwFlightRecord record;
  DecodeDolvinTrace(CDolvinBytes(std::vector<uint8_t>(data, data + size)), record, nullptr);
  record.FinishUtcOffset();
  CStrmHeap out;
  CEwIgcStyle style;
  style.dRecorder = true;
  WriteEwIgc(record, L"EWR-D 20513D0417", style, out);
  return 0;
}
