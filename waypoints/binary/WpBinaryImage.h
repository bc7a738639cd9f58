#pragma once
// The fixed-record memory images of two kinds of flight computers (".da4": a
// 600-point waypoint memory with 100 routes; ".att": 100 turnpoints, 100
// airfields and 100 routes, in three record sizes). Images are decoded whole
// from memory into points and routes; nothing reaches a container until the
// whole image has been read.
#include <cstddef>
#include <cstdint>
#include <vector>

class CWpItem;

inline constexpr size_t kDa4ImageSize = 25500;
inline constexpr size_t kAtt12000Size = 12000;
inline constexpr size_t kAtt12300Size = 12300;
inline constexpr size_t kAtt12400Size = 12400;

// The decoded image: its used point records in file order (each referenced
// once by the image, unlocked) and its routes, each a list of indices into
// points, -1 standing for a point without waypoint.
struct CWpBinaryImage {
  CWpBinaryImage() = default;
  ~CWpBinaryImage();
  CWpBinaryImage(const CWpBinaryImage&) = delete;
  CWpBinaryImage& operator=(const CWpBinaryImage&) = delete;

  std::vector<CWpItem*> points;
  std::vector<std::vector<int32_t>> routes;
};

// Both false when the size is not the image's. withRoutes false leaves the
// route records unread. fileIndex is stored in every point.
bool DecodeDa4Image(const uint8_t* data, size_t size, int32_t fileIndex, bool withRoutes, CWpBinaryImage& out);
// size picks the layout: 12000, 12300 or 12400 bytes.
bool DecodeAttImage(const uint8_t* data, size_t size, int32_t fileIndex, bool withRoutes, CWpBinaryImage& out);
