/*
 * Both passes walk the enumeration from its last item to its first, holding a shared lock on one
 * item while it is tested and drawn. An item that cannot be had is passed over. The plain pass
 * watches the clock and leaves its place in the caller's index, while the warned pass runs through
 * in one call and can add a distance line.
 */
#include "airspace/draw/AirspaceMapDraw.h"

#include "airspace/enum/AirspaceEnum.h"
#include "airspace/item/AirspaceEnvironment.h"
#include "config/items/MapSym.h"
#include "config/mappage/MapPage.h"
#include "config/settings/Settings.h"
#include "core/geo/UnitConverter.h"
#include "core/thread/TickCount.h"
#include "platform/os/thread/sync.h"
#include "render/canvas/Canvas.h"
#include "render/projection/Projection.h"

namespace {
// Checked between items only, so a slice can run over by the time of one item, including the wait
// for its lock.
constexpr uint32_t kSliceMs = 549;
constexpr uint32_t kItemTimeout = 1000;
constexpr int32_t kAircraftSymbol = 10;

// The aircraft's place on the screen from the page's aircraft symbol; false
// without one, or before it is placed (its rectangle would put the aircraft
// in the top left corner).
bool AircraftPoint(CMapPage* page, plat::POINT& out) {
  CMapSym* symbol = CSettings::FindSym(kAircraftSymbol, page);
  if (!symbol) return false;
  const plat::RECT& r = symbol->rect;
  if (r.left == 0 && r.top == 0 && r.right == 0 && r.bottom == 0) return false;
  symbol->GetCenter(out);
  return true;
}

// The line from the aircraft to the nearest boundary point and the distance beside it.
void DrawDistance(const CAirspaceItem& item, CCanvas& canvas, const CProjection& projection, CMapPage& page,
                  plat::POINT aircraft) {
  int32_t x = 0, y = 0;
  projection.WorldToScreen(item.nearestPoint.x, item.nearestPoint.y, &x, &y);
  page.snapColor.SelectInto(&canvas);
  canvas.MoveTo(aircraft.x, aircraft.y);
  canvas.LineTo(x, y, true, false);
  canvas.SetFont(&page.fonts[kFontNavBoxTitle]);
  std::wstring text;
  if (g_activeUnits) g_activeUnits->FormatDistanceWithUnit(text, item.edgeDistance);
  if (text.empty()) return;
  plat::SIZE size{};
  canvas.GetTextExtent(&size, text.c_str());
  const int h = size.cy;
  // Puts the text on the side of the boundary point away from the aircraft, clear of the line.
  // With text height 20, width 60 and the aircraft at x 100, a point at 150 starts the text at
  // 152; a point at 80 starts it at 18, so that it ends at 78.
  const int tx = x >= aircraft.x ? x + h / 10 : x - h / 10 - size.cx;
  const int ty = y >= aircraft.y ? y + h / 10 : y - h / 10 - h;
  canvas.TextOut(tx, ty, 2, nullptr, text.c_str(), canvas.GetTextStyle());
}
}  // namespace

void DrawAirspaces(CAirspaceEnum& airspaces, CCanvas& canvas, const CGeoBox& view, const CProjection& projection,
                   const CMapPage* page, CPointArray& points, int& resumeIndex, bool drawNames,
                   std::vector<CMapLabel>* labels) {
  if (!page) {
    // Reports the drawing as done, so that a caller that repeats until -1 does not go on forever
    // without a page.
    resumeIndex = -1;
    return;
  }
  // With a label list no text is drawn in this pass, so the font is needed only without one.
  if (!labels) canvas.SetFont(&page->fonts[kFontAirspace]);
  const uint32_t start = plat::GetTickCount();
  if (resumeIndex < 0) return;
  const CAirspacePageSettings visibility = AirspacePageSettings(*page);
  const double scale = projection.GetViewSpan();
  while (resumeIndex >= 0 && TicksSince(start) <= kSliceMs) {
    if (CAirspaceItem* item = airspaces.GetAtItem(resumeIndex, ITF_LOCK_SHARED, kItemTimeout)) {
      if (GeoBoxesOverlap(item->box, view) && item->IsVisibleAtScale(visibility, scale))
        item->Draw(canvas, projection, page, points, drawNames, labels, false, nullptr);
      ReleaseLockedItem(item, ITF_LOCK_SHARED);
    }
    // Counts down for skipped items too; otherwise one that stays locked would hold up the drawing
    // at the same index.
    --resumeIndex;
  }
}

void DrawWarnedAirspaces(CAirspaceEnum& airspaces, CCanvas& canvas, const CGeoBox& view,
                         const CProjection& projection, CMapPage* page, CPointArray& points) {
  if (!page) return;
  plat::POINT aircraft{-16384, -16384};
  // The aircraft symbol is looked up at most once a call, at the first warned item that needs it,
  // and a failed lookup is remembered as well.
  bool aircraftFetched = false, haveAircraft = false;
  for (int32_t i = airspaces.GetCount() - 1; i >= 0; --i) {
    CAirspaceItem* item = airspaces.GetAtItem(i, ITF_LOCK_SHARED, kItemTimeout);
    if (!item) continue;
    // A warningPause of zero or more leaves the item out of the highlight, even when it lies in
    // view.
    if (GeoBoxesOverlap(item->box, view) && item->warningPause < 0) {
      canvas.SetFont(&page->fonts[kFontAirspace]);
      item->Draw(canvas, projection, page, points, false, nullptr, true, nullptr);
      if (page->showAsDistance) {
        if (!aircraftFetched) haveAircraft = AircraftPoint(page, aircraft);
        aircraftFetched = true;
        // Without a known nearest point there is no end for the line, so the item gets its
        // highlight alone.
        if (haveAircraft && airspace::IsDefined(item->nearestPoint.x))
          DrawDistance(*item, canvas, projection, *page, aircraft);
      }
    }
    ReleaseLockedItem(item, ITF_LOCK_SHARED);
  }
  canvas.SetFont(nullptr);
}
