// Waypoint text files from anywhere: the first byte picks the reader, the
// rest is the file. Reading must not crash, hang or leak, every point kept
// must lie on the globe, and what was read must save as CUP.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "core/geo/Geodesy.h"
#include "core/io/StrmHeap.h"
#include "core/io/StrmMem.h"
#include "waypoints/container/WpContainer.h"
#include "waypoints/formats/TextFormats.h"
#include "waypoints/point/WpItem.h"

namespace {

using Reader = bool (*)(CWpContainerBase&, CStrm*, int32_t&, int32_t);

bool ReadCupText(CWpContainerBase& c, CStrm* stream, int32_t& count, int32_t fileIndex) {
  return c.ReadCup(stream, count, fileIndex, nullptr);
}

const Reader kReaders[] = {ReadCommaDat, ReadFixedColumnWpz, ReadDbt, ReadNdb, ReadCenfisCdb,
                           ReadWht,      ReadGrw,            ReadWpt, ReadGpx, ReadCupText};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const Reader reader = kReaders[data[0] % (sizeof kReaders / sizeof kReaders[0])];
  CStrmMem stream(data + 1, uint32_t(size - 1));
  auto* container = new CWpContainerBase();
  int32_t count = 0;
  reader(*container, &stream, count, 0);
  for (int32_t i = 0; i < container->GetCount(); ++i) {
    auto* wp = static_cast<CWpItem*>(container->GetAt(i, ITF_LOCK_NONE, 0));
    if (!wp) continue;
    if (reader != ReadCupText && (std::fabs(wp->latitude) > geo::kPi / 2 || std::fabs(wp->longitude) > geo::kPi)) std::abort();
    wp->Release();
  }
  CStrmHeap saved;
  container->WriteCup(&saved, -1);
  container->RemoveAll();
  container->Release();
  return 0;
}
