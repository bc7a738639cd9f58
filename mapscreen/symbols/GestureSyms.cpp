/*
 * Holds the two symbols that follow a finger: a frame for an item being dragged, and a line that
 * sets a course and speed. For the frame, BeginDrag records where the drag began, and DragTo
 * derives the new rectangle from that and snaps it to the screen and to nearby items. For the
 * line, the end points and the course are set separately, PaintOnDc writes the figures along it
 * and GetResult reads them back. Its Layout supplies the text height on which the covered area and
 * the text positions depend.
 */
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
#include "platform/ui/gfx/gdi.h"
#include "render/canvas/Canvas.h"

namespace {

constexpr double kGestureSymsTwoPi = 2 * std::numbers::pi;
int32_t GestureSymsRound(double v) { return static_cast<int32_t>(RoundHalfAway(v)); }

void Unshown(CMapSym& item) {
  item.visible = 0;
  item.clickable = 0;
  item.persistent = 0;
  item.anchor = 0;
}

bool GestureSymsOverlap(const plat::RECT& a, const plat::RECT& b) {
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

void CDragSym::PaintOnDc(plat::HDC dc) const {
  if (!dc) return;
  plat::SelectObject(dc, plat::GetStockObject(plat::BLACK_BRUSH));
  plat::SelectObject(dc, plat::GetStockObject(plat::BLACK_PEN));
  plat::Rectangle(dc, rect.left, rect.top, rect.right, rect.bottom);
}

// Just remembers the starting state; the frame's own rectangle changes with the first DragTo.
void CDragSym::BeginDrag(const plat::RECT& itemRect, plat::POINT point) {
  m_origin = itemRect;
  m_start = m_current = point;
}

void CDragSym::GetDragStart(plat::RECT& itemRect, plat::POINT& point) const {
  itemRect = m_origin;
  point = m_start;
}

void CDragSym::Snap(const plat::RECT& reference) {
  // The current point moves along with the frame, so the two keep their distance after a snap.
  const auto shift = [this](int32_t dx, int32_t dy) {
    rect = {rect.left + dx, rect.top + dy, rect.right + dx, rect.bottom + dy};
    m_current.x += dx;
    m_current.y += dy;
  };
  // Each test sees the rectangle as the previous one left it. If both the left and the right edge
  // are close, the right one is matched last and wins; top and bottom behave alike.
  if (std::abs(reference.left - rect.left) < kSnapPx) shift(reference.left - rect.left, 0);
  if (std::abs(reference.right - rect.right) < kSnapPx) shift(reference.right - rect.right, 0);
  if (std::abs(reference.top - rect.top) < kSnapPx) shift(0, reference.top - rect.top);
  if (std::abs(reference.bottom - rect.bottom) < kSnapPx) shift(0, reference.bottom - rect.bottom);
}

void CDragSym::DragTo(int32_t x, int32_t y, CMapPage* page) {
  m_current = {x, y};
  // Measured from the start of the drag and not from the last rectangle, so earlier snaps do not
  // add up and the frame comes loose once the finger has moved far enough.
  const int32_t dx = x - m_start.x, dy = y - m_start.y;
  rect = {m_origin.left + dx, m_origin.top + dy, m_origin.right + dx, m_origin.bottom + dy};
  const bool known = m_screenWidth > 0 && m_screenHeight > 0;
  // The screen edges come first, with a scaled 240 by 268 in their place until the real size is
  // known. Items snapped to later can therefore pull the frame off a screen edge.
  Snap({0, 0, known ? m_screenWidth : ScaleX(240), known ? m_screenHeight : ScaleY(268)});
  if (!page) return;
  const int32_t gap = ScaleMin(8);
  for (uint16_t index : page->order) {
    const CMapSym* item = index < page->items.size() ? page->items[index] : nullptr;
    if (!item || item == this || !item->IsVisible(page)) continue;
    const plat::RECT& r = item->rect;
    // Just items within the gap attract the frame: with a gap of 8, an item from 100 to 200
    // reaches from 92 to 208. The rectangle tested already includes the snaps to earlier items.
    if (!GestureSymsOverlap(rect, {r.left - gap, r.top - gap, r.right + gap, r.bottom + gap})) continue;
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
  // The figures stand beside the line, so the area grows by their height on all sides: margin 2
  // and text height 16 give 19.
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
  // The sum of the two angles is brought below a full turn: 4 + 5 = 9 becomes about 2.72.
  course = m_screenAngle + m_mapAngle;
  while (course >= kGestureSymsTwoPi) course -= kGestureSymsTwoPi;
  speed = m_speed;
}

void CSimArrowSym::PaintAlong(plat::HDC dc, const std::wstring& text, int32_t across, double phi) const {
  plat::SIZE size{0, 0};
  plat::GetTextExtentPoint32(dc, text.c_str(), static_cast<int>(text.size()), &size);
  const double length = std::hypot(m_end.x - m_start.x, m_end.y - m_start.y);
  // A text that would not fit within the line is left out.
  if (!(length > size.cx)) return;
  // Centres the text on the line: length 100 and width 40 leave 30 before it.
  const double along = (GestureSymsRound(length) - size.cx) / 2.0;
  // Turns the offsets along and across the line into screen pixels. Screen y grows downward, hence
  // the subtraction; on a level line running right, a positive across lies above it.
  const int32_t x = m_start.x + GestureSymsRound(along * std::cos(phi) - across * std::sin(phi));
  const int32_t y = m_start.y - GestureSymsRound(across * std::cos(phi) + along * std::sin(phi));
  plat::ExtTextOut(dc, x, y, 0, nullptr, text.c_str(), static_cast<plat::UINT>(text.size()), nullptr);
}

void CSimArrowSym::PaintOnDc(plat::HDC dc, const CMapPage* page) const {
  if (!dc || !page) return;
  plat::SelectObject(dc, plat::GetStockObject(plat::BLACK_PEN));
  const plat::POINT line[2] = {m_start, m_end};
  plat::Polyline(dc, line, 2);
  plat::SetBkMode(dc, plat::TRANSPARENT);
  // The text runs along the line: escapement in tenths of a degree, counter-clockwise.
  const int32_t e = ((4500 - GestureSymsRound(m_screenAngle * 1800 / std::numbers::pi)) % 3600 + 3600) % 3600;
  plat::LOGFONTW logFont{};
  page->fonts[kFontSymbols].GetLogFont(&logFont);
  // GDI's default graphics mode expects both angles to be equal.
  logFont.lfEscapement = logFont.lfOrientation = e;
  plat::HFONT font = plat::CreateFontIndirect(&logFont);
  plat::HGDIOBJ previous = plat::SelectObject(dc, font);
  plat::SetTextColor(dc, page->fonts[kFontSymbols].GetColor());
  // The text angle in radians, counter-clockwise from level: a screen angle of 90 degrees gives
  // 4500 - 900 = 3600, reduced to 0, and a screen angle of 0 gives 900, straight up.
  const double phi = e * std::numbers::pi / 1800;
  std::wstring course, speed;
  mapsymbols::Units().FormatBearing(course, m_mapAngle + m_screenAngle, true, false, false);
  mapsymbols::Units().FormatSpeed(speed, L"%.0f", m_speed, false);
  // Text hangs down from its reference point, so the course needs its own height on top of the
  // margin to stand above the line, while the speed starts a margin below it.
  PaintAlong(dc, course, m_margin + m_textHeight, phi);
  PaintAlong(dc, speed, -m_margin, phi);
  // A font must not be deleted while the device context still has it selected, so the previous one
  // goes back first.
  plat::SelectObject(dc, previous);
  plat::DeleteObject(font);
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
  // Height and margin are copied as well, so the copy can compute its area before it has had a
  // layout.
  m_textHeight = arrow->m_textHeight;
  m_margin = arrow->m_margin;
}
