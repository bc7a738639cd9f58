/*
 * Picks a round distance that fits a fifth of the screen's width and draws it over a bracket of
 * that length. Layout does the choosing and keeps the value and the bar length, from which Draw
 * works. A negative bar length means that there is no scale, and then nothing is drawn.
 */
#include "mapscreen/items/ZoomSym.h"

#include <cmath>

#include "config/mappage/MapPage.h"
#include "config/settings/Settings.h"
#include "core/geo/UnitConverter.h"
#include "core/text/FormatText.h"
#include "mapscreen/items/ItemText.h"
#include "mapscreen/view/MapBackground.h"
#include "render/canvas/Canvas.h"

namespace {

// In ascending order, since the search runs from the end and takes the first step that fits.
constexpr double kSteps[] = {0.1, 0.2, 0.5, 1, 2, 5, 10, 20, 50, 100, 200};

// Without units the distances are in kilometres.
double DistanceFactor() { return g_activeUnits ? g_activeUnits->Quantity(EQuantity::Distance).factor : 0.001; }

}  // namespace

ZoomScale ChooseZoomScale(double screenDist, int32_t width, double unitFactor) {
  ZoomScale scale{-16384.0, -1};
  if (width <= 0) return scale;
  const double perPixel = screenDist / width * unitFactor;
  const int32_t longest = width / 5;
  // For 10000 m over 500 pixels in kilometres, a pixel is 0.02 and the limit 100 * 0.02 = 2, so
  // the step 2 is chosen with a bar of 100 pixels. The small addition keeps a step that fits
  // exactly from being lost to rounding. A screen distance of 0 lets no step pass, so the division
  // below is never reached with 0.
  const double limit = longest * perPixel + 1e-8;
  for (int i = std::size(kSteps) - 1; i >= 0; --i) {
    if (kSteps[i] > limit) continue;
    scale.value = kSteps[i];
    scale.barLength = static_cast<int32_t>(std::lround(kSteps[i] / perPixel));
    break;
  }
  return scale;
}

CZoomSym::CZoomSym() : CMapSym(L"ZoomSym", kId) { anchor = 1; }

void CZoomSym::Layout(CCanvas* canvas, CMapPage* page, int32_t width, int32_t height) {
  // Cleared first, so that each early return leaves the item without a scale.
  barLength = -1;
  value = -16384.0;
  if (!page || width == 0) return;
  const ZoomScale scale = ChooseZoomScale(page->screenDist, width, DistanceFactor());
  if (scale.barLength < 0) return;  // keeps its old box and draws nothing
  value = scale.value;
  barLength = scale.barLength;
  const int32_t longest = width / 5;
  const plat::SIZE size = mapitems::MeasureText(canvas, page->fonts[kFontSymbols], L"1");
  if (mapitems::Unplaced(rect)) {
    rect.left = width - longest - 5;
    rect.top = 5;
    anchor = 1;
    UpdateAnchorOffsets(rect.left, rect.top, width, height);
  }
  // The box is as wide as the longest possible bar, so it does not change with the zoom.
  rect.right = rect.left + longest;
  rect.bottom = rect.top + size.cy + 4;
  CMapSym::Layout(canvas, page, width, height);
}

void CZoomSym::Draw(CCanvas* canvas, CMapPage* page, bool) {
  if (!canvas || !page || barLength < 0) return;
  const CSettings& settings = mapitems::ProgramSettings();
  page->fonts[kFontSymbols].SelectInto(canvas);
  canvas->SetTextColor(GetMapRenderState() ? settings.styles[kStylePending].GetBrushColor()
                                           : settings.fonts[kFontToolZoom].GetColor());
  canvas->SelectStockObject(0);
  canvas->SelectStockObject(8);
  // Steps below 1 need the decimal: 0.5 shows as 0.5, while 5 shows without one.
  const std::wstring text = FormattedText(value < 1 ? L" %.1f " : L" %.0f ", value);
  plat::SIZE size;
  canvas->GetTextExtent(&size, text.c_str());
  plat::RECT box = rect;
  // Only the strip behind the number is filled, not the whole box.
  box.left = (rect.left + rect.right - size.cx) / 2;
  box.right = box.left + size.cx;
  canvas->FillRectTransparent(box, 0xFFFFFF, alpha);
  plat::RECT area = rect;
  canvas->DrawText(text.c_str(), &area, 0x25, 0, outline ? 2 : 0);
  settings.styles[kStyleOutline].SelectPen(canvas);
  const int b = rect.bottom - 1;
  // The ends of the bracket rise to the middle of the box: with top 5 and bottom 25 they run from
  // 24 up to 14.
  const int m = (rect.top + b) / 2;
  const int x1 = (rect.left + rect.right - barLength) / 2;
  const int x2 = x1 + barLength;
  canvas->MoveTo(x1, m);
  canvas->LineTo(x1, b);
  canvas->LineTo(x2, b);
  canvas->LineTo(x2, m);
}

bool CZoomSym::NeedsLayout(uint32_t changes, CMapPage* page, int32_t pageIndex) {
  return mapitems::SymbolsFontChanged(changes, page, pageIndex);
}
