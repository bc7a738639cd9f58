// One airspace on a canvas: its projected outline in the style of its
// display category (a band inside the border at large scales), or in the
// warning highlight, and its label.
#include <vector>

#include "airspace/draw/AirspaceStyles.h"
#include "airspace/item/AirspaceItem.h"
#include "config/mappage/MapPage.h"
#include "core/screen/ScreenMetrics.h"
#include "render/canvas/Canvas.h"
#include "render/canvas/OffsetPolygon.h"
#include "render/labels/MapLabel.h"
#include "render/projection/Projection.h"

using namespace airspace;

namespace {

constexpr int kNullBrush = 5;
constexpr int32_t kTranslucentFill = 3;

// Projects the outline, dropping a point equal to the one kept before it.
int ProjectOutline(const CAirspaceItem& item, const CProjection& projection, CPointArray& out) {
  // The buffer is reused from item to item and only grows, so its size says nothing about this
  // outline; callers must use the returned count.
  if (out.size() < static_cast<size_t>(item.pointCount)) out.resize(static_cast<size_t>(item.pointCount));
  int n = 0;
  for (int i = 0; i < item.pointCount; ++i) {
    const CGeoPoint p = item.Point(i);
    int32_t x = 0, y = 0;
    projection.WorldToScreen(p.x, p.y, &x, &y);
    // Compared in whole pixels with the last point kept: (10,5), (10,5), (11,5) leaves two points.
    // Equal points that are not neighbours both stay.
    if (n > 0 && out[static_cast<size_t>(n - 1)].x == x && out[static_cast<size_t>(n - 1)].y == y) continue;
    out[static_cast<size_t>(n++)] = plat::POINT{x, y};
  }
  return n;
}

// The band along the inside of the border; false when the offset left nothing.
bool DrawBand(CCanvas& canvas, const CPenBrush& style, CPointArray& points, int n) {
  // The offset works on a copy, because the untouched outline is still needed for the border line,
  // or for the caller's plain polygon when no band results.
  CPointArray band(points.data(), n);
  // Two pixels at screen scale 1, rounded to the nearest: scale 1.5 gives -(int)3.5, which is -3.
  // The minus sign turns the offset inwards.
  const int delta = -static_cast<int>(2 * GetScreenScaleX() + 0.5);
  const int count = OffsetPolygon(band, n, delta);
  // Leaves before the canvas style is changed or anything is drawn, so the caller can still draw
  // the airspace the plain way.
  if (count <= 0) return false;
  style.SelectInto(&canvas, &kTranslucentFill);
  canvas.SetPenWidth(0);
  // The band's own edge takes the fill colour, so that it does not show as a second border inside
  // the real one.
  canvas.SetPenColor(canvas.GetBrushColor());
  canvas.Polygon(band.data(), count, false, false);
  // Brings back the category's pen, whose width and colour were replaced for the band; the border
  // line needs it.
  style.SelectInto(&canvas);
  canvas.Polyline(points.data(), n, false, true, false);
  return true;
}

// Labels the middle of the bounding box, which for a bent outline can lie outside the airspace.
// With a label list the text is only collected, in world coordinates; without one it is drawn at
// once in the canvas's current font. An airspace without a name gets no label.
void DrawLabel(const CAirspaceItem& item, CCanvas& canvas, const CProjection& projection,
               std::vector<CMapLabel>* labels) {
  const std::wstring text = item.type == kTypeNotam ? L"NOTAM" : item.name.Get();
  if (text.empty()) return;
  const double lon = (item.box.west + item.box.east) / 2, lat = (item.box.north + item.box.south) / 2;
  if (labels) {
    labels->push_back({CMapLabel::kSourceAirspace, lat, lon, text});
    return;
  }
  int32_t x = 0, y = 0;
  projection.WorldToScreen(lon, lat, &x, &y);
  canvas.TextOut(x, y, 0, nullptr, text.c_str(), canvas.GetTextStyle());
}

}  // namespace

// Draws nothing without a page or geometry. The points are scratch space that each call
// overwrites. The highlight goes before the category style, and fillOverride has no effect on it.
void CAirspaceItem::Draw(CCanvas& canvas, const CProjection& projection, const CMapPage* page,
                         CPointArray& screenPoints, bool withLabel, std::vector<CMapLabel>* labels,
                         bool highlight, const int32_t* fillOverride) {
  if (!page || !EnsureGeometry()) return;
  const int n = ProjectOutline(*this, projection, screenPoints);
  if (highlight) {
    const CPenBrush warnFill = AirspaceWarnFill();
    warnFill.SelectInto(&canvas);
    // Must follow SelectInto, which sets the brush this one replaces; the warned airspace is then
    // only outlined.
    if (!page->fillWarnAirspace) canvas.SelectStockObject(kNullBrush);
    canvas.Polygon(screenPoints.data(), n, false, false);
  } else {
    const int category = GetCategory();
    const CPenBrush& style = page->airspaceStyles[category].pen;
    const bool solid = style.GetFillStyle() == 0 || style.GetFillStyle() == 10;
    // DrawBand stands last because it draws as it is tested: it may run only when the other
    // conditions hold. Outlines of fewer than three points have no inside for a band, and a fill
    // override calls for the plain polygon.
    const bool band = !fillOverride && n > 2 && solid &&
                      projection.GetViewSpan() <= page->airspaceInsetZoom[category] &&
                      DrawBand(canvas, style, screenPoints, n);
    if (!band) {
      style.SelectInto(&canvas, fillOverride);
      canvas.Polygon(screenPoints.data(), n, false, false);
    }
  }
  if (withLabel) DrawLabel(*this, canvas, projection, labels);
}
