// The navbox's size from its texts and its box, title band and lines.
#include <algorithm>
#include <cwchar>

#include "config/mappage/MapPage.h"
#include "core/style/ScreenScale.h"
#include "mapscreen/items/ItemText.h"
#include "mapscreen/navbox/MapNavBox.h"
#include "mapscreen/navbox/NavBoxLines.h"
#include "render/canvas/Canvas.h"
#include "render/canvas/CanvasTextFit.h"

namespace {

constexpr int kClipToRect = 4;
constexpr int kHollowBrush = 5;

// The result is added to the first font index of a role, so a value outside 0 to 2 would pick a
// font of another role.
int32_t FontIndex(int32_t fontIdx) { return std::clamp(fontIdx, 0, 2); }

// The value ids whose second line never joins the value line.
bool KeepsOwnLines(int32_t id) {
  for (int32_t own : {53, 65, 66, 67, 68, 74, 75, 100, 102, 106, 110, 112, 113, 114})
    if (own == id) return true;
  return false;
}

// Compares what affects the measured size and leaves the colour out, so that a mere change of
// colour causes no new layout.
bool SameFontIgnoringColour(const CFontDesc& a, const CFontDesc& b) {
  plat::LOGFONTW la{}, lb{};
  a.GetLogFont(&la);
  b.GetLogFont(&lb);
  return la.lfHeight == lb.lfHeight && la.lfWidth == lb.lfWidth && la.lfWeight == lb.lfWeight &&
         la.lfItalic == lb.lfItalic && la.lfUnderline == lb.lfUnderline && la.lfStrikeOut == lb.lfStrikeOut &&
         wcscasecmp(la.lfFaceName, lb.lfFaceName) == 0;
}

}  // namespace

int32_t NavBoxCellWidth(const CMapPage& page, CCanvas* canvas, int32_t fontIdx, int32_t screenWidth) {
  const int32_t w = mapitems::MeasureText(canvas, page.fonts[kFontNavBoxLine1 + FontIndex(fontIdx)], L"LINE1").cx;
  // With a 480 pixel screen and a text 110 wide, four fit and a cell is 120. A width of 0, or a
  // text wider than the screen, makes one cell of the whole screen.
  const int32_t n = w > 0 ? screenWidth / w : 0;
  return n > 0 ? screenWidth / n : screenWidth;
}

void CMapNavBox::Layout(CCanvas* canvas, CMapPage* page, int32_t screenWidth, int32_t screenHeight) {
  if (!page) return;
  const int32_t size = FontIndex(fontIdx);
  // Stands only for a box without a title; with one it is replaced by the title's height plus 1.
  // Texts of 12, 30 and 14 pixels give 32 for one line, 43 for two and 57 for three.
  int32_t height = 2;
  if (numLines >= 2)
    height = mapitems::MeasureText(canvas, page->fonts[kFontNavBoxTitle + size], name).cy + 1;
  height += mapitems::MeasureText(canvas, page->fonts[kFontNavBoxLine1 + size], line1Text).cy;
  if (numLines == 3)
    height += mapitems::MeasureText(canvas, page->fonts[kFontNavBoxLine2 + size], line2Text).cy;
  const int32_t cell = NavBoxCellWidth(*page, canvas, size, screenWidth);
  // Only a box without a place is put at the bottom left. A placed one keeps its left and top
  // edges, and a new size moves just its right and bottom edges.
  if (mapitems::Unplaced(rect)) {
    rect.left = 0;
    anchor = 2;
    rect.top = screenHeight - height;
    UpdateAnchorOffsets(rect.left, rect.top, screenWidth, screenHeight);
  }
  rect.right = rect.left + cell * width;
  rect.bottom = rect.top + height;
  CMapSym::Layout(canvas, page, screenWidth, screenHeight);
}

// Bit 0x800 forces a layout. Bit 0x80 does so only when one of the three fonts at this box's size
// differs from the previous page's; with no previous page there is nothing to compare and the size
// stays.
bool CMapNavBox::NeedsLayout(uint32_t changes, CMapPage* page, int32_t pageIndex) {
  if (!page || pageIndex < 0) return false;
  if (changes & 0x800) return true;
  if (!(changes & 0x80)) return false;
  const CMapPage* before = mapitems::PreviousPage(pageIndex);
  if (!before) return false;
  const int32_t size = FontIndex(fontIdx);
  for (int32_t role : {kFontNavBoxTitle, kFontNavBoxLine1, kFontNavBoxLine2}) {
    if (!SameFontIgnoringColour(page->fonts[role + size], before->fonts[role + size])) return true;
  }
  return false;
}

void CMapNavBox::Draw(CCanvas* canvas, CMapPage* page, bool) {
  if (!canvas || !page) return;
  const int32_t size = FontIndex(fontIdx);
  const uint8_t style = outline ? 2 : 0;
  const int32_t margin = ScaleMin(2);
  fillStyle.SelectBrush(canvas);
  titleStyle.SelectPen(canvas);
  // A copy, so that stretching to the screen edge below does not alter the stored place.
  plat::RECT box = rect;
  // A box ending just short of the screen edge reaches it.
  if (canvas->GetWidth() - box.right < ScaleMin(5)) box.right = canvas->GetWidth();
  canvas->FillRectTransparent(box, fillStyle.GetBrushColor(), alpha);
  // A pen of the fill's colour means no frame, and the title then gets no band of its own either.
  const bool framed = fillStyle.GetBrushColor() != titleStyle.GetPenColor();
  if (framed) {
    // The hollow brush lets Rectangle draw the outline without painting over the transparent fill.
    canvas->SelectStockObject(kHollowBrush);
    canvas->Rectangle(box);
  }
  // Left plus right, halved only after the text width is taken off: a box from 100 to 220 with a
  // text 60 wide starts it at (320 - 60) / 2 = 130.
  const int32_t centreSum = box.left + box.right;
  int32_t lineTop = box.top + 1;
  plat::SIZE extent{0, 0};
  if (numLines >= 2) {
    page->fonts[kFontNavBoxTitle + size].SelectInto(canvas);
    canvas->GetTextExtent(&extent, name.c_str());
    const plat::RECT band{box.left + 1, box.top, box.right - 1, box.top + extent.cy};
    if (framed) {
      titleStyle.SelectInto(canvas);
      canvas->Rectangle(band);
    }
    canvas->SetTextColor(titleTextColor);
    canvas->TextOut(std::max(margin, (centreSum - extent.cx) / 2), box.top, kClipToRect, &band, name.c_str(), style);
    lineTop = band.bottom;
  }
  const plat::RECT band{box.left + 1, lineTop, box.right - 1, box.bottom};
  page->fonts[kFontNavBoxLine1 + size].SelectInto(canvas);
  canvas->SetTextColor(line1Color);
  std::wstring text = line1Text;
  if (!KeepsOwnLines(id) && IsUnitInline(numLines, width) && !line2Text.empty()) {
    text = line1Text + L" " + line2Text;
    canvas->GetTextExtent(&extent, text.c_str());
    // The joined text must leave 4 pixels spare. Otherwise the second line's text is dropped
    // altogether, because a box that joins has fewer than three lines and returns before drawing
    // it below.
    if (extent.cx > band.right - band.left - 4) text = line1Text;
  }
  // Measured again, since the text may have fallen back to the value alone and extent may still
  // hold the title's size.
  extent = GetTextSizeCanvas(*canvas, text);
  // Centred unless alignment is 0 (left) or 2 (right). The lower bound at the left margin makes a
  // text that is too long lose its end and not its beginning.
  int32_t x = std::max(box.left + margin, (centreSum - extent.cx) / 2);
  if (alignment == 0) x = box.left + margin;
  if (alignment == 2) x = std::max(box.left + margin, box.right - extent.cx);
  canvas->TextOut(x, lineTop, kClipToRect, &band, text.c_str(), style);
  lineTop += extent.cy;
  if (numLines != 3) return;
  page->fonts[kFontNavBoxLine2 + size].SelectInto(canvas);
  canvas->SetTextColor(line2Color);
  canvas->GetTextExtent(&extent, line2Text.c_str());
  // The alignment applies to the value line only; this line is centred.
  canvas->TextOut(std::max(margin, (centreSum - extent.cx) / 2), lineTop, kClipToRect, &band, line2Text.c_str(), style);
}
