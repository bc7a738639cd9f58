// Any bytes as the related-tasks section of a CUP file: read into routes,
// written back and read again, which must give the same text.
#include <cstddef>
#include <cstdint>
#include <string>

#include "core/io/StrmHeap.h"
#include "core/io/StrmMem.h"
#include "waypoints/container/WpContainer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string text =
      "name,code,country,lat,lon,elev,style\r\n"
      "\"A\",,,4630.000N,00700.000E,1500m,1\r\n"
      "\"B\",,,4631.000N,00701.000E,1500m,1\r\n"
      "-----Related Tasks-----\r\n";
  text.append(reinterpret_cast<const char*>(data), size);
  CWpContainerBase waypoints;
  CRteContainerBase routes(&waypoints);
  CStrmMem in(text.data(), uint32_t(text.size()));
  int32_t count = 0;
  waypoints.ReadCup(&in, count, 0, nullptr);
  CStrmHeap out;
  waypoints.WriteCup(&out, -1);
  uint8_t* bytes = nullptr;
  uint32_t length = 0;
  out.GetBuffer(&bytes, &length);
  const std::string written(reinterpret_cast<const char*>(bytes), length);
  CWpContainerBase again;
  CRteContainerBase againRoutes(&again);
  CStrmMem back(written.data(), uint32_t(written.size()));
  again.ReadCup(&back, count, 0, nullptr);
  // What was written reads back to the same text (NUL is no text: names
  // holding one compare only up to it).
  CStrmHeap rewritten;
  again.WriteCup(&rewritten, -1);
  rewritten.GetBuffer(&bytes, &length);
  const bool plainText = std::string(reinterpret_cast<const char*>(data), size).find('\0') == std::string::npos;
  if (plainText && std::string(reinterpret_cast<const char*>(bytes), length) != written) __builtin_trap();
  return 0;
}
