/*
 * Shows how far the polar's sink at the current speed lies from the MacCready setting. Update
 * turns that difference into a signed pixel offset, and Draw paints it as a block below (positive)
 * or above (negative) a fixed bar. The factor in use is remembered apart from the factor set, so a
 * change takes effect at the next Draw without a layout.
 */
#include "mapscreen/symbols/StfSym.h"

#include <algorithm>

#include "config/settings/Settings.h"
#include "core/geo/UnitConverter.h"
#include "core/settings/ProfileArchive.h"
#include "core/style/ScreenScale.h"
#include "core/text/NumberText.h"
#include "input/fix/GpsFix.h"
#include "mapscreen/items/ItemText.h"
#include "mapscreen/symbols/SymbolEntry.h"
#include "render/canvas/Canvas.h"

namespace {
int32_t StfSymRound(double v) { return static_cast<int32_t>(RoundHalfAway(v)); }
}  // namespace

double GetSpeedToFly() { return mapitems::ProgramSettings().polar.Figures().stf.speed; }

CStfSym::CStfSym() : CMapSym(L"StfSym", kId) { visible = 0; }

void CStfSym::SetVisible(bool on) {
  CMapSym::SetVisible(on);
  // Shown again, the bar takes its size anew.
  if (!on) m_sizeInUse = m_factor - 1.0;
}

void CStfSym::Update(const CGpsFix* fix, const CFastValue*, const CTargetDataBase*, double) {
  double speed = fix::kUnset;
  // A true airspeed is converted to indicated for the fix's altitude. Without one the ground speed
  // serves as it is, and with neither the indicator goes back to 0.
  if (fix && fix->airspeed != fix::kUnset) speed = TasToIas(fix->airspeed, fix->navigationAltitude);
  else if (fix) speed = fix->groundSpeed;
  if (speed == fix::kUnset) {
    m_indicator = 0;
    return;
  }
  const CGliderPolar& polar = mapitems::ProgramSettings().polar;
  // Five pixels per m/s, with the sign turned: a GetSink of -1.5 and an mc of 0.5 give (-2.0) * -5
  // = 10, so the block points down.
  m_indicator = (polar.GetSink(speed) - polar.mc) * -5;
}

void CStfSym::Resize() {
  m_sizeInUse = m_factor;
  rect.right = rect.left + StfSymRound(ScaleXf(12) * m_factor);
  // Rounding before the multiplication keeps the height a multiple of four, so the middle falls on
  // a whole pixel. Unscaled, factor 1 gives 12 x 56 and factor 1.5 gives 18 x 84.
  rect.bottom = rect.top + 4 * StfSymRound(ScaleYf(14) * m_factor);
}

void CStfSym::Layout(CCanvas* canvas, CMapPage* page, int32_t width, int32_t height) {
  if (!page) return;
  if (mapitems::Unplaced(rect)) {
    rect.left = 5;
    rect.top = height / 4;
    anchor = 0;
    UpdateAnchorOffsets(rect.left, rect.top, width, height);
  }
  Resize();
  CMapSym::Layout(canvas, page, width, height);
}

void CStfSym::Draw(CCanvas* canvas, CMapPage*, bool) {
  if (m_sizeInUse != m_factor) Resize();
  if (!canvas) return;
  const int32_t width = rect.right - rect.left, height = rect.bottom - rect.top;
  const int32_t mid = (rect.top + rect.bottom) / 2, half = height / 2;
  // The block never leaves the box: at a height of 56, an indicator of 40 is cut to 28.
  const int32_t o = std::clamp(StfSymRound(m_indicator), -half, half);
  // The block is narrower than the bar by ix on each side and starts at the bar's middle, so it
  // shows only once it is longer than iy.
  const int32_t ix = std::max(ScaleMin(2), width / 6), iy = std::max(ScaleMin(2), height / 28);
  canvas->FillRectXY(rect.left, mid - iy, width, 2 * iy, 0x000000);
  if (o > 0) canvas->FillRectXY(rect.left + ix, mid, width - 2 * ix, o, 0x000000);
  if (o < 0) canvas->FillRectXY(rect.left + ix, mid + o, width - 2 * ix, -o, 0x000000);
}

void CStfSym::ReadXml(CProfileArchive* archive, const wchar_t* section) {
  if (!persistent || !archive) return;
  CMapSym::ReadXml(archive, section);
  mapsymbols::OpenOwnEntry(*archive, section, *this);
  // Without the attribute the present factor stays. A new one leaves the size in use behind, so
  // the next Draw resizes.
  m_factor = archive->GetAttrDouble(L"Factor", m_factor);
  archive->EndElement();
}

void CStfSym::WriteXml(CProfileArchive* archive, const wchar_t* section) const {
  if (!persistent || !archive) return;
  CMapSym::WriteXml(archive, section);
  mapsymbols::CreateOwnEntry(*archive, section, *this);
  archive->SetAttrDouble(L"Factor", m_factor);
  archive->EndElement();
}

void CStfSym::CopyFrom(const CMapSym& other) {
  CMapSym::CopyFrom(other);
  const auto* stf = dynamic_cast<const CStfSym*>(&other);
  // Another kind of item passes on just its base part.
  if (!stf || stf == this || other.id != kId) return;
  m_factor = stf->m_factor;
  m_sizeInUse = stf->m_sizeInUse;
}
