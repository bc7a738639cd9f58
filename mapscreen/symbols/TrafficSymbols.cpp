/*
 * Draws one traffic target as the outline of its aircraft type, using a symbol set made on the
 * first draw and kept until the source is destroyed.
 */
#include "mapscreen/symbols/TrafficSymbols.h"

#include "core/style/PenBrush.h"
#include "flight/traffic/Rp.h"
#include "mapscreen/symbols/KestraSym.h"
#include "render/canvas/Canvas.h"

namespace {
constexpr plat::COLORREF kStalePen = 0x808080;
}  // namespace

CTrafficSymbols::CTrafficSymbols() = default;

CTrafficSymbols::~CTrafficSymbols() { delete m_set; }

bool CTrafficSymbols::DrawSymbol(CCanvas& canvas, const CMapPage& page, const CRp& target, plat::POINT at,
                                 double turn, double size, plat::COLORREF fill, bool stale) {
  if (!m_set) m_set = new CKestraSymSet;
  CKestraSym* symbol = m_set->GetForType(target.aircraftType);
  // False tells the caller that nothing was drawn for this aircraft type.
  if (!symbol || !symbol->GetDef()) return false;
  // The page is only read; the item interface takes it as it takes every page.
  auto* mutablePage = const_cast<CMapPage*>(&page);
  symbol->SetFactor(size);
  // The cleared rect drops the place of the symbol's previous draw, and CenterOn runs after Layout
  // so that the target's point decides the final place.
  symbol->rect = {0, 0, 0, 0};
  symbol->Layout(&canvas, mutablePage, canvas.GetWidth(), canvas.GetHeight());
  symbol->CenterOn(at, canvas.GetWidth(), canvas.GetHeight());
  CPenBrush style;
  style.SetPenWidth(1);
  style.SetPenColor(stale ? kStalePen : 0x000000);
  style.SetBrushColor(fill);
  style.SetFillAlpha(stale ? 255 : 0);
  symbol->DrawTrafficIn(&canvas, mutablePage, &style, 0, turn);
  return true;
}

ITrafficSymbolSource* MapTrafficSymbols() {
  static CTrafficSymbols symbols;
  return &symbols;
}
