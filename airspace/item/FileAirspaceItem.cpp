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
    CSubRecordWalk walk(stream->Data(), stream->Size(), static_cast<uint32_t>(geometryOffset), stream->ElementSize());
    const double scale = stream->CoordinateScale();
    double ox = fileWest, oy = fileSouth;
    CSubRecord e;
    while (static_cast<int>(outline.size()) < pointCount && walk.NextElement(e)) {
      if (e.tag == qvb::kTagMove) {
        ox += e.Dx() * scale;
        oy += e.Dy() * scale;
      } else if (e.tag == qvb::kTagPoint) {
        outline.push_back({ox + e.Dx() * scale, oy + e.Dy() * scale});
      } else {
        break;
      }
    }
    // A cut outline keeps what was read. Box and radius stay as the reader
    // set them: other threads read them without this lock. Without memory for
    // the points the item is not ready (the next call tries again).
    if (!outline.empty()) StoreOutline(outline, nullptr);
    if (points) geometryReady.store(1, std::memory_order_release);
  }
  shared->Unlock();
  return geometryReady.load(std::memory_order_acquire) != 0;
}
