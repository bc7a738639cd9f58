#pragma once
// The dark box with white text of the replay and start-status items.
#include "platform/os/types.h"

class CCanvas;
class CMapPage;
class CMapSym;

namespace mapitems {

// Selects the page's "Symbols" font with white text and fills the item's box.
void BeginTextBox(CCanvas& canvas, const CMapPage& page, const CMapSym& item);
// One text line clipped to the item's box.
void BoxText(CCanvas& canvas, const CMapSym& item, int x, int y, const wchar_t* text);

}  // namespace mapitems
