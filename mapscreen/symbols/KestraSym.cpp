/*
 * Draws one traffic target as a filled outline or a dot. The set builds one symbol per table row,
 * and a caller picks one with GetForType, places it and calls DrawTarget. DrawTarget takes the
 * fill from the height difference, keeps it in the symbol just for that call, and the pen step
 * reads it there to decide whether the pen that came with the fill stays.
 */
#include "mapscreen/symbols/KestraSym.h"

#include <cmath>

#include "config/settings/Settings.h"
#include "config/symbols/SymDef.h"
#include "core/style/ScreenScale.h"
#include "core/text/NumberText.h"
#include "flight/traffic/Rp.h"
#include "mapscreen/items/ItemText.h"
#include "render/canvas/Canvas.h"

namespace {

struct TypeLook {
  int32_t type;
  double scale;  // times the outline's base scale
  bool rotates;
};
// In the order of the set.
constexpr TypeLook kTypes[CKestraSymSet::kCount] = {
    {0, 1, true},     {9, 1, true},     {1, 0.4, true},   {6, 0.3, true},   {7, 0.3, false},  {11, 0.3, false},
    {15, 0.5, false}, {3, 0.5, true},   {13, 0.5, true},  {101, 0.6, false}, {102, 0.7, false}, {103, 0.7, false},
    {104, 0.7, false}, {108, 0.6, false}, {109, 0.6, false}, {112, 0.6, false}, {113, 0.6, false}, {114, 0.6, false},
};

const TypeLook* FindLook(int32_t type) {
  for (const TypeLook& look : kTypes)
    if (look.type == type) return &look;
  return nullptr;
}

// The set's own type for a reported aircraft type.
int32_t SymbolType(int32_t reported) {
  // Just the low 8 bits count, so 0x105 is read as 5 and becomes 9. Whatever has no row becomes 0,
  // the first row, so the result is a type the set holds.
  const int32_t t = reported & 0xFF;
  switch (t) {
    case 2: case 5: case 8: case 10: return 9;
    case 4: return 7;
    case 12: return 11;
    default: return FindLook(t) ? t : 0;
  }
}

constexpr double kKestraSymUnset = -16384.0;
constexpr double kInsideM = 100.0;

}  // namespace

int32_t Luminance(plat::COLORREF colour) {
  // A COLORREF keeps red in its lowest byte: 0x0000FF is pure red and gives 0.299 * 255, rounded
  // to 76.
  const double r = colour & 0xFF, g = (colour >> 8) & 0xFF, b = (colour >> 16) & 0xFF;
  return static_cast<int32_t>(RoundHalfAway(0.299 * r + 0.587 * g + 0.114 * b));
}

CPenBrush* TrafficFillStyle(const CRp* target, double ownAltitude) {
  if (!target || ownAltitude == kKestraSymUnset) return nullptr;
  if (target->aircraftType >= 100 && target->aircraftType <= 119) return nullptr;
  double altitude = target->elevation;
  // Without an absolute height the relative one is used: own 1000 and relative -150 give 850,
  // which counts as below.
  if (altitude == kKestraSymUnset && target->relativeVertical != CRp::kUnsetInt) altitude = ownAltitude + target->relativeVertical;
  CRadarSettings& radar = mapitems::ProgramSettings().radar;
  CPenBrush* style = &radar.radarBelowFill;  // no height known counts as below
  // The limit is inclusive. With an own altitude of 1000, a target at 1100 is inside, one at 1101
  // above and one at 899 below.
  if (altitude != kKestraSymUnset && std::fabs(altitude - ownAltitude) <= kInsideM) style = &radar.radarInsideFill;
  else if (altitude != kKestraSymUnset && altitude > ownAltitude) style = &radar.radarAboveFill;
  // This writes into the settings' shared style object, and does so on each call, so a fill colour
  // changed by the user gets a matching pen at the next target. Pure red (76) gets a white pen,
  // white (255) a black one.
  style->SetPenColor(Luminance(style->GetBrushColor()) >= 128 ? 0x000000 : 0xFFFFFF);
  return style;
}

CKestraSym::CKestraSym(int32_t aircraftType) : CAirplaneSym(L"KestraSym", -1, nullptr), m_type(aircraftType) {
  visible = 0;
  clickable = 0;
  persistent = 0;
  const TypeLook* look = FindLook(aircraftType);
  if (!look) return;
  m_rotates = look->rotates;
  SetDef(FindTrafficSymbol(aircraftType));
  // Must follow SetDef, which resets the base scale to the definition's own; scaling first would
  // be lost.
  SetBaseScale(GetBaseScale() * look->scale);
}

void CKestraSym::Layout(CCanvas* canvas, CMapPage* page, int32_t width, int32_t height) {
  const int32_t r = GetOutlineRadius();
  if (mapitems::Unplaced(rect)) {
    rect.left = rect.top = 0;
    anchor = 0;
  }
  // The box grows right and down from its left top corner, with a side of twice the outline
  // radius, so the factor has to be set before the layout.
  rect.right = rect.left + 2 * r;
  rect.bottom = rect.top + 2 * r;
  CMapSym::Layout(canvas, page, width, height);
}

void CKestraSym::SelectOutlinePen(CCanvas& canvas) {
  // Over a fill of its own the pen chosen for that fill stays.
  if (!m_fill || alpha != 0) canvas.SelectStockObject(6);
}

void CKestraSym::DrawTraffic(CCanvas* canvas, CMapPage* page, uint8_t alphaValue, double angle) {
  if (!canvas) return;
  // Alpha, angle and brush must be set before the base class draws: it picks the pen from alpha
  // through SelectOutlinePen and fills with whatever brush is selected.
  alpha = alphaValue;
  SetAngle(m_rotates ? angle : 0.0);
  if (m_fill) m_fill->SelectInto(canvas);
  else canvas->SelectStockObject(4);
  CShapeSym::Draw(canvas, page, false);
}

void CKestraSym::DrawTrafficIn(CCanvas* canvas, CMapPage* page, CPenBrush* fill, uint8_t alphaValue, double angle) {
  m_fill = fill;
  DrawTraffic(canvas, page, alphaValue, angle);
  m_fill = nullptr;
}

void CKestraSym::DrawTarget(CCanvas* canvas, CMapPage* page, double ownAltitude, const CRp* target, bool asSymbol,
                            uint8_t alphaValue, double angle) {
  if (!canvas) return;
  m_fill = TrafficFillStyle(target, ownAltitude);
  if (asSymbol) {
    DrawTraffic(canvas, page, alphaValue, angle);
  } else {
    const int32_t r = static_cast<int32_t>(RoundHalfAway(GetFactor() * ScaleMin(8)));
    plat::POINT c{0, 0};
    GetCenter(c);
    if (m_fill) m_fill->SelectInto(canvas);
    else canvas->SelectStockObject(4);
    SelectOutlinePen(*canvas);
    canvas->Ellipse(c.x - r, c.y - r, c.x + r, c.y + r, false);
  }
  // The style is borrowed for this call alone. Left in place, it would colour a later DrawTraffic
  // that expects the black fill.
  m_fill = nullptr;
}

CKestraSymSet::CKestraSymSet() {
  for (int32_t i = 0; i < kCount; ++i) m_syms[i] = new CKestraSym(kTypes[i].type);
}

CKestraSymSet::~CKestraSymSet() {
  for (CKestraSym* sym : m_syms) sym->Release();
}

void CKestraSymSet::SetFactor(double factor) {
  for (CKestraSym* sym : m_syms) sym->SetFactor(factor);
}

CKestraSym* CKestraSymSet::GetForType(int32_t type) const {
  const int32_t wanted = SymbolType(type);
  for (CKestraSym* sym : m_syms)
    if (sym->GetAircraftType() == wanted) return sym;
  return m_syms[0];
}
