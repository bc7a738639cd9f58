/*
 * Holds the vario symbol's values, sizes and settings, apart from the drawing itself. Update
 * gathers the current, average and newest thermal climb; Layout turns the font's size and m_factor
 * into pixel widths and the rect. ValueToScale maps a climb to a place on the scale from those
 * sizes, so Layout must have run before it gives useful results. The settings travel through the
 * profile with ReadXml and WriteXml.
 */
#include "mapscreen/symbols/VarioSym.h"

#include <algorithm>
#include <cmath>

#include "config/mappage/MapPage.h"
#include "core/geo/UnitConverter.h"
#include "core/settings/ProfileArchive.h"
#include "core/text/NumberText.h"
#include "flight/stats/ThermalList.h"
#include "flight/trace/FlightTrace.h"
#include "input/fix/GpsFix.h"
#include "config/items/FastValue.h"
#include "mapscreen/items/ItemText.h"
#include "mapscreen/symbols/SymbolEntry.h"
#include "mapscreen/symbols/SymbolText.h"

namespace {
constexpr double kFeetPerMinute = 196.850397575795;
int32_t VarioSymRound(double v) { return static_cast<int32_t>(RoundHalfAway(v)); }
}  // namespace

std::wstring VarioUnitText() {
  const CUnitQuantity& unit = mapsymbols::Units().Quantity(EQuantity::VertSpeed);
  return (std::fabs(unit.factor - kFeetPerMinute) <= 1e-8 ? L"100x" : L"") + unit.unitName;
}

CVarioSym::CVarioSym() : CMapSym(L"VarioSym", kId) {
  visible = 0;
  alpha = 128;
  for (CPenBrush* style : {&m_frameStyle, &m_tickStyle, &m_averageStyle, &m_thermalStyle}) style->SetPenWidth(1);
  m_frameStyle.SetColor(0x000000, true, true);
  m_tickStyle.SetColor(0xFFFFFF, true, true);
  // Colours are in blue, green, red order: 0x0000FF is red and 0xFF0000 blue.
  m_averageStyle.SetBrushColor(0x0000FF);
  m_averageStyle.SetPenColor(0xFFFFFF);
  m_thermalStyle.SetBrushColor(0xFF0000);
  m_thermalStyle.SetPenColor(0xFFFFFF);
}

// Clamps to 5 m/s and grows the width evenly from m_barWidth to m_scaleWidth. With m_charHeight
// 16, m_factor 2 and widths 10 and 20, -3 gives width 16 and offset -48. kUnset would come out as
// -5, so callers test for it first.
CVarioSym::ScalePoint CVarioSym::ValueToScale(double value) const {
  const double v = std::min(std::fabs(value), 5.0);
  const int32_t width = m_barWidth + VarioSymRound((m_scaleWidth - m_barWidth) * v / 5);
  const int32_t offset = VarioSymRound(m_charHeight * m_factor * v / 2);
  return {width, value < 0 ? -offset : offset};
}

void CVarioSym::Update(const CGpsFix* fix, const CFastValue* vario, const CTargetDataBase*, double) {
  m_current = vario ? vario->value : kUnset;
  // The fix's vario steps in when there is no fast value or it is unset.
  if (m_current == kUnset && fix) m_current = fix->vario;
  m_average = GetFlightTrace().GetAverageVario();
  ThermalRecord newest;
  m_thermal = GetThermalList().GetAt(0, newest) ? newest.climb : kUnset;
}

void CVarioSym::Layout(CCanvas* canvas, CMapPage* page, int32_t width, int32_t height) {
  if (!page) return;
  const plat::SIZE m = mapitems::MeasureText(canvas, page->fonts[kFontSymbols], L"m");
  m_charWidth = m.cx;
  m_charHeight = m.cy;
  m_barWidth = VarioSymRound(m_factor * m_charWidth / 2);
  m_scaleWidth = m_type == 1 ? m_barWidth : 2 * m_barWidth;
  const int32_t w = std::max(m_scaleWidth, 3 * m_charWidth + m_barWidth) + (m_legend ? 3 * m_charWidth : 0) / 2 + 4;
  // Ten m/s of scale plus two text lines: with 16 pixel text and factor 2 that is 160 + 32. Draw
  // uses 24 above the scale, which leaves 8 below for half of the lowest label.
  const int32_t h = VarioSymRound(m_charHeight * 10 * m_factor / 2) + 2 * m_charHeight;
  if (mapitems::Unplaced(rect)) {
    rect.left = width - w - 5;
    rect.top = height / 10;
    anchor = 1;
    UpdateAnchorOffsets(rect.left, rect.top, width, height);
  }
  rect.right = rect.left + w;
  rect.bottom = rect.top + h;
  // The half of the screen decides which way the scale opens, so MoveTo has to work it out again
  // too.
  m_leftHalf = rect.left < width / 2;
  CMapSym::Layout(canvas, page, width, height);
}

void CVarioSym::MoveTo(int32_t x, int32_t y, int32_t width, int32_t height) {
  CMapSym::MoveTo(x, y, width, height);
  m_leftHalf = rect.left < width / 2;
}

bool CVarioSym::NeedsLayout(uint32_t changes, CMapPage* page, int32_t pageIndex) {
  return mapitems::SymbolsFontChanged(changes, page, pageIndex);
}

void CVarioSym::ReadXml(CProfileArchive* archive, const wchar_t* section) {
  if (!persistent || !archive) return;
  CMapSym::ReadXml(archive, section);
  mapsymbols::OpenOwnEntry(*archive, section, *this);
  // Each member is passed as its own default, so an absent attribute leaves it unchanged.
  m_factor = archive->GetAttrDouble(L"Factor", m_factor);
  m_type = archive->GetAttrInt(L"Type", m_type);
  m_legend = archive->GetAttrBool(L"Legend", m_legend);
  archive->EndElement();
}

void CVarioSym::WriteXml(CProfileArchive* archive, const wchar_t* section) const {
  if (!persistent || !archive) return;
  CMapSym::WriteXml(archive, section);
  mapsymbols::CreateOwnEntry(*archive, section, *this);
  archive->SetAttrDouble(L"Factor", m_factor);
  archive->SetAttrInt(L"Type", m_type);
  archive->SetAttrBool(L"Legend", m_legend);
  archive->EndElement();
}

void CVarioSym::CopyFrom(const CMapSym& other) {
  CMapSym::CopyFrom(other);
  const auto* vario = dynamic_cast<const CVarioSym*>(&other);
  // The base part is copied from any symbol, the vario's own members only from another vario.
  if (!vario || vario == this || other.id != kId) return;
  m_current = vario->m_current;
  m_average = vario->m_average;
  m_thermal = vario->m_thermal;
  m_factor = vario->m_factor;
  m_type = vario->m_type;
  m_legend = vario->m_legend;
  m_charWidth = vario->m_charWidth;
  m_charHeight = vario->m_charHeight;
  m_barWidth = vario->m_barWidth;
  m_scaleWidth = vario->m_scaleWidth;
  m_leftHalf = vario->m_leftHalf;
}
