/*
 * Draws a snapshot's waypoints into a buffer, from the last index down. PrepareWaypointDrawing
 * resets the repaint's state, finds the target's point and counts the points in the area.
 * DrawWaypointPass then draws the target first and works through the rest in slices of time, with
 * SWpDrawing and the caller's index carrying the state from call to call. A point stays locked
 * while it is drawn, and the label grid decides whether its text finds room.
 */
#include "mapscreen/view/WaypointLayer.h"

#include <algorithm>
#include <string>

#include "app/ui/controls/WaypointSymbol.h"
#include "config/mappage/MapPage.h"
#include "config/settings/Settings.h"
#include "core/style/PenBrush.h"
#include "core/style/ScreenScale.h"
#include "core/thread/TickCount.h"
#include "input/fix/GpsFix.h"
#include "mapscreen/symbols/WaypointStrips.h"
#include "platform/os/thread/sync.h"
#include "render/canvas/Canvas.h"
#include "render/canvas/IconStrip.h"
#include "render/labels/LabelGrid.h"
#include "render/projection/Projection.h"
#include "waypoints/container/WpEnumMid.h"
#include "waypoints/target/TargetData.h"

namespace {

constexpr uint32_t kPassMs = 51;
constexpr uint32_t kWaypointLayerItemWaitMs = 1000;
constexpr double kWaypointLayerTargetSearchMetres = 1000;
constexpr plat::COLORREF kSquare = 0xFF0000;  // blue
constexpr int kBoxRadius = 4;

bool WaypointLayerKnown(double value) { return value != CWpItem::kUnset; }

// True when the style belongs to the pass: a glider site compares true with false in the other
// pass and is left out there, so a point falls into exactly one of the two.
bool InPass(int32_t style, bool airfieldsPass) {
  const bool airfield = style == kStyleGrassAirfield || style == kStyleGliderSite || style == kStyleSolidAirfield;
  return airfield == airfieldsPass;
}

struct SPointDraw {
  double rotation = 0;
  double scale = 0;  // -1: labels always
  int lineHeight = 0;  // of "Hg"
  bool squaresOnly = false;
  bool force = false;
};

// The symbol turns with the map: a runway of 1.5 on a map rotated by 0.5 asks for 1.0. An unset
// runway counts as 0, which keeps the marker value out of the subtraction.
void DrawSymbol(CCanvas& canvas, const CWpItem& point, int x, int y, double rotation) {
  const void* strip = nullptr;
  int32_t frame = 0, size = 0;
  const double runway = WaypointLayerKnown(point.GetRunwayDirection()) ? point.GetRunwayDirection() : 0.0;
  GetWaypointSymbol(strip, frame, size, point.style, runway - rotation);
  if (!strip || size <= 0) return;
  // Centres the frame on the point: size 24 at x 100 starts at 88.
  static_cast<const CIconStrip*>(strip)->DrawIconToCanvas(canvas, x - size / 2, y - size / 2, frame);
}

struct SLabel {
  std::wstring line1, line2;
  bool box1 = false, box2 = false;
};

SLabel LabelOf(const CWpItem& point, const WaypointLabels& row) {
  SLabel label;
  point.GetColumnText(label.line1, row.label1, row.length);
  point.GetColumnText(label.line2, row.label2, row.length);
  // Equal lines are shown once. On a single line "ABC" and "350" become "ABC:350", and the emptied
  // line2 then gets no box either.
  if (label.line2 == label.line1) label.line2.clear();
  if (row.singleLine && !label.line2.empty()) {
    label.line1 += L":" + label.line2;
    label.line2.clear();
  }
  label.box1 = row.column1;
  label.box2 = row.column2;
  return label;
}

// The reach style of the boxes; none when the point is out of reach even at best glide.
const CPenBrush* BoxStyle(const CWpItem& point) {
  if (!g_settings || !WaypointLayerKnown(point.arrivalAltitudeBestGlide) || point.arrivalAltitudeBestGlide < 0) return nullptr;
  // Best glide has passed by now: 120 there with -30 at MacCready gives orange, both at 0 or more
  // give green.
  const bool atMacCready = WaypointLayerKnown(point.arrivalAltitude) && point.arrivalAltitude >= 0;
  return &g_settings->styles[atMacCready ? kStyleGreen : kStyleOrange];
}

// Measures in the font that DrawWaypointPass has selected into the canvas.
int TextWidth(CCanvas& canvas, const std::wstring& text) {
  if (text.empty()) return 0;
  plat::SIZE size{0, 0};
  canvas.GetTextExtent(&size, text.c_str());
  return size.cx;
}

void DrawLabels(CCanvas& canvas, const CWpItem& point, int x, int y, const WaypointLabels& row, const SPointDraw& how,
                CLabelGrid& grid) {
  SLabel label = LabelOf(point, row);
  const CPenBrush* reach = BoxStyle(point);
  // Without a reach style both boxes go, which is why reach can be used unchecked further down.
  if (!reach) label.box1 = label.box2 = false;
  plat::SIZE hg{0, how.lineHeight};
  const int h = how.lineHeight;
  const int w = std::max(TextWidth(canvas, label.line1), TextWidth(canvas, label.line2));
  const int left = x + ScaleMin(6), right = x + ScaleMin(6) + ScaleMin(4) + w + 1;
  const bool both = !label.line1.empty() && !label.line2.empty();
  plat::RECT box1{}, box2{};
  bool drawBox1 = false, drawBox2 = false;
  // Two boxed lines share one box: y 100 and h 12 give 87 to 113. Otherwise a box covers its own
  // line, 87 to 100 or 100 to 113.
  if (label.box1 && label.box2 && both) {
    box1 = plat::RECT{left, y - (h + 1), right, y + (h + 1)};
    drawBox1 = true;
  } else {
    if (label.box1 && !label.line1.empty()) box1 = plat::RECT{left, y - (h + 1), right, y}, drawBox1 = true;
    if (label.box2 && !label.line2.empty()) box2 = plat::RECT{left, y, right, y + (h + 1)}, drawBox2 = true;
  }
  const int textX = x + ScaleMin(8) + 1;
  // Taken before a reach style is selected and set again for each line, so the style's colours
  // cannot carry over to the text.
  const plat::COLORREF textColour = canvas.GetTextColor();
  // The grid takes both lines at once (the wider one's width); a second line alone stands below the point.
  const int above = label.box1 ? h + 1 : hg.cy;
  // With box1 set and h 12 a line takes 13: two lines claim y - 13 to y + 13, a lone second line y
  // to y + 13.
  const int top = label.line1.empty() ? y : y - above;
  const int height = label.line1.empty() || label.line2.empty() ? above : 2 * above;
  // Asked before any text is drawn: a refusal drops both lines and their boxes, while the point's
  // symbol is already on the canvas.
  if ((!label.line1.empty() || !label.line2.empty()) &&
      grid.TryPlaceText(textX, top, w, height, how.force, label.line1.empty() ? label.line2 : label.line1) == 0)
    return;
  if (!label.line1.empty()) {
    if (drawBox1) {
      reach->SelectInto(&canvas);
      canvas.RoundRect(box1, kBoxRadius, nullptr);
    }
    canvas.SetTextColor(textColour);
    canvas.TextOut(textX, y - above, 0, nullptr, label.line1.c_str(), 0);
  }
  if (!label.line2.empty()) {
    if (drawBox2) {
      reach->SelectInto(&canvas);
      canvas.RoundRect(box2, kBoxRadius, nullptr);
    }
    canvas.SetTextColor(textColour);
    canvas.TextOut(textX, y, 0, nullptr, label.line2.c_str(), 0);
  }
}

void DrawWaypoint(const SWpDrawing& drawing, CWpItem& point, CCanvas& canvas, const SWpArea& area,
                  const CProjection& projection, const SPointDraw& how, CLabelGrid& grid) {
  // The style also indexes waypointLabels below, so one out of range must not get past here.
  if (!area.Contains(point.longitude, point.latitude) || point.style < 0 || point.style >= kStyleCount) return;
  int32_t x = 0, y = 0;
  projection.WorldToScreen(point.longitude, point.latitude, &x, &y);
  if (how.squaresOnly) {
    canvas.FillRectXY(x - ScaleMin(1), y - ScaleMin(1), ScaleMin(2), ScaleMin(2), kSquare);
    return;
  }
  // Must come before the labels, since BoxStyle reads the arrival altitudes. The update changes
  // the point, hence the exclusive lock in DrawAt.
  if (drawing.fix) point.UpdateFromFix(*drawing.fix);
  DrawSymbol(canvas, point, x, y, how.rotation);
  const WaypointLabels& row = drawing.page->waypointLabels[point.style];
  // The row's zoom is the widest view span that still shows labels; the target's -1 passes every
  // zoom from 0 up.
  if (how.scale <= row.zoom) DrawLabels(canvas, point, x, y, row, how, grid);
}

// Under the point's own lock: its navigation values are refreshed from the fix.
void DrawAt(const SWpDrawing& drawing, CWpEnumMid& points, int32_t index, CCanvas& canvas, const SWpArea& area,
            const CProjection& projection, const SPointDraw& how, CLabelGrid& grid, int pass) {
  CWpItem* point = points.GetItem(index, ITF_LOCK_EXCLUSIVE, kWaypointLayerItemWaitMs);
  if (!point) return;
  // A pass of -1 takes the point whatever its style, 1 takes airfields and 0 the others.
  if (pass < 0 || InPass(point->style, pass == 1)) DrawWaypoint(drawing, *point, canvas, area, projection, how, grid);
  point->Unlock(ITF_LOCK_EXCLUSIVE);
  point->Release();
}

}  // namespace

void PrepareWaypointDrawing(SWpDrawing& drawing, CWpEnumMid& points, const SWpArea& area, const CMapPage* page,
                            const CTargetDataBase& target) {
  drawing.targetIndex = -1;
  drawing.targetDrawn = false;
  drawing.page = page;
  drawing.inArea = 0;
  // The state is already reset here, so a drawing without a page keeps nothing from the last
  // repaint. The fix is left as the caller set it.
  if (!page) return;
  if (target.kind == kTargetWaypoint)
    drawing.targetIndex =
        points.FindNearestByName(target.name, target.longitude, target.latitude, kWaypointLayerTargetSearchMetres, false);
  const int32_t count = points.GetCount();
  for (int32_t i = 0; i < count; ++i) {
    CWpItem* point = points.GetItem(i, ITF_LOCK_SHARED, kWaypointLayerItemWaitMs);
    // A point that could not be had is not counted, so inArea can come out lower than the true
    // number.
    if (!point) continue;
    if (area.Contains(point->longitude, point->latitude)) ++drawing.inArea;
    point->Unlock(ITF_LOCK_SHARED);
    point->Release();
  }
}

void DrawWaypointPass(SWpDrawing& drawing, CWpEnumMid& points, CCanvas& canvas, const SWpArea& area,
                      const CProjection& projection, int32_t& index, bool airfieldsPass, bool squaresOnly,
                      CLabelGrid& labels) {
  if (!drawing.page) {
    // Ends the caller's loop: DrawWaypointLayer repeats the pass until index is negative and would
    // otherwise never finish.
    index = -1;
    return;
  }
  SPointDraw how;
  how.rotation = projection.GetRotation();
  how.scale = projection.GetViewSpan();
  canvas.SetBrushColor(0xFF000000);  // transparent
  canvas.SetPenColor(0);
  canvas.SetPenWidth(1);
  drawing.page->fonts[kFontWaypoints].SelectInto(&canvas);
  plat::SIZE hg{0, 0};
  canvas.GetTextExtent(&hg, L"Hg");
  how.lineHeight = hg.cy;
  // The limit itself already gives squares: 200 points in the area with a maximum of 200 lose
  // their symbols and labels.
  how.squaresOnly = squaresOnly || drawing.inArea >= drawing.page->waypointMaxVisible;
  if (drawing.targetIndex >= 0 && !drawing.targetDrawn) {
    // Set at once, so the following slices and the second pass do not draw the target again.
    // Coming first, its label claims its place in the grid before the others.
    drawing.targetDrawn = true;
    SPointDraw target = how;
    target.squaresOnly = false;
    target.scale = -1;
    target.force = true;
    DrawAt(drawing, points, drawing.targetIndex, canvas, area, projection, target, labels, -1);
  }
  how.force = !(airfieldsPass ? drawing.page->declutterLandables : drawing.page->declutterNonlandables);
  const uint32_t start = plat::GetTickCount();
  while (index >= 0 && TicksSince(start) <= kPassMs) {
    // Skipped in both passes, as the target has been drawn above; its index still counts down like
    // the rest.
    if (index != drawing.targetIndex)
      DrawAt(drawing, points, index, canvas, area, projection, how, labels, airfieldsPass ? 1 : 0);
    --index;
  }
}

void DrawWaypointLayer(SWpDrawing& drawing, CWpEnumMid& points, CCanvas& canvas, const SWpArea& area,
                       const CProjection& projection, CLabelGrid& labels) {
  RefreshWaypointSymbolStrips();
  const int32_t last = points.GetCount() - 1;
  for (bool airfields : {true, false}) {
    // Both passes start from the same end. An empty snapshot gives -1, so no pass runs at all.
    int32_t index = last;
    while (index >= 0) DrawWaypointPass(drawing, points, canvas, area, projection, index, airfields, false, labels);
  }
}
