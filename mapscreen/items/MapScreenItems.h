#pragma once
// The map screen's screen items: the pages are made with the item types that
// draw; the types not built yet come as the plain items that keep their settings.
#include "config/items/ScreenItemFactory.h"

class CMapScreenItemFactory : public IScreenItemFactory {
 public:
  CMapSym* CreateSymbol(const std::wstring& typeName, int32_t id) override;
  CNavBox* CreateNavBox(int32_t groupBits, const std::wstring& shortName, int32_t valueId,
                        const wchar_t* longName, int32_t longNameTextId, bool visible) override;
  void BindOutlines(CMapPage& page) override;
};

// The one factory start-up registers.
IScreenItemFactory* MapScreenItemFactory();
