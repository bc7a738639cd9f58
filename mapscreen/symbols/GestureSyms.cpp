#include "mapscreen/symbols/GestureSyms.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "config/mappage/MapPage.h"
#include "core/geo/UnitConverter.h"
#include "core/style/ScreenScale.h"
#include "core/text/NumberText.h"
#include "mapscreen/items/ItemText.h"
#include "mapscreen/symbols/SymbolText.h"
#include "render/canvas/Canvas.h"

namespace {

constexpr double kTwoPi = 2 * std::numbers::pi;
int32_t Round(double v) { return static_cast<int32_t>(RoundHalfAway(v)); }

void Unshown(CMapSym& item) {
  item.visible = 0;
  item.clickable = 0;
  item.persistent = 0;
  item.anchor = 0;
}

bool Overlap(const plat::RECT& a, const plat::RECT& b) {
  return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

}  // namespace

CDragSym::CDragSym() : CMapSym(L"DragSym", kId) { Unshown(*this); }

void CDragSym::Draw(CCanvas* canvas, CMapPage*, bool) {
  if (!canvas) return;
  canvas->SelectStockObject(4);
  canvas->SelectStockObject(7);
  canvas->Rectangle(rect);
}

void CDragSym::BeginDrag(const plat::RECT& itemRect, plat::POINT point) {
  m_origin = itemRect;
  m_start = m_current = point;
}

void CDragSym::GetDragStart(plat::RECT& itemRect, plat::POINT& point) const {
  itemRect = m_origin;
  point = m_start;
}

void CDragSym::Snap(const plat::RECT& reference) {
  const auto shift = [this](int32_t dx, int32_t dy) {
    rect = {rect.left + dx, rect.top + dy, rect.right + dx, rect.bottom + dy};
    m_current.x += dx;
    m_current.y += dy;
  };
  if (std::abs(reference.left - rect.left) < kSnapPx) shift(reference.left - rect.left, 0);
  if (std::abs(reference.right - rect.right) < kSnapPx) shift(reference.right - rect.right, 0);
  if (std::abs(reference.top - rect.top) < kSnapPx) shift(0, reference.top - rect.top);
  if (std::abs(reference.bottom - rect.bottom) < kSnapPx) shift(0, reference.bottom - rect.bottom);
}

void CDragSym::DragTo(int32_t x, int32_t y, CMapPage* page) {
  m_current = {x, y};
  const int32_t dx = x - m_start.x, dy = y - m_start.y;
  rect = {m_origin.left + dx, m_origin.top + dy, m_origin.right + dx, m_origin.bottom + dy};
  const bool known = m_screenWidth > 0 && m_screenHeight > 0;
  Snap({0, 0, known ? m_screenWidth : ScaleX(240), known ? m_screenHeight : ScaleY(268)});
  if (!page) return;
  const int32_t gap = ScaleMin(8);
  for (uint16_t index : page->order) {
    const CMapSym* item = index < page->items.size() ? page->items[index] : nullptr;
    if (!item || item == this || !item->IsVisible(page)) continue;
    const plat::RECT& r = item->rect;
    if (!Overlap(rect, {r.left - gap, r.top - gap, r.right + gap, r.bottom + gap})) continue;
    // Edges exchanged: the frame comes to lie beside the item.
    Snap({r.right, r.bottom, r.left, r.top});
  }
}

void CDragSym::CopyFrom(const CMapSym& other) {
  CMapSym::CopyFrom(other);
  const auto* drag = dynamic_cast<const CDragSym*>(&other);
  if (!drag || drag == this || other.id != kId) return;
  m_origin = drag->m_origin;
  m_start = drag->m_start;
  m_current = drag->m_current;
}

CSimArrowSym::CSimArrowSym() : CMapSym(L"SimArrowSym", kId) { Unshown(*this); }

void CSimArrowSym::Layout(CCanvas* canvas, CMapPage* page, int32_t, int32_t) {
  if (!page) return;
  m_textHeight = mapitems::MeasureText(canvas, page->fonts[kFontSymbols], L"H").cy;
  m_margin = 2;
}

void CSimArrowSym::UpdateRect() {
  const int32_t grow = m_margin + m_textHeight + 1;
  rect = {std::min(m_start.x, m_end.x) - grow, std::min(m_start.y, m_end.y) - grow,
          std::max(m_start.x, m_end.x) + grow, std::max(m_start.y, m_end.y) + grow};
}

void CSimArrowSym::SetStart(int32_t x, int32_t y) {
  m_start = {x, y};
  UpdateRect();
}

void CSimArrowSym::SetEnd(int32_t x, int32_t y) {
  m_end = {x, y};
  UpdateRect();
}

void CSimArrowSym::SetCourse(double mapAngle, double screenAngle, double speed) {
  m_mapAngle = mapAngle;
  m_screenAngle = screenAngle;
  m_speed = speed;
  UpdateRect();
}

void CSimArrowSym::GetResult(double& course, double& speed) const {
  course = m_screenAngle + m_mapAngle;
  while (course >= kTwoPi) course -= kTwoPi;
  speed = m_speed;
}

void CSimArrowSym::PaintAlong(CCanvas& canvas, const std::wstring& text, int32_t across) const {
  plat::SIZE size{0, 0};
  canvas.GetTextExtent(&size, text.c_str());
  const double length = std::hypot(m_end.x - m_start.x, m_end.y - m_start.y);
  if (!(length > size.cx)) return;
  // The direction the text runs, tenths of a degree counter-clockwise.
  const int32_t e = ((4500 - Round(m_screenAngle * 1800 / std::numbers::pi)) % 3600 + 3600) % 3600;
  const double phi = e * std::numbers::pi / 1800;
  const double along = (Round(length) - size.cx) / 2.0;
  const int32_t x = m_start.x + Round(along * std::cos(phi) - across * std::sin(phi));
  const int32_t y = m_start.y - Round(across * std::cos(phi) + along * std::sin(phi));
  canvas.TextOut(x, y, 0, nullptr, text.c_str(), outline ? 2 : 0);
}

void CSimArrowSym::Paint(CCanvas& canvas, const CMapPage& page) const {
  canvas.SelectStockObject(7);
  const plat::POINT line[2] = {m_start, m_end};
  canvas.Polyline(line, 2, false, false, false);
  page.fonts[kFontSymbols].SelectInto(&canvas);
  canvas.SetTextColor(0);
  std::wstring course, speed;
  mapsymbols::Units().FormatBearing(course, m_mapAngle + m_screenAngle, true, false, false);
  mapsymbols::Units().FormatSpeed(speed, L"%.0f", m_speed, false);
  PaintAlong(canvas, course, m_margin + m_textHeight);
  PaintAlong(canvas, speed, -m_margin);
}

void CSimArrowSym::CopyFrom(const CMapSym& other) {
  CMapSym::CopyFrom(other);
  const auto* arrow = dynamic_cast<const CSimArrowSym*>(&other);
  if (!arrow || arrow == this || other.id != kId) return;
  m_start = arrow->m_start;
  m_end = arrow->m_end;
  m_mapAngle = arrow->m_mapAngle;
  m_screenAngle = arrow->m_screenAngle;
  m_speed = arrow->m_speed;
  m_textHeight = arrow->m_textHeight;
  m_margin = arrow->m_margin;
}
