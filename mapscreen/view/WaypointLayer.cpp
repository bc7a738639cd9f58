#include "mapscreen/view/WaypointLayer.h"

#include <string>

#include "config/mappage/MapPage.h"
#include "core/geo/UnitConverter.h"
#include "core/style/PenBrush.h"
#include "input/fix/GpsFix.h"
#include "render/canvas/Canvas.h"
#include "render/labels/LabelGrid.h"
#include "render/projection/Projection.h"
#include "waypoints/container/WpEnumMid.h"

namespace {

constexpr uint32_t kItemWaitMs = 20;  // a point another thread holds is left for the next frame
constexpr int kSymbolRadius = 4;
constexpr plat::COLORREF kLandableFill = 0xFF00FF;  // magenta
constexpr plat::COLORREF kReachable = 0x008000;     // arrival above the point: green
constexpr plat::COLORREF kBelow = 0x0000C0;         // below it: red

bool Known(double value) { return value != CWpItem::kUnset; }

bool Inside(const plat::RECT& rect, int x, int y, int margin) {
  return x >= rect.left - margin && x < rect.right + margin && y >= rect.top - margin && y < rect.bottom + margin;
}

void DrawSymbol(CCanvas& canvas, const CWpItem& point, int x, int y) {
  CPenBrush style;
  style.SetPenColor(0x000000);
  style.SetPenWidth(1);
  style.SetBrushColor(point.IsLandable() ? kLandableFill : 0xFFFFFF);
  style.SelectInto(&canvas);
  canvas.Circle(x, y, kSymbolRadius, true);
}

void DrawLabel(CCanvas& canvas, const CWpItem& point, int x, int y, CLabelGrid& labels) {
  std::wstring text(point.GetName());
  if (Known(point.arrivalAltitude) && g_activeUnits) {
    std::wstring height;
    g_activeUnits->FormatAltitude(height, L"%+.0f", point.arrivalAltitude, true);
    text += L" " + height;
  }
  if (text.empty()) return;
  plat::SIZE size{0, 0};
  canvas.GetTextExtent(&size, text.c_str());
  const int left = x + kSymbolRadius + 2, top = y - size.cy / 2;
  if (labels.TryPlace(left, top, size.cx, size.cy, false) == 0) return;
  canvas.SetTextColor(!Known(point.arrivalAltitude) ? 0x000000 : point.arrivalAltitude >= 0 ? kReachable : kBelow);
  canvas.TextOut(left, top, 0, nullptr, text.c_str(), 2);
}

}  // namespace

void DrawWaypointLayer(CCanvas& canvas, const CProjection& projection, const plat::RECT& rect, CMapPage& page,
                       CWpEnumMid& points, const CGpsFix& fix, CLabelGrid& labels) {
  const bool fixKnown = fix.longitude != CWpItem::kUnset && fix.latitude != CWpItem::kUnset;
  canvas.SetFont(&page.fonts[kFontWaypoints]);
  // From the last to the first: the first points end on top.
  for (int32_t i = points.GetCount() - 1; i >= 0; --i) {
    CWpItem* point = points.GetItem(i, ITF_LOCK_EXCLUSIVE, kItemWaitMs);
    if (!point) continue;
    int32_t x = 0, y = 0;
    if (Known(point->longitude) && Known(point->latitude)) {
      projection.WorldToScreen(point->longitude, point->latitude, &x, &y);
      if (Inside(rect, x, y, kSymbolRadius)) {
        if (fixKnown) point->UpdateFromFix(fix);
        DrawSymbol(canvas, *point, x, y);
        DrawLabel(canvas, *point, x, y, labels);
      }
    }
    point->Unlock(ITF_LOCK_EXCLUSIVE);
    point->Release();
  }
}
