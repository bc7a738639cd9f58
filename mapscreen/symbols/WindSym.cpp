/*
 * Shows the wind as an arrow over a line of text. Update turns a fix into the text and the arrow's
 * angle, Layout sizes a square for the arrow with the text line below, and Draw paints both,
 * leaving out the arrow when no direction is known. GetCenter relies on m_radius, which Layout
 * sets.
 */
#include "mapscreen/symbols/WindSym.h"

#include <algorithm>
#include <numbers>

#include "config/mappage/MapPage.h"
#include "core/geo/UnitConverter.h"
#include "input/fix/GpsFix.h"
#include "mapscreen/items/ItemText.h"
#include "mapscreen/symbols/DirectionSyms.h"
#include "mapscreen/symbols/SymbolText.h"
#include "render/canvas/Canvas.h"

CWindSym::CWindSym(const std::wstring& name, CSymDef* def) : CShapeSym(name, kId, def) { anchor = 0; }

void CWindSym::GetCenter(plat::POINT& out) const {
  out.x = (rect.left + rect.right) / 2;
  out.y = rect.top + m_radius;
}

void CWindSym::Update(const CGpsFix* fix, const CFastValue*, const CTargetDataBase*, double rotation) {
  // Without a fix the last text and arrow stay.
  if (!fix) return;
  std::wstring direction, speed;
  mapsymbols::Units().FormatBearing(direction, fix->windDirection, true, true, false);
  mapsymbols::Units().FormatWind(speed, L"%02.0f", fix->windSpeed, false);
  m_text = direction + L"/" + speed;
  // A speed without a direction has nowhere to point.
  m_hasArrow = fix->windDirection != fix::kUnset;
  // Half a turn is added because the wind direction says where the wind comes from: 270 degrees on
  // an unrotated map gives an arrow toward 90.
  if (m_hasArrow) SetAngle(PositiveAngle(fix->windDirection - rotation + std::numbers::pi));
}

void CWindSym::Layout(CCanvas* canvas, CMapPage* page, int32_t width, int32_t height) {
  if (!page) return;
  m_radius = GetOutlineRadius();
  if (mapitems::Unplaced(rect)) {
    rect.left = rect.top = 5;
    anchor = 0;
    UpdateAnchorOffsets(5, 5, width, height);
  }
  rect.right = rect.left + 2 * m_radius;
  rect.bottom = rect.top + 2 * m_radius;
  const CFontDesc& font = page->fonts[kFontSymbols];
  rect.bottom += mapitems::MeasureText(canvas, font, L"H").cy - 2;
  // Measured with a sample of full length, so the width does not change with the actual wind.
  rect.right = std::max(rect.right, rect.left + mapitems::MeasureText(canvas, font, L"000\u00b0/000").cx);
  CMapSym::Layout(canvas, page, width, height);
}

void CWindSym::Draw(CCanvas* canvas, CMapPage* page, bool force) {
  if (!canvas || !page) return;
  if (m_hasArrow) {
    canvas->SelectStockObject(4);
    CShapeSym::Draw(canvas, page, force);
  }
  page->fonts[kFontSymbols].SelectInto(canvas);
  canvas->SetTextColor(0);
  plat::SIZE size{0, 0};
  canvas->GetTextExtent(&size, m_text.c_str());
  // Tied to the bottom of the rect, so the text keeps its place with or without the arrow.
  const plat::RECT box{rect.left, rect.bottom - size.cy, rect.right, rect.bottom};
  canvas->SelectStockObject(8);
  canvas->SelectStockObject(0);
  canvas->FillRectTransparent(box, 0xFFFFFF, alpha);
  canvas->TextOut((rect.left + rect.right - size.cx) / 2, box.top, 4, &box, m_text.c_str(), outline ? 2 : 0);
}

bool CWindSym::NeedsLayout(uint32_t changes, CMapPage* page, int32_t pageIndex) {
  return mapitems::SymbolsFontChanged(changes, page, pageIndex);
}

void CWindSym::CopyFrom(const CMapSym& other) {
  CShapeSym::CopyFrom(other);
  if (const auto* wind = dynamic_cast<const CWindSym*>(&other); wind && wind != this) {
    m_text = wind->m_text;
    m_radius = wind->m_radius;
    m_hasArrow = wind->m_hasArrow;
  }
}
