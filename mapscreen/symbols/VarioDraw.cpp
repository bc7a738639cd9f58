// The vario's picture: the scale that widens toward plus and minus 5 m/s,
// the climb bar, the numbers and the two average markers.
#include <cmath>

#include "config/mappage/MapPage.h"
#include "core/geo/UnitConverter.h"
#include "core/style/ScreenScale.h"
#include "core/text/FormatText.h"
#include "mapscreen/symbols/SymbolText.h"
#include "mapscreen/symbols/VarioSym.h"
#include "render/canvas/Canvas.h"

// The measures Draw works out once from rect and the sizes Layout left, so that scale, bar,
// numbers and markers share the same axis and zero line. Screen y grows downward, so a climb lies
// at zero minus its offset.
struct CVarioSym::Geometry {
  int32_t top;    // scale top
  int32_t bottom;
  int32_t zero;   // the zero line
  int32_t x0;     // the axis
  int32_t dir;    // +1: the scale opens to the right
  int32_t half;   // half a character
};

namespace {

void Line(CCanvas& canvas, int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
  canvas.MoveTo(x1, y1);
  canvas.LineTo(x2, y2);
}

}  // namespace

void CVarioSym::DrawScale(CCanvas& canvas, const Geometry& g) const {
  const int32_t d = g.dir;
  // The outline has its waist at the zero line, m_barWidth wide, and opens to m_scaleWidth at both
  // ends. With m_type 1 the two widths are equal and it becomes a plain rectangle.
  const plat::POINT shape[6] = {{g.x0, g.top},
                                {g.x0, g.bottom},
                                {g.x0 + d * m_scaleWidth, g.bottom},
                                {g.x0 + d * m_barWidth, g.zero},
                                {g.x0 + d * m_scaleWidth, g.top},
                                {g.x0, g.top}};
  canvas.FillPolygonTransparent(shape, 6, 0xFFFFFF, alpha);
  m_frameStyle.SelectInto(&canvas);
  Line(canvas, g.x0, g.top, g.x0, g.bottom);
  const plat::POINT zero[2] = {{g.x0, g.zero}, {g.x0 + d * 2 * m_barWidth, g.zero}};
  canvas.Polyline(zero, 2, false, true, false);
  for (int i = 1; i <= 4; ++i) {
    const ScalePoint s = ValueToScale(i);
    Line(canvas, g.x0, g.zero - s.offset, g.x0 + d * s.width, g.zero - s.offset);
    Line(canvas, g.x0, g.zero + s.offset, g.x0 + d * s.width, g.zero + s.offset);
  }
}

void CVarioSym::DrawBar(CCanvas& canvas, const Geometry& g) const {
  const double v = m_current;
  if (v == kUnset || std::fabs(v) > 10) return;
  // The bar runs from a to e. Up to 5 m/s it starts at zero; beyond that its foot leaves the zero
  // line by the excess, so 7 m/s fills 2 to 5 and -7 fills -2 to -5. At 10 foot and top meet, and
  // anything above is not drawn.
  double a = 0, e = v;
  if (v > 5) a = v - 5, e = 5;
  if (v < -5) a = v + 5, e = -5;
  const ScalePoint sa = ValueToScale(a), se = ValueToScale(e);
  const int32_t d = g.dir;
  const plat::POINT bar[4] = {{g.x0, g.zero - sa.offset},
                              {g.x0 + d * sa.width, g.zero - sa.offset},
                              {g.x0 + d * se.width, g.zero - se.offset},
                              {g.x0, g.zero - se.offset}};
  m_frameStyle.SelectInto(&canvas);
  canvas.Polygon(bar, 4, false, false);
  // The ticks the bar covers, in white on its side of the zero line.
  m_tickStyle.SelectInto(&canvas);
  // Offsets of a sinking bar are negative while those of the ticks are positive, hence the
  // absolute values; side then puts the ticks above or below zero.
  const int32_t low = std::min(std::abs(sa.offset), std::abs(se.offset));
  const int32_t high = std::max(std::abs(sa.offset), std::abs(se.offset));
  const int32_t side = v >= 0 ? -1 : 1;
  for (int i = 1; i <= 4; ++i) {
    const ScalePoint s = ValueToScale(i);
    if (s.offset < low || s.offset > high) continue;
    Line(canvas, g.x0, g.zero + side * s.offset, g.x0 + d * s.width, g.zero + side * s.offset);
  }
  m_frameStyle.SelectInto(&canvas);
}

void CVarioSym::DrawNumbers(CCanvas& canvas, const Geometry& g) const {
  // Labels stay at whole m/s positions and only their numbers change. In other units each m/s
  // counts as 2, a rounded value: 5 m/s is about 984 feet per minute and reads 10 under the "100x"
  // legend.
  const bool metres = std::fabs(mapsymbols::Units().Quantity(EQuantity::VertSpeed).factor - 1.0) <= 1e-8;
  const int32_t step = metres ? 1 : 2;
  const int32_t xl = g.x0 - g.dir * g.half;
  const auto label = [&](const std::wstring& text, int32_t y) {
    plat::SIZE size{0, 0};
    canvas.GetTextExtent(&size, text.c_str());
    const int32_t x = g.dir > 0 ? xl - size.cx : xl;
    canvas.TextOut(x, y - size.cy / 2, 4, &rect, text.c_str(), outline ? 2 : 0);
    return size.cy;
  };
  const int32_t zeroHeight = label(L"0", g.zero);
  // When 1 m/s takes fewer pixels than a line of text, neighbouring labels would overlap, so only
  // 0 and both 5s remain. With 16 pixel text, factor 2 gives 16 and shows all, factor 1 gives 8
  // and does not.
  const bool crowded = ValueToScale(1).offset < zeroHeight;
  for (int i = 1; i <= 5; ++i) {
    if (crowded && i != 5) continue;
    const std::wstring text = FormattedText(L"%d", i * step);
    const int32_t offset = ValueToScale(i).offset;
    label(text, g.zero - offset);
    label(text, g.zero + offset);
  }
}

void CVarioSym::DrawMarkers(CCanvas& canvas, const CMapPage& page, const Geometry& g) const {
  const int32_t d = g.dir, cw = m_charWidth, half = g.half;
  if (m_thermal != kUnset) {
    m_thermalStyle.SelectInto(&canvas);
    // ValueToScale stops at 5 m/s, so a stronger thermal keeps its marker at the end of the scale.
    // The shape is a thin bar from the axis with a taller head.
    const int32_t y = g.zero - ValueToScale(m_thermal).offset, s = ScaleX(2);
    const int32_t xe = g.x0 + d * (cw - s);
    const plat::POINT marker[8] = {{g.x0, y + s},           {xe, y + s},           {xe, y + s + half},
                                   {xe + d * 2 * s, y + s + half}, {xe + d * 2 * s, y - s - half}, {xe, y - s - half},
                                   {xe, y - s},             {g.x0, y - s}};
    canvas.Polygon(marker, 8, false, false);
  }
  if (m_average != kUnset) {
    m_averageStyle.SelectInto(&canvas);
    const int32_t y = g.zero - ValueToScale(m_average).offset;
    const plat::POINT diamond[4] = {
        {g.x0, y}, {g.x0 + d * (half + 1), y - half}, {g.x0 + d * (cw + 1), y}, {g.x0 + d * half, y + half}};
    canvas.Polygon(diamond, 4, false, false);
  }
  std::wstring value;
  mapsymbols::Units().FormatVario(value, m_average, false);
  page.fonts[kFontNavBoxLine1].SelectInto(&canvas);
  plat::SIZE size{0, 0};
  canvas.GetTextExtent(&size, value.c_str());
  // The value goes on the side the scale opens to, clear of the waist and just above the zero
  // line.
  const int32_t x = m_leftHalf ? g.x0 + m_barWidth + half : g.x0 - (m_barWidth + half + size.cx);
  const int32_t y = g.zero - size.cy - 3;
  const plat::RECT box{x, y, x + size.cx + 2, y + size.cy + 2};
  canvas.TextOut(x, y, 4, &box, value.c_str(), outline ? 2 : 0);
}

void CVarioSym::Draw(CCanvas* canvas, CMapPage* page, bool) {
  if (!canvas || !page) return;
  canvas->SelectStockObject(8);
  canvas->SelectStockObject(4);
  // Selected before the first measuring, as unitSize and the label sizes depend on it.
  page->fonts[kFontSymbols].SelectInto(canvas);
  canvas->SetTextColor(0);
  const std::wstring unit = VarioUnitText();
  plat::SIZE unitSize{0, 0};
  canvas->GetTextExtent(&unitSize, unit.c_str());
  if (m_legend) canvas->TextOut((rect.left + rect.right - unitSize.cx) / 2, rect.top, 4, &rect, unit.c_str(), outline ? 2 : 0);
  Geometry g{};
  // One and a half text lines are kept free for the unit even without the legend.
  g.top = rect.top + 3 * unitSize.cy / 2;
  g.bottom = g.top + 2 * ValueToScale(5).offset;
  g.zero = (g.top + g.bottom) / 2;
  const int32_t room = (m_legend ? 3 * m_charWidth : 0) / 2;
  g.dir = m_leftHalf ? 1 : -1;
  g.x0 = m_leftHalf ? rect.left + room + 2 : rect.right - room - 2;
  g.half = m_charWidth / 2;
  DrawScale(*canvas, g);
  DrawBar(*canvas, g);
  if (m_legend) DrawNumbers(*canvas, g);
  DrawMarkers(*canvas, *page, g);
}
