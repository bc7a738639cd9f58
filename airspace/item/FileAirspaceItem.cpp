#include "airspace/item/FileAirspaceItem.h"

#include <new>
#include <vector>

#include "airspace/binary/AirspaceStream.h"
#include "airspace/binary/BinaryAirspaceFormat.h"
#include "airspace/binary/SubRecordWalk.h"

bool CFileAirspaceItem::EnsureGeometry() {
  if (geometryReady.load(std::memory_order_acquire)) return true;
  if (pointCount <= 0 || !stream) return false;
  // Threads that hold the item shared may ask at once: one loads, the others wait for it.
  CStrm* shared = stream->GetStream();
  shared->Lock();
  if (!geometryReady.load(std::memory_order_relaxed)) {
    // Decoded in a scratch outline of this thread, then stored like any outline.
    thread_local std::vector<CGeoPoint> outline;
    outline.clear();
    CSubRecordWalk walk(stream->Data(), stream->Size(), static_cast<uint32_t>(geometryOffset), elementSize);
    double ox = box.west, oy = box.south;
    CSubRecord e;
    while (static_cast<int>(outline.size()) < pointCount && walk.NextElement(e)) {
      if (e.tag == qvb::kTagMove) {
        ox += e.Dx() * coordinateScale;
        oy += e.Dy() * coordinateScale;
      } else if (e.tag == qvb::kTagPoint) {
        outline.push_back({ox + e.Dx() * coordinateScale, oy + e.Dy() * coordinateScale});
      } else {
        break;
      }
    }
    // A cut outline keeps what was read. The file's box and radius stand (other
    // threads read them without this lock), unless the outline crosses the date
    // line or goes round a pole, where the file cannot say it.
    if (!outline.empty()) {
      const COutlineSize size = StoreOutline(outline, nullptr);
      if (poleWrap || size.box.west < box.west - 1e-6 || size.box.east > box.east + 1e-6) box = size.box;
    }
    geometryReady.store(1, std::memory_order_release);
  }
  shared->Unlock();
  return geometryReady.load(std::memory_order_acquire) != 0;
}
