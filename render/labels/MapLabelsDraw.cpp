/*
 * Draws labels in list order, terrain names before airspace labels, so an earlier label keeps its
 * space and a later one that collides is dropped. DrawSource filters and measures the labels of
 * one source, then hands each to a callback that asks the grid for room and draws only if it is
 * granted. The caller resets the grid beforehand, and its contents carry over from one source to
 * the next.
 */
#include "render/labels/MapLabelsDraw.h"

#include "config/mappage/MapPage.h"
#include "core/screen/ScreenMetrics.h"
#include "render/canvas/Canvas.h"
#include "render/labels/LabelGrid.h"
#include "render/projection/Projection.h"

namespace {

constexpr int kTownElement = 4;

template <class Place>
void DrawSource(CCanvas& canvas, const CProjection& projection, const std::vector<CMapLabel>& labels,
                CLabelGrid& grid, int source, Place place) {
  for (const CMapLabel& label : labels) {
    if (grid.IsFull()) return;
    // Sources are tested as bits, so their constants must not share one.
    if (label.text.empty() || !(label.source & source)) continue;
    int32_t x, y;
    projection.WorldToScreen(label.longitude, label.latitude, &x, &y);
    plat::SIZE size{};
    canvas.GetTextExtent(&size, label.text.c_str());
    place(label, x, y, size);
  }
}

}  // namespace

void DrawMapLabels(CCanvas& canvas, const CMapPage* page, const CProjection& projection,
                   const std::vector<CMapLabel>& labels, CLabelGrid& grid, int sourceMask) {
  if (!page || grid.IsFull()) return;
  if (sourceMask & CMapLabel::kSourceTerrain) {
    canvas.SetFont(&page->fonts[kFontMap]);
    page->elementStyles[kTownElement].pen.SelectInto(&canvas);
    const int h1 = ScaledPixelsX(1), v1 = ScaledPixelsY(1), v5 = ScaledPixelsY(5);
    DrawSource(canvas, projection, labels, grid, CMapLabel::kSourceTerrain,
               [&](const CMapLabel& label, int x, int y, const plat::SIZE& size) {
                 // Centres the text on the point and lifts it by v5. A 60 x 20 text at (200, 100)
                 // with v5 = 5 starts at (170, 85).
                 const int left = x - size.cx / 2, top = y - size.cy / 2 - v5;
                 // A refused name loses its marker as well, so no dot stands without a text.
                 if (!grid.TryPlace(left, top, size.cx, size.cy, false)) return;
                 canvas.Ellipse(x - h1, y - v1, x + h1, y + v1, true);
                 canvas.TextOut(left, top, 0, nullptr, label.text.c_str(), canvas.GetTextStyle());
               });
  }
  if (sourceMask & CMapLabel::kSourceAirspace) {
    canvas.SetFont(&page->fonts[kFontAirspace]);
    DrawSource(canvas, projection, labels, grid, CMapLabel::kSourceAirspace,
               [&](const CMapLabel& label, int x, int y, const plat::SIZE& size) {
                 // Airspace labels are not centred: the anchor is the text's top left corner.
                 if (grid.TryPlace(x, y, size.cx, size.cy, false))
                   canvas.TextOut(x, y, 0, nullptr, label.text.c_str(), canvas.GetTextStyle());
               });
  }
}
