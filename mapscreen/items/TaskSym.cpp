/*
 * Shows two centred lines of text in a filled box whose size depends on the page's symbols font
 * and not on the texts. ReadXml gives the lines their first texts and leaves the item hidden; the
 * setters may replace the texts later without a new layout. Draw paints what the lines hold at
 * that moment into the box that Layout has sized.
 */
#include "mapscreen/items/TaskSym.h"

#include "config/mappage/MapPage.h"
#include "core/locale/Localization.h"
#include "mapscreen/items/ItemText.h"
#include "mapscreen/items/TextBox.h"
#include "render/canvas/Canvas.h"

CTaskSym::CTaskSym() : CMapSym(L"TaskSym", kId) {
  anchor = 1;
  alpha = 0;
}

void CTaskSym::ReadXml(CProfileArchive* archive, const wchar_t* section) {
  line1 = TranslatedText(45197, L"Start");
  line2 = L"--:--:--";
  CMapSym::ReadXml(archive, section);
  visible = 0;  // shown by the view from the state of the task start
}

void CTaskSym::Draw(CCanvas* canvas, CMapPage* page, bool) {
  if (!canvas || !page) return;
  mapitems::BeginTextBox(*canvas, *page, *this);
  int y = rect.top + 2;
  for (const std::wstring* line : {&line1, &line2}) {
    plat::SIZE size;
    canvas->GetTextExtent(&size, line->c_str());
    // A line wider than the box starts at its left edge and is clipped.
    const int x = size.cx < rect.right - rect.left ? (rect.left + rect.right - size.cx) / 2 : rect.left + 2;
    mapitems::BoxText(*canvas, *this, x, y, line->c_str());
    y += size.cy;
  }
}

void CTaskSym::Layout(CCanvas* canvas, CMapPage* page, int32_t width, int32_t height) {
  if (!page) return;
  // The sample stands in for any text, so the box keeps its width while the lines change.
  const plat::SIZE size = mapitems::MeasureText(canvas, page->fonts[kFontSymbols], L"99:99:99 AM");
  if (mapitems::Unplaced(rect)) {
    rect.left = width - size.cx - 15;
    rect.top = height / 2 - size.cy - 2;
    anchor = 1;
    UpdateAnchorOffsets(rect.left, rect.top, width, height);
  }
  // A sample of 80 by 16 pixels gives a box of 90 by 36.
  rect.right = rect.left + size.cx + 10;
  rect.bottom = rect.top + 2 * (size.cy + 2);
  CMapSym::Layout(canvas, page, width, height);
}

bool CTaskSym::NeedsLayout(uint32_t changes, CMapPage* page, int32_t pageIndex) {
  return mapitems::SymbolsFontChanged(changes, page, pageIndex);
}

void CTaskSym::CopyFrom(const CMapSym& other) {
  CMapSym::CopyFrom(other);
  // Another item passes on only its common settings.
  if (other.id != kId) return;
  if (const auto* task = dynamic_cast<const CTaskSym*>(&other)) {
    line1 = task->line1;
    line2 = task->line2;
  }
}
