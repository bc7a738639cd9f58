/*
 * Shows the replay rate as text centred in a box. Layout sizes the box for " 1000x " instead of
 * the current text, so it keeps its size when the rate changes. It chooses a position just for an
 * item that has none, and a changed symbols font asks for a new layout.
 */
#include "mapscreen/items/FileSym.h"

#include "config/mappage/MapPage.h"
#include "config/settings/Settings.h"
#include "core/text/FormatText.h"
#include "input/InputSettings.h"
#include "mapscreen/items/ItemText.h"
#include "mapscreen/items/TextBox.h"
#include "render/canvas/Canvas.h"

CFileSym::CFileSym() : CMapSym(L"FileSym", kId) {
  anchor = 1;
  alpha = 0;
}

void CFileSym::ReadXml(CProfileArchive* archive, const wchar_t* section) {
  CMapSym::ReadXml(archive, section);
  // Set after the base class has read the section, so a stored value cannot show the item.
  visible = 0;  // shown by the view while a flight file is replayed
}

void CFileSym::Draw(CCanvas* canvas, CMapPage* page, bool) {
  if (!canvas || !page) return;
  mapitems::BeginTextBox(*canvas, *page, *this);
  const std::wstring text = L" " + ShownText() + L" ";
  plat::SIZE size;
  canvas->GetTextExtent(&size, text.c_str());
  mapitems::BoxText(*canvas, *this, (rect.left + rect.right - size.cx) / 2, (rect.top + rect.bottom - size.cy) / 2,
                    text.c_str());
}

// %g drops needless zeros: 20.0 gives "20x" and 0.5 gives "0.5x".
std::wstring CFileSym::ShownText() const { return FormattedText(L"%gx", GetRunningReplayRate()); }

void CFileSym::Layout(CCanvas* canvas, CMapPage* page, int32_t width, int32_t height) {
  if (!page) return;
  const plat::SIZE size = mapitems::MeasureText(canvas, page->fonts[kFontSymbols], L" 1000x ");
  if (mapitems::Unplaced(rect)) {
    // With width 800 and text 60 wide, left is 725 and right becomes 795, a margin of 5. The box
    // is centred on a third of the height.
    rect.left = width - size.cx - 15;
    rect.top = height / 3 - size.cy / 2 - 2;
    anchor = 1;
    UpdateAnchorOffsets(rect.left, rect.top, width, height);
  }
  // Done for placed items too: a new font resizes the box from its top left corner.
  rect.right = rect.left + size.cx + 10;
  rect.bottom = rect.top + size.cy + 4;
  CMapSym::Layout(canvas, page, width, height);
}

bool CFileSym::NeedsLayout(uint32_t changes, CMapPage* page, int32_t pageIndex) {
  return mapitems::SymbolsFontChanged(changes, page, pageIndex);
}
