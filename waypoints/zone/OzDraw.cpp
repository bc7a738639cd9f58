// A zone on the map: its outline, or for the point flown to and the next one
// a band inside (outside once entered) the outline, the cone spokes of the
// speed-section end, the nearest boundary point, the label and the centre.
#include <algorithm>
#include <climits>

#include "waypoints/zone/OzPainter.h"
#include "waypoints/zone/OzTrack.h"

namespace {
// Styles that fill more opaquely than this get a band instead of a fill.
constexpr int kBandOpacity = 241;
constexpr int kBandTransparency = 128;
constexpr int kBandWidth = 5;
constexpr double kConeMinimum = 1e-8;

// Right of the centre, else the first free place left of, above or below it,
// then at its corners; else forced to the right, unless the same text already
// shows there.
void DrawLabel(IOzPainter& painter, plat::POINT centre, int offset, const std::wstring& label) {
  const plat::SIZE extent = painter.TextExtent(label);
  const int right = centre.x + offset, left = centre.x - offset - extent.cx, middleX = centre.x - extent.cx / 2;
  const int middleY = centre.y - extent.cy / 2, above = centre.y - offset - 1 - extent.cy, below = centre.y + offset + 1;
  const plat::POINT places[] = {{right, middleY}, {left, middleY}, {middleX, above}, {middleX, below},
                                {right, above},   {right, below},  {left, above},    {left, below}};
  for (const plat::POINT& at : places)
    if (painter.PlaceLabel(at.x, at.y, extent.cx, extent.cy, false, label)) return painter.Text(at.x, at.y, label);
  if (painter.PlaceLabel(places[0].x, places[0].y, extent.cx, extent.cy, true, label))
    painter.Text(places[0].x, places[0].y, label);
}
}  // namespace

void COzTrack::Draw(IOzPainter& painter, const OzTaskRules* rules, const OzDrawStyles& styles,
                    CPointArray& points, int index, int currentIndex, bool showCentre,
                    const std::wstring& label) {
  const uint32_t canvasColor = painter.GetPenColor();
  const int32_t count = EnsureOutline();
  if (count <= 0) return;
  if (points.size() < size_t(std::max(2, count))) points.resize(size_t(std::max(2, count)));
  plat::RECT box{INT_MAX, INT_MAX, INT_MIN, INT_MIN};
  const GeoVertex* outline = GetOutline();
  for (int32_t i = 0; i < count; ++i) {
    const plat::POINT p = painter.Project(outline[i].x, outline[i].y);
    points[size_t(i)] = p;
    box.left = std::min(box.left, p.x);
    box.top = std::min(box.top, p.y);
    box.right = std::max(box.right, p.x);
    box.bottom = std::max(box.bottom, p.y);
  }

  const bool current = index == currentIndex;
  const bool next = index == currentIndex + 1;
  const bool opaque = 255 - styles.normal.GetFillAlpha() >= kBandOpacity;
  const CPenBrush& style = current && !opaque ? styles.alternate : styles.normal;
  if ((!current && !next) || !opaque) {
    painter.Select(style);
    painter.Polyline(points.data(), count, true, true);
  } else {
    const bool entered = entryTime != kUnset && exitTime == kUnset;
    const int delta = (entered ? 1 : -1) * styles.screenScale * kBandWidth;
    const int n = painter.OffsetPolygon(points, count, delta);
    if (n > 0)
      painter.FillPolygonTransparent(points.data(), n, current ? styles.currentFill : canvasColor & 0xFFFFFF,
                                     kBandTransparency);
    painter.Select(style);
    painter.Polyline(points.data(), count, false, true);
  }

  const plat::POINT centre = painter.Project(longitude, latitude);
  if (speedStyle == 2 && !IsCircle() && rules && rules->essCone > kConeMinimum) {
    const int32_t step = std::max(1, count / 6);
    for (int32_t i = 0; i < count; i += step) painter.Line(centre, points[size_t(i)]);
  }
  if (current && nearestLatitude != kUnset && nearestLongitude != kUnset) {
    const plat::POINT p = painter.Project(nearestLongitude, nearestLatitude);
    const int size = styles.markerSize;
    painter.FillRect(p.x - size / 2, p.y - size / 2, size, size, style.GetPenColor());
  }
  if (!label.empty()) DrawLabel(painter, centre, styles.labelOffset + 1, label);
  if (showCentre && (box.right - box.left > styles.labelOffset || box.bottom - box.top > styles.labelOffset)) {
    const int half = styles.screenScale;
    painter.FillRect(centre.x - half, centre.y - half, 2 * half + 1, 2 * half + 1, 0);
  }
}
