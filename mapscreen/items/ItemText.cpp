/*
 * Measures text in a given font and tells whether a settings change altered the symbols font. That
 * test finds the same page in g_defaultSettings, which serves as the state before the change, and
 * compares the two font descriptions and colours.
 */
#include "mapscreen/items/ItemText.h"

#include <cwchar>
#include <memory>

#include "config/mappage/MapPage.h"
#include "config/settings/Settings.h"
#include "core/style/FontDesc.h"
#include "render/canvas/Canvas.h"
#include "render/canvas/CanvasTextFit.h"

namespace mapitems {

plat::SIZE MeasureText(CCanvas* canvas, const CFontDesc& font, const std::wstring& text) {
  // One canvas for each thread, made at first need and kept, so threads never select fonts into a
  // shared one.
  thread_local std::unique_ptr<CCanvas> scratch;
  if (!canvas) {
    if (!scratch) scratch = std::make_unique<CCanvas>(4, 4);
    canvas = scratch.get();
  }
  const CFontDesc* previous = canvas->GetFont();
  font.SelectInto(canvas);
  const plat::SIZE size = GetTextSizeCanvas(*canvas, text);
  // The canvas may be the caller's, so its font is put back before returning.
  canvas->SetFont(previous);
  return size;
}

bool SameFont(const CFontDesc& a, const CFontDesc& b, bool withColour) {
  // Zeroed first, so a field that GetLogFont leaves alone compares equal.
  plat::LOGFONTW la{}, lb{};
  a.GetLogFont(&la);
  b.GetLogFont(&lb);
  const bool same = la.lfHeight == lb.lfHeight && la.lfWidth == lb.lfWidth && la.lfWeight == lb.lfWeight &&
                    la.lfItalic == lb.lfItalic && la.lfUnderline == lb.lfUnderline &&
                    la.lfStrikeOut == lb.lfStrikeOut && std::wcscmp(la.lfFaceName, lb.lfFaceName) == 0;
  return same && (!withColour || a.GetColor() == b.GetColor());
}

const CMapPage* PreviousPage(int32_t pageIndex) {
  if (!g_defaultSettings || pageIndex < 0 || pageIndex >= CSettings::kPageCount) return nullptr;
  return &g_defaultSettings->GetPage(pageIndex);
}

bool SymbolsFontChanged(uint32_t changes, const CMapPage* page, int32_t pageIndex) {
  // Flags of 0x81 pass this test, 0x7F do not.
  if (!page || pageIndex < 0 || !(changes & 0x80)) return false;
  const CMapPage* before = PreviousPage(pageIndex);
  return before && !SameFont(page->fonts[kFontSymbols], before->fonts[kFontSymbols], true);
}

CSettings& ProgramSettings() {
  // A reference obtained before g_settings exists stays on the defaults, so ask again instead of
  // keeping it.
  if (g_settings) return *g_settings;
  static CSettings defaults(false);
  return defaults;
}

}  // namespace mapitems
