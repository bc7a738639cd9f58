/*
 * Passes each drawing call of the zone painter interface on to the canvas, turns map positions
 * into screen points through the projection, and asks the label grid for room. Nothing is kept
 * between calls here; the selected pen and brush live in the canvas, so Select has to come before
 * the drawing that relies on them.
 */
#include "render/zones/OzCanvasPainter.h"

#include "render/canvas/Canvas.h"
#include "render/canvas/OffsetPolygon.h"
#include "render/labels/LabelGrid.h"
#include "render/projection/Projection.h"

COzCanvasPainter::COzCanvasPainter(CCanvas& canvas, const CProjection& projection, CLabelGrid* labels)
    : m_canvas(canvas), m_projection(projection), m_labels(labels) {}

plat::POINT COzCanvasPainter::Project(double lon, double lat) const {
  int32_t x = 0;
  int32_t y = 0;
  m_projection.WorldToScreen(lon, lat, &x, &y);
  return plat::POINT{x, y};
}

void COzCanvasPainter::Select(const CPenBrush& style) { style.SelectInto(&m_canvas); }
uint32_t COzCanvasPainter::GetPenColor() const { return m_canvas.GetPenColor(); }

void COzCanvasPainter::Polyline(const plat::POINT* points, int count, bool closed, bool antialias) {
  m_canvas.Polyline(points, count, closed, antialias, false);
}

void COzCanvasPainter::FillPolygonTransparent(const plat::POINT* points, int count, plat::COLORREF color,
                                              int transparency) {
  m_canvas.FillPolygonTransparent(points, count, color, transparency);
}

int COzCanvasPainter::OffsetPolygon(CPointArray& points, int count, int delta) {
  // The leading :: picks the global function. Without it the name would find this member, which
  // takes the same arguments, and the call would recurse without end.
  return ::OffsetPolygon(points, count, delta);
}

void COzCanvasPainter::Line(plat::POINT from, plat::POINT to) {
  m_canvas.MoveTo(from.x, from.y);
  m_canvas.LineTo(to.x, to.y, true, false);
}

void COzCanvasPainter::FillRect(int x, int y, int width, int height, plat::COLORREF color) {
  m_canvas.FillRectXY(x, y, width, height, color);
}

plat::SIZE COzCanvasPainter::TextExtent(const std::wstring& text) {
  plat::SIZE size{};
  m_canvas.GetTextExtent(&size, text.c_str());
  return size;
}

void COzCanvasPainter::Text(int x, int y, const std::wstring& text) {
  m_canvas.TextOut(x, y, 0, nullptr, text.c_str(), m_canvas.GetTextStyle());
}

bool COzCanvasPainter::PlaceLabel(int x, int y, int width, int height, bool force, const std::wstring& text) {
  // Without a grid there is nothing to collide with, so the label counts as placed.
  return !m_labels || m_labels->TryPlaceText(x, y, width, height, force, text) != 0;
}
