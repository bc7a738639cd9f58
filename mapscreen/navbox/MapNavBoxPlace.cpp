// A navbox switched on goes to its old place, or the first free place to the
// right of it and then above it.
#include <cstdlib>

#include "config/items/NavBoxLayout.h"
#include "config/mappage/MapPage.h"
#include "config/settings/Settings.h"
#include "mapscreen/items/ItemText.h"
#include "mapscreen/navbox/MapNavBox.h"

CMapSym* FindNavBoxNear(int32_t x, int32_t y, int32_t dx, int32_t dy, CMapPage* page, const CMapSym* except) {
  if (!page) return nullptr;
  for (CMapSym* item : page->items) {
    if (!item || item == except || !item->IsVisible(page) || item->GetKind() != CMapSym::kNavBox) continue;
    if (std::abs(item->rect.left - x) < dx && std::abs(item->rect.top - y) < dy) return item;
  }
  return nullptr;
}

void CMapNavBox::SetVisible(bool on) {
  const bool wasHidden = !visible;
  CMapSym::SetVisible(on);
  int32_t viewWidth = 0, viewHeight = 0;
  CMapPage* page = nullptr;
  if (!wasHidden || !on || !GetMapViewSize(viewWidth, viewHeight) || !g_settings ||
      !g_settings->GetCurrentPage(page) || !page)
    return;
  if (mapitems::Unplaced(rect)) Layout(nullptr, page, viewWidth, viewHeight);
  const int32_t w = rect.right - rect.left, h = rect.bottom - rect.top;
  const int32_t stepX = w / 5, stepY = h / 5;
  int32_t x = rect.left, y = rect.top;
  while (y >= 0 && FindNavBoxNear(x, y, stepX, stepY, page, this)) {
    x += stepX;
    if (x + w > viewWidth) {
      x = 0;
      y -= stepY;
    }
  }
  SetAnchorFrom(x, y, viewWidth, viewHeight);
  MoveTo(x, y, viewWidth, viewHeight);
}
