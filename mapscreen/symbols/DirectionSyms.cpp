/*
 * Two symbols turn with the map here: the north marker against its rotation, the aircraft by its
 * own direction less that rotation. Update sets the angle, Layout gives each a square of its
 * outline's size, and Draw picks the brush before the shared shape drawing uses it. Pan mode
 * overrides a hidden north marker and adds a label below it.
 */
#include "mapscreen/symbols/DirectionSyms.h"

#include <numbers>

#include "config/mappage/MapPage.h"
#include "config/settings/Settings.h"
#include "core/locale/Localization.h"
#include "core/style/ScreenScale.h"
#include "input/fix/GpsFix.h"
#include "mapscreen/items/ItemText.h"
#include "mapscreen/view/MapBackground.h"
#include "render/canvas/Canvas.h"

namespace {
constexpr double kTwoPi = 2 * std::numbers::pi;
// A mask of two bits, 0x10 and 0x02; the test in Draw holds when either of them is set.
constexpr int kRenderingOwnSpan = 0x12;
bool Known(double v) { return v != fix::kUnset; }
bool InPanMode(const CMapPage* page) { return page && page->mapOrientation == kPanMode; }

// A square of twice the outline radius, at its default corner when never placed.
void PlaceSquare(CMapSym& item, int32_t radius, int32_t left, int32_t top, int32_t width, int32_t height) {
  // A placed item keeps its corner, while right and bottom are recomputed on each layout, so the
  // size follows the outline radius: a radius of 20 gives a square of 40.
  if (mapitems::Unplaced(item.rect)) {
    item.anchor = 0;
    item.rect.left = left;
    item.rect.top = top;
    item.UpdateAnchorOffsets(left, top, width, height);
  }
  item.rect.right = item.rect.left + 2 * radius;
  item.rect.bottom = item.rect.top + 2 * radius;
}
}  // namespace

// A single turn is added, so the input must not lie below minus one turn: -0.3 becomes about 5.98.
double PositiveAngle(double radians) { return radians < 0 ? radians + kTwoPi : radians; }

COrientationSym::COrientationSym(const std::wstring& name, CSymDef* def) : CShapeSym(name, kId, def) {
  anchor = 0;
  alpha = 128;
}

bool COrientationSym::IsVisible(const CMapPage* page) const { return visible != 0 || InPanMode(page); }
bool COrientationSym::IsClickable(const CMapPage* page) const { return clickable != 0 || InPanMode(page); }

void COrientationSym::Update(const CGpsFix*, const CFastValue*, const CTargetDataBase*, double rotation) {
  SetAngle(kTwoPi - rotation);
}

void COrientationSym::Layout(CCanvas* canvas, CMapPage* page, int32_t width, int32_t height) {
  const int32_t r = GetOutlineRadius();
  PlaceSquare(*this, r, width / 2 - r, 5, width, height);
  CMapSym::Layout(canvas, page, width, height);
}

void COrientationSym::Draw(CCanvas* canvas, CMapPage* page, bool force) {
  if (!canvas) return;
  // Red while the background at the view's own span is being rendered.
  if (GetMapRenderState() & kRenderingOwnSpan) {
    mapitems::ProgramSettings().styles[kStylePending].SelectBrush(canvas);
  } else {
    canvas->SelectStockObject(4);
  }
  CShapeSym::Draw(canvas, page, force);
  if (!InPanMode(page)) return;
  const std::wstring text = L" " + TranslatedText(45613, L"Pan mode") + L" ";
  page->fonts[kFontSymbols].SelectInto(canvas);
  canvas->SetTextColor(0xFFFFFF);
  plat::SIZE size{0, 0};
  canvas->GetTextExtent(&size, text.c_str());
  // Centres the label under the square: edges 100 and 140 with a text 60 wide give (240 - 60) / 2
  // = 90, so it spans 90 to 150 around 120.
  const int32_t left = (rect.left + rect.right - size.cx) / 2, top = rect.bottom + ScaleMin(4);
  canvas->FillRectTransparent({left, top, left + size.cx, top + size.cy}, 0, alpha);
  canvas->TextOut(left, top, 0, nullptr, text.c_str(), outline ? 2 : 0);
}

CAirplaneSym::CAirplaneSym(const std::wstring& name, CSymDef* def) : CAirplaneSym(name, kId, def) {}

CAirplaneSym::CAirplaneSym(const std::wstring& name, int32_t id, CSymDef* def) : CShapeSym(name, id, def) {
  anchor = 0;
  autoAnchor = false;
}

void CAirplaneSym::SetVisible(bool on) {
  CMapSym::SetVisible(on);
  // Showing the symbol also ends a blink that had stopped in its dark phase; otherwise it would be
  // visible by its flag and still not be drawn. Hiding leaves the blink flag alone.
  if (on) m_drawEnabled = true;
}

void CAirplaneSym::Update(const CGpsFix* fix, const CFastValue*, const CTargetDataBase*, double rotation) {
  double a = 0;
  // Heading goes before track, and with neither known the angle stays 0 before the rotation is
  // taken off. A heading of 0.2 on a map rotated by 0.5 gives -0.3, which PositiveAngle lifts by
  // one turn.
  if (fix && Known(fix->heading)) a = fix->heading;
  else if (fix && Known(fix->track)) a = fix->track;
  SetAngle(PositiveAngle(a - rotation));
}

void CAirplaneSym::Layout(CCanvas* canvas, CMapPage* page, int32_t width, int32_t height) {
  const int32_t r = GetOutlineRadius();
  if (!page) return;
  const int32_t o = page->mapOrientation;
  // In the three orientations that turn the map, the aircraft sits lower to leave more map ahead:
  // on a height of 300 at 200 instead of 150.
  const int32_t y = (o == kTrackUp || o == kGoalUp || o == kHeadingUp) ? 2 * height / 3 : height / 2;
  PlaceSquare(*this, r, width / 2 - r, y - r, width, height);
  CMapSym::Layout(canvas, page, width, height);
}

void CAirplaneSym::Draw(CCanvas* canvas, CMapPage* page, bool force) {
  if (!m_drawEnabled || !canvas) return;
  canvas->SelectStockObject(4);
  CShapeSym::Draw(canvas, page, force);
}
