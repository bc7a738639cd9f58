#include "config/items/NavBoxLayout.h"

#include <atomic>

#include "config/items/MapSym.h"
#include "config/settings/Settings.h"

namespace {
std::atomic<MapViewSizeSource> g_viewSize{nullptr};

struct LayoutState {
  int32_t width = 0;
  int32_t height = 0;
  int32_t x = 0;
  int32_t y = 0;
} g_layout;
}  // namespace

void SetMapViewSizeSource(MapViewSizeSource source) { g_viewSize.store(source); }

void BeginNavBoxLayoutForArea(int32_t width, int32_t height) { g_layout = {width, height, 0, 0}; }

bool GetMapViewSize(int32_t& width, int32_t& height) {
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
  if (g_layout.x > 0 && g_layout.x + w > g_layout.width) {
    g_layout.x = 0;
    g_layout.y += h;
  }
  const int32_t top = g_layout.height - g_layout.y - h;
  item.SetAnchorFrom(g_layout.x, top, g_layout.width, g_layout.height);
  item.MoveTo(g_layout.x, top, g_layout.width, g_layout.height);
  g_layout.x += w;
}

void ArrangeNavBoxes(int32_t pageIndex) {
  int32_t width = 0, height = 0;
  if (!GetMapViewSize(width, height)) {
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
  BeginNavBoxLayoutForArea(width, height);
  for (CMapSym* item : page.items) {
    if (item->GetKind() == CMapSym::kNavBox && item->IsVisible(&page)) PlaceNextNavBox(*item);
  }
}
