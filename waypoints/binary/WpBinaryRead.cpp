/*
 * Loads an image into memory, decodes it into a temporary CWpBinaryImage and passes the result on
 * to the containers. The four readers share ReadImage and differ in the expected size and the
 * decoder. Waypoints are added first, then the routes that refer to them, if there is a route
 * container. The temporary image drops its own references at the end.
 */
#include "waypoints/binary/WpBinaryRead.h"

#include <vector>

#include "core/io/Strm.h"
#include "waypoints/binary/WpBinaryImage.h"
#include "waypoints/container/WpContainer.h"
#include "waypoints/point/WpItem.h"
#include "waypoints/route/RteBase.h"

namespace {

using DecodeImage = bool (*)(const uint8_t*, size_t, int32_t, bool, CWpBinaryImage&);

// The image must be the whole stream: a file that grew or shrank since its
// size was looked at is refused.
bool ReadExactly(CStrm* stream, size_t size, std::vector<uint8_t>& bytes) {
  uint32_t end = 0;
  if (!stream || stream->Seek(0, STRM_END_POS, &end) != STRM_OK || end != size) return false;
  // Finding the size left the stream at its end, so it must go back before reading.
  if (stream->Seek(0, STRM_BEGIN, nullptr) != STRM_OK) return false;
  bytes.resize(size);
  uint32_t got = 0;
  return stream->Read(bytes.data(), uint32_t(size), &got) == STRM_OK && got == size;
}

// Route points hold their own references to the image's waypoints.
void AddRoutes(CRteContainerBase& routes, const CWpBinaryImage& image, int32_t fileIndex) {
  routes.LockArray();
  for (const std::vector<int32_t>& points : image.routes) {
    CRteBase* route = CRteBase::Alloc();
    route->index = fileIndex;
    for (int32_t i : points) {
      CWpOzBase* point = CWpOzBase::Alloc();
      // An index of -1 still makes a route point, just without a waypoint, so take-off, landing
      // and gaps keep their places.
      if (i >= 0) point->SetWaypoint(image.points[size_t(i)]);
      route->points.Add(point);
      // Gives up the reference from Alloc once the list has the point; the route below is treated
      // alike.
      point->Release();
    }
    routes.Add(route);
    route->Release();
  }
  routes.UnlockArray();
}

bool ReadImage(CWpContainerBase& container, CStrm* stream, size_t size, DecodeImage decode, int32_t fileIndex) {
  std::vector<uint8_t> bytes;
  if (!ReadExactly(stream, size, bytes)) return false;
  CWpBinaryImage image;
  const bool withRoutes = container.GetRteContainer() != nullptr;
  if (!decode(bytes.data(), bytes.size(), fileIndex, withRoutes, image)) return false;
  std::vector<CItfBase*> points(image.points.begin(), image.points.end());
  // AppendReferenced releases one reference per point and the image's destructor another, so a
  // second one is needed. The pointers are copied because AppendReferenced empties its vector,
  // while AddRoutes still looks up image.points.
  for (CItfBase* wp : points) wp->AddRef();
  container.AppendReferenced(points);
  if (CRteContainerBase* routes = container.GetRteContainer()) AddRoutes(*routes, image, fileIndex);
  return true;
}

}  // namespace

bool ReadDa4(CWpContainerBase& container, CStrm* stream, int32_t&, int32_t fileIndex) {
  return ReadImage(container, stream, kDa4ImageSize, DecodeDa4Image, fileIndex);
}

// The decoder knows three layouts by size, but each reader accepts just its own: 12300 bytes are
// refused here.
bool ReadAtt12000(CWpContainerBase& container, CStrm* stream, int32_t&, int32_t fileIndex) {
  return ReadImage(container, stream, kAtt12000Size, DecodeAttImage, fileIndex);
}

bool ReadAtt12300(CWpContainerBase& container, CStrm* stream, int32_t&, int32_t fileIndex) {
  return ReadImage(container, stream, kAtt12300Size, DecodeAttImage, fileIndex);
}

bool ReadAtt12400(CWpContainerBase& container, CStrm* stream, int32_t&, int32_t fileIndex) {
  return ReadImage(container, stream, kAtt12400Size, DecodeAttImage, fileIndex);
}
