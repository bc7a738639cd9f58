// Any bytes as the related-tasks section of a CUP file: read into routes,
// written back and read again.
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
  CWpContainerBase again;
  CRteContainerBase againRoutes(&again);
  CStrmMem back(bytes, length);
  again.ReadCup(&back, count, 0, nullptr);
  return 0;
}
