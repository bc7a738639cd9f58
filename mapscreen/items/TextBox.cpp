/*
 * Prepares the canvas and fills the box, after which each text line is drawn clipped to the same
 * box.
 */
#include "mapscreen/items/TextBox.h"

#include "config/items/MapSym.h"
#include "config/mappage/MapPage.h"
#include "render/canvas/Canvas.h"

namespace mapitems {

void BeginTextBox(CCanvas& canvas, const CMapPage& page, const CMapSym& item) {
  page.fonts[kFontSymbols].SelectInto(&canvas);
  canvas.SetTextColor(0xFFFFFF);
  canvas.SelectStockObject(8);
  canvas.SelectStockObject(4);
  // The fill has to come before BoxText, or it would cover the lines.
  canvas.FillRectTransparent(item.rect, 0x000000, item.alpha);
}

void BoxText(CCanvas& canvas, const CMapSym& item, int x, int y, const wchar_t* text) {
  canvas.TextOut(x, y, 4, &item.rect, text, item.outline ? 2 : 0);
}

}  // namespace mapitems
