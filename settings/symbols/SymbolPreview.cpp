/*
 * Draws the edited symbol into an off-screen canvas and copies it onto the button, and lays an
 * item out again for the map view. The preview works on the real item: DrawItem borrows its
 * rectangle and visible flag and puts both back before it gives up the lock. Show keeps bare
 * pointers, so it must be called again before the page or item goes away.
 */
#include "settings/symbols/SymbolPreview.h"

#include "config/items/MapSym.h"
#include "config/mappage/MapPage.h"
#include "config/settings/Settings.h"
#include "flight/traffic/Rp.h"
#include "mapscreen/view/MapView.h"
#include "platform/ui/gfx/gdi.h"
#include "render/canvas/DibCanvas.h"
#include "render/traffic/TrafficLayer.h"

using namespace plat;

namespace {
constexpr COLORREF kGrey = 0xC0C0C0;
constexpr int32_t kRadarItem = 19;

// Two sample targets (types 1 and 9, one above and one below the own
// aircraft) a quarter of the radar's size below and beside its centre.
void DrawSampleTraffic(CCanvas& canvas, const CMapPage& page, const RECT& radar) {
  const int w = radar.right - radar.left, h = radar.bottom - radar.top;
  const POINT centre{(radar.left + radar.right) / 2, (radar.top + radar.bottom) / 2};
  // A size of 0 or less is drawn as 1.0.
  const double size = page.kestraSymSize > 0 ? page.kestraSymSize : 1.0;
  const struct {
    uint8_t type;
    int dx;
    COLORREF fill;
  } samples[] = {{1, w / 4, traffic_layer::kAboveColour}, {9, -w / 4, traffic_layer::kBelowColour}};
  for (const auto& sample : samples) {
    CRp target;
    target.aircraftType = sample.type;
    DrawTrafficSymbol(canvas, page, target, POINT{centre.x + sample.dx, centre.y + h / 4}, 0.0, size, sample.fill,
                      false);
  }
}
}  // namespace

void CSymbolPreview::Show(CMapPage* page, CMapSym* item) {
  m_page = page;
  m_item = item;
  if (m_hWnd) Invalidate(false);
}

void CSymbolPreview::DrawItem(DRAWITEMSTRUCT* di) {
  const int width = di->rcItem.right - di->rcItem.left;
  const int height = di->rcItem.bottom - di->rcItem.top;
  if (width <= 0 || height <= 0) return;
  CDibCanvas canvas;
  canvas.Resize(width, height, false);
  canvas.FillRect(RECT{0, 0, width, height}, kGrey);
  if (m_page && m_item && g_settings) {
    auto lock = g_settings->ReadLock();
    CMapSym& item = *m_item;
    const RECT kept = item.rect;
    const uint8_t visible = item.visible;
    // Only an item with an empty rectangle is laid out for the button; others keep the size they
    // have on the map.
    if (kept.right <= kept.left || kept.bottom <= kept.top) item.Layout(&canvas, m_page, width, height);
    const int w = item.rect.right - item.rect.left;
    const int h = item.rect.bottom - item.rect.top;
    // Centred at its own size: 60 wide on a 200 wide button runs from 70 to 130.
    item.rect = RECT{(width - w) / 2, (height - h) / 2, (width - w) / 2 + w, (height - h) / 2 + h};
    // A hidden symbol is still shown here while it is edited.
    item.visible = 1;
    item.Draw(&canvas, m_page, true);
    if (item.id == kRadarItem) DrawSampleTraffic(canvas, *m_page, item.rect);
    item.rect = kept;
    item.visible = visible;
  }
  if (HDC source = canvas.GetDC()) BitBlt(di->hDC, di->rcItem.left, di->rcItem.top, width, height, source, 0, 0, SRCCOPY);
}

void LayoutInMapView(CMapPage& page, CMapSym& item) {
  int32_t width = 0, height = 0;
  if (!CMapView::PaneSize(width, height)) return;
  CDibCanvas canvas;
  // Layout needs a canvas, but nothing is drawn on this one, so one pixel is enough.
  canvas.Resize(1, 1, false);
  auto lock = g_settings->WriteLock();
  // Must come before Layout, while the rectangle still holds the item's present corner.
  if (!item.HasAnchorOffsets()) item.SetAnchorFrom(item.rect.left, item.rect.top, width, height);
  item.Layout(&canvas, &page, width, height);
}
