#include "airspace/item/FileAirspaceItem.h"

#include <new>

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
    if (!points) points.reset(new (std::nothrow) CGeoPoint[static_cast<size_t>(pointCount)]());
    if (points) {
      CSubRecordWalk walk(stream->Data(), stream->Size(), static_cast<uint32_t>(geometryOffset), elementSize);
      double ox = box.west, oy = box.south;
      int stored = 0;
      CSubRecord e;
      while (walk.NextElement(e)) {
        if (e.tag & qvb::kTagNameBit) break;
        if (e.tag == qvb::kTagMove) {
          ox += e.Dx() * coordinateScale;
          oy += e.Dy() * coordinateScale;
        } else if (e.tag == qvb::kTagPoint && stored < pointCount) {
          points[stored++] = {ox + e.Dx() * coordinateScale, oy + e.Dy() * coordinateScale};
        } else {
          break;
        }
      }
      // A cut outline keeps the file's box; a whole one is measured again so an
      // outline across the date line or around a pole gets its own box.
      if (stored == pointCount) {
        const double fileRadius = equivalentRadius;
        PrepareOutline();
        MeasureOutline();
        equivalentRadius = fileRadius;
      }
      geometryReady.store(1, std::memory_order_release);
    }
  }
  shared->Unlock();
  return geometryReady.load(std::memory_order_acquire) != 0;
}
