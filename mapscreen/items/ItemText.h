#pragma once
// What the small screen items share: text measuring with a font selected,
// the settings they read, and the "Symbols" font test of a new layout.
#include <cstdint>
#include <string>

#include "platform/os/types.h"

class CCanvas;
class CFontDesc;
class CMapPage;
class CSettings;

namespace mapitems {

// Size of text in font on canvas (a small scratch canvas when canvas is null);
// an empty text is measured as "H".
plat::SIZE MeasureText(CCanvas* canvas, const CFontDesc& font, const std::wstring& text);
// Same description (and with withColour the same colour).
bool SameFont(const CFontDesc& a, const CFontDesc& b, bool withColour);
// The page of that index in the copy of the settings taken before a change;
// null when there is none.
const CMapPage* PreviousPage(int32_t pageIndex);
// True when the change flags hold 0x80 (fonts) and the page's "Symbols" font
// is no longer the one of the same page before the change.
bool SymbolsFontChanged(uint32_t changes, const CMapPage* page, int32_t pageIndex);
// The program's settings; a default instance before start-up made them.
CSettings& ProgramSettings();
// Box corner of a rectangle all zero: the item has never been placed.
inline bool Unplaced(const plat::RECT& r) { return !r.left && !r.top && !r.right && !r.bottom; }

}  // namespace mapitems
