#include "settings/symbols/SymbolPreview.h"

#include "config/items/MapSym.h"
#include "config/mappage/MapPage.h"
#include "config/settings/Settings.h"
#include "mapscreen/view/MapView.h"
#include "platform/ui/gfx/gdi.h"
#include "render/canvas/DibCanvas.h"

using namespace plat;

namespace {
constexpr COLORREF kGrey = 0xC0C0C0;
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
    if (kept.right <= kept.left || kept.bottom <= kept.top) item.Layout(&canvas, m_page, width, height);
    const int w = item.rect.right - item.rect.left;
    const int h = item.rect.bottom - item.rect.top;
    item.rect = RECT{(width - w) / 2, (height - h) / 2, (width - w) / 2 + w, (height - h) / 2 + h};
    item.visible = 1;
    item.Draw(&canvas, m_page, true);
    item.rect = kept;
    item.visible = visible;
  }
  if (HDC source = canvas.GetDC()) BitBlt(di->hDC, di->rcItem.left, di->rcItem.top, width, height, source, 0, 0, SRCCOPY);
}

void LayoutInMapView(CMapPage& page, CMapSym& item) {
  int32_t width = 0, height = 0;
  if (!CMapView::PaneSize(width, height)) return;
  CDibCanvas canvas;
  canvas.Resize(1, 1, false);
  auto lock = g_settings->WriteLock();
  if (!item.HasAnchorOffsets()) item.SetAnchorFrom(item.rect.left, item.rect.top, width, height);
  item.Layout(&canvas, &page, width, height);
}
