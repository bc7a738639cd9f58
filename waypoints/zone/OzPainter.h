#pragma once
// What drawing a zone needs of the map: the projection, the canvas and the
// label grid of the map rendering, which implements this over its own
// canvas. Points are screen pixels, colours as the canvas takes them.
#include <cstdint>
#include <string>
#include <vector>

#include "core/geo/PointArray.h"
#include "core/style/PenBrush.h"
#include "platform/os/types.h"

class IOzPainter {
 public:
  virtual ~IOzPainter() = default;

  virtual plat::POINT Project(double lon, double lat) const = 0;
  virtual void Select(const CPenBrush& style) = 0;
  // The canvas's current pen colour (0xTTBBGGRR).
  virtual uint32_t GetPenColor() const = 0;
  virtual void Polyline(const plat::POINT* points, int count, bool closed, bool antialias) = 0;
  virtual void FillPolygonTransparent(const plat::POINT* points, int count, plat::COLORREF color,
                                      int transparency) = 0;
  // Appends the band between the first count points and their outline offset
  // by delta pixels; returns the new count (0 when nothing is left).
  virtual int OffsetPolygon(CPointArray& points, int count, int delta) = 0;
  virtual void Line(plat::POINT from, plat::POINT to) = 0;
  virtual void FillRect(int x, int y, int width, int height, plat::COLORREF color) = 0;
  virtual plat::SIZE TextExtent(const std::wstring& text) = 0;
  virtual void Text(int x, int y, const std::wstring& text) = 0;
  // Records the label's rectangle; false when it overlaps one and force is
  // off, or when the same text already shows there.
  virtual bool PlaceLabel(int x, int y, int width, int height, bool force, const std::wstring& text) = 0;
};

// The task drawing's zone styles and the map screen's sizes.
struct OzDrawStyles {
  CPenBrush normal;
  CPenBrush alternate;     // of the current point, unless the normal style fills nearly opaquely
  plat::COLORREF currentFill = 0;  // band colour of the current point
  int32_t screenScale = 1;  // 1 at the base resolution
  int32_t markerSize = 6;
  int32_t labelOffset = 8;
};
