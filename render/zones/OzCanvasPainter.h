/*
 * Implements the IOzPainter interface on top of a canvas, a projection and an optional label grid,
 * so that code drawing through the interface needs to know none of the three.
 */
#pragma once
// Draws observation zones on the map canvas through the map's projection,
// recording labels in its label grid.
#include "core/geo/PointArray.h"
#include "waypoints/zone/OzPainter.h"

class CCanvas;
class CLabelGrid;
class CProjection;

class COzCanvasPainter : public IOzPainter {
 public:
  // labels may be none.
  COzCanvasPainter(CCanvas& canvas, const CProjection& projection, CLabelGrid* labels);

  plat::POINT Project(double lon, double lat) const override;
  void Select(const CPenBrush& style) override;
  uint32_t GetPenColor() const override;
  void Polyline(const plat::POINT* points, int count, bool closed, bool antialias) override;
  void FillPolygonTransparent(const plat::POINT* points, int count, plat::COLORREF color, int transparency) override;
  int OffsetPolygon(CPointArray& points, int count, int delta) override;
  void Line(plat::POINT from, plat::POINT to) override;
  void FillRect(int x, int y, int width, int height, plat::COLORREF color) override;
  plat::SIZE TextExtent(const std::wstring& text) override;
  void Text(int x, int y, const std::wstring& text) override;
  bool PlaceLabel(int x, int y, int width, int height, bool force, const std::wstring& text) override;

 private:
  // The painter owns none of these three: it holds two references and a plain pointer, so the
  // canvas, the projection and any label grid must outlive it.
  CCanvas& m_canvas;
  const CProjection& m_projection;
  CLabelGrid* m_labels;
};
