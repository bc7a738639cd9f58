/*
 * Lets a test see which outlines some drawing code produced: polylines are appended to a public
 * list in call order, while the other calls do nothing or return fixed values.
 */
#pragma once
// A painter that draws nothing and keeps the polylines it was given.
#include <string>
#include <vector>

#include "core/geo/PointArray.h"
#include "waypoints/zone/OzPainter.h"

namespace wptest {

class CRecordingPainter : public IOzPainter {
 public:
  // Every position lands on the origin, so points projected here tell their number but not their
  // shape.
  plat::POINT Project(double, double) const override { return {0, 0}; }
  void Select(const CPenBrush&) override {}
  uint32_t GetPenColor() const override { return 0; }
  void Polyline(const plat::POINT* points, int count, bool, bool) override {
    // Copies the points, so the caller may reuse its buffer.
    lines.emplace_back(points, points + count);
  }
  void FillPolygonTransparent(const plat::POINT*, int, plat::COLORREF, int) override {}
  int OffsetPolygon(CPointArray&, int, int) override { return 0; }
  void Line(plat::POINT, plat::POINT) override {}
  void FillRect(int, int, int, int, plat::COLORREF) override {}
  plat::SIZE TextExtent(const std::wstring&) override { return {0, 0}; }
  void Text(int, int, const std::wstring&) override {}
  bool PlaceLabel(int, int, int, int, bool, const std::wstring&) override { return true; }

  std::vector<std::vector<plat::POINT>> lines;
};

}  // namespace wptest
