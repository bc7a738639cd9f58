#pragma once
// The Symbols page's preview: the symbol being edited drawn in the middle of
// a grey square as the map page draws it, and the item laid out again in the
// map view after a change.
#include "platform/ui/controls/controls.h"

class CMapPage;
class CMapSym;

class CSymbolPreview : public CButton {
 public:
  // The item to draw (null: the grey square alone).
  void Show(CMapPage* page, CMapSym* item);
  void DrawItem(plat::DRAWITEMSTRUCT* di) override;

 private:
  CMapPage* m_page = nullptr;
  CMapSym* m_item = nullptr;
};

// Lays the item out again for the map view's size (nothing without a map view).
void LayoutInMapView(CMapPage& page, CMapSym& item);
