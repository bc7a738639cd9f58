/*
 * Paints the owner-drawn preview into an off-screen canvas and copies it to the button in one
 * step. The map picture goes in first, then two sample navboxes are laid out, placed and drawn
 * over it. The dialog writes its current choices into the second sample on each paint, so
 * invalidating the button is enough to show a change.
 */
#include "settings/navboxes/NavBoxPreview.h"

#include "config/mappage/MapPage.h"
#include "config/settings/Settings.h"
#include "core/locale/Localization.h"
#include "mapscreen/navbox/MapNavBox.h"
#include "mapscreen/view/MapBackground.h"
#include "mapscreen/view/MapView.h"
#include "platform/ui/gfx/gdi.h"
#include "render/canvas/DibCanvas.h"
#include "settings/navboxes/NavBoxPropDlg.h"

using namespace plat;

namespace {

// The map the pilot sees (the "Map" thread's picture of the view) shrunk
// into the preview; false while there is none.
bool DrawMapPicture(CDibCanvas& canvas, const CMapPage& page, int width, int height) {
  // The map is rendered at the size of the real pane and shrunk afterwards, so it keeps the pane's
  // extent. A negative result from GetBackground leaves the preview canvas white.
  IMapBackground* source = GetMapBackground();
  CMapView* view = GetMapView();
  int32_t paneWidth = 0, paneHeight = 0;
  if (!source || !view || !CMapView::PaneSize(paneWidth, paneHeight) || paneWidth <= 0 || paneHeight <= 0)
    return false;
  CDibCanvas map;
  map.Resize(paneWidth, paneHeight, false);
  const RECT whole{0, 0, paneWidth, paneHeight};
  map.FillRect(whole, 0xFFFFFF);
  if (source->GetBackground(map, view->GetProjection(), whole, page, true, true) < 0) return false;
  HDC target = canvas.GetDC(), picture = map.GetDC();
  return target && picture && StretchBlt(target, 0, 0, width, height, picture, 0, 0, paneWidth, paneHeight, SRCCOPY);
}

}  // namespace

CBgMapButton::CBgMapButton(CNavBoxPropDlg& dialog) : m_dialog(dialog) {}

CBgMapButton::~CBgMapButton() {
  // The samples are made on the first paint that has a current page, so both may still be null
  // here.
  for (CMapNavBox* box : {m_plain, m_chosen})
    if (box) box->Release();
}

void CBgMapButton::MakeSamples() {
  m_plain = new CMapNavBox(0, L"Time", 31, L"Local time (Time)", 45214, true);
  m_chosen = new CMapNavBox(0, L"GPS", 52, L"GPS status (GPS)", 45344, true);
  for (CMapNavBox* box : {m_plain, m_chosen}) {
    box->name = TranslatedText(65531, L"Title");
    box->SetLine1(TranslatedText(65530, L"Data"));
  }
  m_plain->SetLine2(TranslatedText(46031, L"Default"));
  m_chosen->SetLine2(TranslatedText(65529, L"Units"));
}

void CBgMapButton::DrawItem(DRAWITEMSTRUCT* di) {
  const int width = di->rcItem.right - di->rcItem.left;
  const int height = di->rcItem.bottom - di->rcItem.top;
  // A button without area has nothing to paint, and the canvas is not sized for it.
  if (width <= 0 || height <= 0) return;
  CDibCanvas canvas;
  canvas.Resize(width, height, false);
  canvas.FillRect(RECT{0, 0, width, height}, 0xFFFFFF);
  CMapPage* page = nullptr;
  if (g_settings && g_settings->GetCurrentPage(page) && page) {
    DrawMapPicture(canvas, *page, width, height);
    if (!m_plain) MakeSamples();
    auto lock = g_settings->ReadLock();
    // The rectangle is emptied so that Layout starts from the same state on each paint, not from
    // the last position.
    m_plain->rect = RECT{0, 0, 0, 0};
    m_plain->Layout(&canvas, page, width, height);
    // Layout gives the height needed to rest the box on the lower edge: 20 high in a preview of
    // 80, its top is at 60.
    const int plainHeight = m_plain->rect.bottom - m_plain->rect.top;
    m_plain->MoveTo(0, height - plainHeight, width, height);
    // Comes before Layout, so that the size measured is that of the current choices. A property
    // the dialog leaves open keeps what the sample had before.
    m_dialog.PreviewChoices(*m_chosen);
    m_chosen->rect = RECT{0, 0, 0, 0};
    m_chosen->Layout(&canvas, page, width, height);
    const int w = m_chosen->rect.right - m_chosen->rect.left, h = m_chosen->rect.bottom - m_chosen->rect.top;
    // Centred: a box 60 wide in a preview of 200 starts at 70.
    m_chosen->MoveTo((width - w) / 2, (height - h) / 2, width, height);
    m_plain->Draw(&canvas, page, true);
    m_chosen->Draw(&canvas, page, true);
  }
  // Outside the page check, so without a current page the button is still painted, in plain white.
  if (HDC source = canvas.GetDC()) BitBlt(di->hDC, di->rcItem.left, di->rcItem.top, width, height, source, 0, 0, SRCCOPY);
}
