/*
 * Draws the glide marker, its chevrons and up to four text lines beside it, from the lines, marker
 * and colour that Update left behind. Layout has to run before Draw, because it sets the
 * rectangle, the chevron width and the side of the screen. That side decides which edge the
 * chevrons keep to and in which direction the texts extend. The texts are measured first and then
 * shifted as one block, so that they do not hide marks of the map.
 */
#include "mapscreen/symbols/FinalGlideSym.h"

#include <algorithm>
#include <cmath>

#include "config/mappage/MapPage.h"
#include "config/settings/Settings.h"
#include "mapscreen/items/ItemText.h"
#include "mapscreen/symbols/ClearPlace.h"
#include "render/canvas/Canvas.h"
#include "render/canvas/CanvasTextFit.h"

CFinalGlideSym::CFinalGlideSym(const std::wstring& name, CSymDef* def) : CShapeSym(name, kId, def) { anchor = 0; }

void CFinalGlideSym::GetCenter(plat::POINT& out) const {
  // Both sides put the centre one radius in from their edge: a radius of 20 gives a chevron width
  // of 38, and (38 + 2) / 2 is 20 again.
  out.x = m_rightSide ? rect.right - (m_chevronWidth + 2) / 2 : rect.left + GetOutlineRadius();
  out.y = (rect.top + rect.bottom) / 2;
}

void CFinalGlideSym::Layout(CCanvas* canvas, CMapPage* page, int32_t width, int32_t height) {
  if (!page) return;
  const int32_t r = GetOutlineRadius();
  m_chevronWidth = 2 * r - 2;
  // The sample is chosen once and then kept, so the symbol's width does not jump each time the
  // first line changes its length.
  if (m_sampleText.empty()) m_sampleText = m_lines[0].empty() ? L"LINE1" : m_lines[0];
  const plat::SIZE size = mapitems::MeasureText(canvas, page->fonts[kFontSymbols], m_sampleText);
  // For a radius of 20 and a text height of 16 this is 38 / 14 + 32 + 4 = 38, so the whole symbol
  // is 76 high.
  const int32_t halfHeight = m_chevronWidth / 14 + 2 * size.cy + 4;
  const int32_t w = size.cx + 2 * r + 5;
  if (mapitems::Unplaced(rect)) {
    rect.left = 0;
    anchor = 0;
    rect.top = height / 2 - halfHeight;
    UpdateAnchorOffsets(rect.left, rect.top, width, height);
  }
  rect.right = rect.left + w;
  rect.bottom = rect.top + 2 * halfHeight;
  // The middle of the rectangle decides: left 200 and width 100 on a screen of 480 give 250
  // against 240, the right side.
  m_rightSide = rect.left + w / 2 >= width / 2;
  CMapSym::Layout(canvas, page, width, height);
}

void CFinalGlideSym::MoveTo(int32_t x, int32_t y, int32_t width, int32_t height) {
  CShapeSym::MoveTo(x, y, width, height);
  // Decided again after a move, so that a symbol dragged across the middle turns its texts inward
  // without waiting for a layout.
  m_rightSide = rect.left + (rect.right - rect.left) / 2 >= width / 2;
}

CFinalGlideSym::Chevron CFinalGlideSym::ChevronAt(int32_t i, int32_t direction, int32_t y, int32_t chevronWidth) {
  // A width of 40 gives a step of 8. Going up from y = 100, the first chevron has its base at 92
  // and its tip at 84, and the fifth has 60 and 52.
  const int32_t step = chevronWidth / 5;
  if (i >= 6) {
    // The sixth is a flat bar instead of an angle. From the fifth base at 60 it lies at 60 - 8 - 5
    // = 47, just past the fifth tip at 52.
    const int32_t flat = y - direction * step - direction * (step / 2 + 1);
    return {flat, flat};
  }
  return {y - direction * step, y - 2 * direction * step};
}

void CFinalGlideSym::DrawChevrons(CCanvas& canvas) {
  // The unknown marker is a large negative number; without this test it would be drawn as six
  // chevrons pointing down.
  if (m_marker == kNoMarker || m_marker == 0) return;
  const int32_t direction = m_marker > 0 ? 1 : -1;
  const int32_t count = std::min(std::abs(m_marker), 6);
  const int32_t x = m_rightSide ? rect.right - m_chevronWidth - 1 : rect.left + 1;
  int32_t y = (rect.top + rect.bottom) / 2;
  for (int32_t i = 1; i <= count; ++i) {
    const Chevron c = ChevronAt(i, direction, y, m_chevronWidth);
    const plat::POINT line[3] = {{x, c.base}, {x + m_chevronWidth / 2, c.tip}, {x + m_chevronWidth, c.base}};
    canvas.Polyline(line, 3, false, true, false);
    // The next chevron starts from this base and not from the tip, which nests them one step
    // apart.
    y = c.base;
  }
}

// An empty first line is skipped together with its background box. The second and third count as
// shown whatever they hold, and the fourth drops out while polar.mc is within 0.001 of zero.
bool CFinalGlideSym::LineShown(int line) const {
  if (line == 0) return !m_lines[0].empty();
  return line != 3 || std::fabs(mapitems::ProgramSettings().polar.mc) > 0.001;
}

void CFinalGlideSym::DrawLines(CCanvas& canvas, const CMapPage& page) {
  canvas.SelectStockObject(8);
  canvas.SelectStockObject(0);
  const int32_t lineHeight = GetTextSizeCanvas(canvas, m_lines[0]).cy;
  // The first three rows are centred on the marker and the fourth hangs below. With a line height
  // of 16 and the middle at 100 they start at 76, 92, 108 and 124; a hidden line leaves its row
  // free.
  const int32_t top = (rect.top + rect.bottom) / 2 - 3 * lineHeight / 2;
  const int32_t textX = m_rightSide ? rect.right - m_chevronWidth - 3 : rect.left + m_chevronWidth + 5;
  plat::RECT boxes[4]{};
  SClearPlaceInput place;
  // Starts without area at the edge next to the chevrons and grows to enclose each shown line.
  place.block = {textX, top, textX, top};
  for (int line = 0; line < 4; ++line) {
    if (!LineShown(line)) continue;
    plat::SIZE size{0, 0};
    canvas.GetTextExtent(&size, m_lines[line].c_str());
    const int32_t left = m_rightSide ? textX - size.cx : textX, y = top + line * lineHeight;
    boxes[line] = {left, y, left + size.cx, y + size.cy};
    place.block = {std::min(place.block.left, left), place.block.top, std::max(place.block.right, left + size.cx),
                   std::max(place.block.bottom, y + size.cy)};
  }
  // A thermal or another mark of the map under the texts: they move beside it.
  place.marks = m_marks;
  place.others = m_others;
  place.bounds = {0, 0, canvas.GetWidth(), canvas.GetHeight()};
  place.away = m_rightSide ? -1 : 1;
  const plat::POINT shift = ClearPlaceShift(place);
  // A second pass is needed because the shift depends on the extent of all shown lines. They move
  // by the same amount, so the rows keep their order.
  for (int line = 0; line < 4; ++line) {
    if (!LineShown(line)) continue;
    const plat::RECT box{boxes[line].left + shift.x, boxes[line].top + shift.y, boxes[line].right + shift.x,
                         boxes[line].bottom + shift.y};
    canvas.FillRectTransparent(box, 0xFFFFFF, alpha);
    canvas.SetTextColor(line == 0 ? m_line1Colour : 0);
    canvas.TextOut(box.left, box.top, 0, nullptr, m_lines[line].c_str(), outline ? 2 : 0);
  }
  canvas.SetTextColor(0);
}

void CFinalGlideSym::Draw(CCanvas* canvas, CMapPage* page, bool force) {
  if (!canvas || !page) return;
  if (m_marker == kNoMarker) {
    // Nothing known: the marker hollow and grey, no chevrons.
    if (UpdateOutline() && !GetScreenPoints().empty()) {
      canvas->SelectStockObject(5);
      canvas->SetPenWidth(1);
      canvas->SetPenColor(kNoDataColour);
      canvas->Polygon(GetScreenPoints().data(), static_cast<int>(GetScreenPoints().size()), false, false);
    }
  } else {
    canvas->SelectStockObject(4);
    CShapeSym::Draw(canvas, page, force);
  }
  page->fonts[kFontSymbols].SelectInto(canvas);
  mapitems::ProgramSettings().styles[kStyleOutline].SelectPen(canvas);
  DrawChevrons(*canvas);
  DrawLines(*canvas, *page);
}

bool CFinalGlideSym::HitTest(CMapPage* page, plat::POINT point, bool tolerant) {
  if (!IsVisible(page) || !IsClickable(page)) return false;
  plat::RECT box = GetOutlineBounds();
  const auto inflate = [&box](int32_t by) { box = {box.left - by, box.top - by, box.right + by, box.bottom + by}; };
  // Outline bounds under 4 pixels either way give too little to touch, so the whole rectangle
  // grown by 4 stands in. A tolerant test adds 8 more on each side.
  if (box.right - box.left < 4 || box.bottom - box.top < 4) {
    box = rect;
    inflate(4);
  }
  if (tolerant) inflate(8);
  return point.x >= box.left && point.x < box.right && point.y >= box.top && point.y < box.bottom;
}

bool CFinalGlideSym::NeedsLayout(uint32_t changes, CMapPage* page, int32_t pageIndex) {
  return mapitems::SymbolsFontChanged(changes, page, pageIndex);
}

void CFinalGlideSym::CopyFrom(const CMapSym& other) {
  CShapeSym::CopyFrom(other);
  const auto* glide = dynamic_cast<const CFinalGlideSym*>(&other);
  // Another kind of symbol hands over just what the base class copies.
  if (!glide || glide == this) return;
  m_sampleText = glide->m_sampleText;
  for (int i = 0; i < 4; ++i) m_lines[i] = glide->m_lines[i];
  m_marker = glide->m_marker;
  m_chevronWidth = glide->m_chevronWidth;
  m_rightSide = glide->m_rightSide;
}
