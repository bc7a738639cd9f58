// A barograph's printed listing as it comes off the line: any bytes, split
// into lines, parsed and written as IGC.
#include <cstddef>
#include <cstdint>
#include <string>

#include "core/io/StrmHeap.h"
#include "core/text/DayNumber.h"
#include "drivers/brixa/listing/BrixaListing.h"
#include "drivers/ew/EwIgcWriter.h"
#include "drivers/framework/exports/Cp1252.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  CEwFlightRecord record;
  std::wstring serial;
  CBrixaListing listing(record, serial, MakeDate(2010, 10, 28), size ? data[0] % 8 : 4);
  const std::string text(reinterpret_cast<const char*>(data), size);
  for (size_t pos = 0; pos < text.size();) {
    const size_t end = std::min(text.find('\n', pos), text.size());
    if (listing.Handle(Cp1252ToWide(std::string_view(text).substr(pos, end - pos))) == CBrixaListing::kDone) break;
    pos = end + 1;
  }
  listing.Finish();
  CStrmHeap out;
  CEwIgcStyle style;
  style.newHeader = true;
  WriteEwIgc(record, serial, style, out);
  return 0;
}
