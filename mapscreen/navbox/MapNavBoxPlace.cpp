// A navbox switched on goes to its old place when that is free, else the
// lowest, then leftmost place where it covers no other navbox; the rows are
// packed meanwhile, so the room a row spreads over is free for it.
#include "config/items/NavBoxLayout.h"
#include "config/mappage/MapPage.h"
#include "config/settings/Settings.h"
#include "mapscreen/items/ItemText.h"
#include "mapscreen/navbox/MapNavBox.h"
#include "mapscreen/navbox/NavBoxRows.h"

void CMapNavBox::SetVisible(bool on) {
  const bool wasHidden = !visible;
  CMapSym::SetVisible(on);
  int32_t viewWidth = 0, viewHeight = 0;
  CMapPage* page = nullptr;
  if (!wasHidden || !on || !GetMapViewSize(viewWidth, viewHeight) || !g_settings ||
      !g_settings->GetCurrentPage(page) || !page)
    return;
  if (mapitems::Unplaced(rect)) Layout(nullptr, page, viewWidth, viewHeight);
  FitNavBoxRows(*page, nullptr, viewWidth, viewHeight, ENavBoxRowFit::kPacked, this);
  plat::POINT at{};
  if (FindFreeNavBoxPlace(*page, *this, viewWidth, viewHeight, at)) {
    SetAnchorFrom(at.x, at.y, viewWidth, viewHeight);
    MoveTo(at.x, at.y, viewWidth, viewHeight);
  } else {
    // No room left beside the others: every shown box flows afresh, in rows.
    FlowNavBoxes(*page, viewWidth, viewHeight);
  }
  FitNavBoxRows(*page, nullptr, viewWidth, viewHeight, ENavBoxRowFit::kSpread);
}
