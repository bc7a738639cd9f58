/*
 * Places navboxes in rows from the bottom up, and searches a free spot for a single one. A flow
 * first resets the shared cursor in g_layout, then passes the page's visible boxes to
 * PlaceNextNavBox in list order. There is one cursor, so two flows must not be mixed. The search
 * leaves the cursor alone.
 */
#include "config/items/NavBoxLayout.h"

#include <algorithm>
#include <atomic>
#include <vector>

#include "config/items/MapSym.h"
#include "config/mappage/MapPage.h"
#include "config/settings/Settings.h"

namespace {
std::atomic<MapViewSizeSource> g_viewSize{nullptr};

struct LayoutState {
  int32_t width = 0;
  int32_t height = 0;
  int32_t x = 0;
  int32_t y = 0;
  int32_t rowHeight = 0;  // the tallest box of the row being filled
} g_layout;

// Edges that only touch don't overlap: 0 to 50 and 50 to 100 can stand side by side.
bool Overlap(const plat::RECT& a, const plat::RECT& b) {
  return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

bool IsShownNavBox(const CMapSym* item, const CMapPage& page) {
  return item && item->GetKind() == CMapSym::kNavBox && item->IsVisible(&page);
}

// Free: inside the area and over no other visible navbox.
bool IsFree(const CMapPage& page, const CMapSym& item, const plat::RECT& place, int32_t width, int32_t height) {
  if (place.left < 0 || place.top < 0 || place.right > width || place.bottom > height) return false;
  for (const CMapSym* other : page.items)
    if (other != &item && IsShownNavBox(other, page) && Overlap(place, other->rect)) return false;
  return true;
}
}  // namespace

void SetMapViewSizeSource(MapViewSizeSource source) { g_viewSize.store(source); }

void BeginNavBoxLayoutForArea(int32_t width, int32_t height) { g_layout = {width, height, 0, 0, 0}; }

bool GetMapViewSize(int32_t& width, int32_t& height) {
  // Loaded once, so the null test and the call use the same pointer.
  const MapViewSizeSource source = g_viewSize.load();
  return source && source(width, height);
}

bool BeginNavBoxLayout() {
  int32_t width = 0, height = 0;
  if (!GetMapViewSize(width, height)) return false;
  BeginNavBoxLayoutForArea(width, height);
  return true;
}

void PlaceNextNavBox(CMapSym& item) {
  const int32_t w = item.rect.right - item.rect.left;
  const int32_t h = item.rect.bottom - item.rect.top;
  // The test for x above 0 lets a box wider than the area stay in an empty row instead of opening
  // another.
  if (g_layout.x > 0 && g_layout.x + w > g_layout.width) {
    g_layout.x = 0;
    g_layout.y += g_layout.rowHeight;
    g_layout.rowHeight = 0;
  }
  // In an area 200 high, a box 30 high above a row of 20 gets top 150. When the rows outgrow the
  // area, top turns negative and MoveTo puts the box at 0, where it may cover others.
  const int32_t top = g_layout.height - g_layout.y - h;
  // The corner must be chosen before MoveTo, which measures the offsets from it.
  item.SetAnchorFrom(g_layout.x, top, g_layout.width, g_layout.height);
  item.MoveTo(g_layout.x, top, g_layout.width, g_layout.height);
  g_layout.x += w;
  g_layout.rowHeight = std::max(g_layout.rowHeight, h);
}

void ArrangeNavBoxes(int32_t pageIndex) {
  int32_t width = 0, height = 0;
  if (!GetMapViewSize(width, height)) {
    // The request is dropped even without a view size. The index is checked here because
    // ArrangeNavBoxesIn isn't reached.
    if (g_settings && pageIndex >= 0 && pageIndex < CSettings::kPageCount)
      g_settings->GetPage(pageIndex).autoPlaceNavBoxes = 0;
    return;
  }
  ArrangeNavBoxesIn(pageIndex, width, height);
}

void ArrangeNavBoxesIn(int32_t pageIndex, int32_t width, int32_t height) {
  if (!g_settings || pageIndex < 0 || pageIndex >= CSettings::kPageCount) return;
  CMapPage& page = g_settings->GetPage(pageIndex);
  page.autoPlaceNavBoxes = 0;
  FlowNavBoxes(page, width, height);
}

void FlowNavBoxes(CMapPage& page, int32_t width, int32_t height) {
  BeginNavBoxLayoutForArea(width, height);
  for (CMapSym* item : page.items)
    if (IsShownNavBox(item, page)) PlaceNextNavBox(*item);
}

bool FindFreeNavBoxPlace(const CMapPage& page, const CMapSym& item, int32_t width, int32_t height, plat::POINT& at) {
  const int32_t w = item.rect.right - item.rect.left, h = item.rect.bottom - item.rect.top;
  if (IsFree(page, item, item.rect, width, height)) {
    at = {item.rect.left, item.rect.top};
    return true;
  }
  // A free place, if any, touches the area's edges or another box's.
  std::vector<int32_t> xs = {0, width - w}, ys = {height - h, 0};
  // Candidates may lie outside the area; IsFree rejects those.
  for (const CMapSym* other : page.items) {
    if (other == &item || !IsShownNavBox(other, page)) continue;
    xs.insert(xs.end(), {other->rect.right, other->rect.left - w});
    ys.insert(ys.end(), {other->rect.top - h, other->rect.bottom});
  }
  std::sort(xs.begin(), xs.end());
  // Descending, since a larger y is lower on the screen. In an area of 100 by 50 with a box at 0
  // to 60 across and 30 to 50 down, a covered 30 by 20 item fails at y 50, then fits at x 60, y
  // 30.
  std::sort(ys.begin(), ys.end(), std::greater<>());
  for (int32_t y : ys)
    for (int32_t x : xs)
      if (IsFree(page, item, plat::RECT{x, y, x + w, y + h}, width, height)) {
        at = {x, y};
        return true;
      }
  return false;
}
