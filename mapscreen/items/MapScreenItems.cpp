/*
 * Creates the items of the map screen, trying the most specific source first. An id of one of the
 * five classes here decides alone, whatever the type name says. Other ids go with their name to
 * the map symbols, and what those do not know goes to the plain factory.
 */
#include "mapscreen/items/MapScreenItems.h"

#include "mapscreen/items/FileSym.h"
#include "mapscreen/items/TaskSym.h"
#include "mapscreen/items/WarnSym.h"
#include "mapscreen/items/ZoomSym.h"
#include "mapscreen/items/side/SideSym.h"
#include "mapscreen/symbols/SymbolFactory.h"
#include "mapscreen/navbox/MapNavBox.h"

// The new object is not kept here; it passes to the caller as a bare pointer.
CMapSym* CMapScreenItemFactory::CreateSymbol(const std::wstring& typeName, int32_t id) {
  switch (id) {
    case CFileSym::kId: return new CFileSym();
    case CTaskSym::kId: return new CTaskSym();
    case CZoomSym::kId: return new CZoomSym();
    case CWarnSym::kId: return new CWarnSym();
    case CSideSym::kId: return new CSideSym();
    default: break;
  }
  if (CMapSym* symbol = CreateMapSymbol(typeName, id)) return symbol;
  return GetPlainScreenItemFactory().CreateSymbol(typeName, id);
}

void CMapScreenItemFactory::BindOutlines(CMapPage& page) { BindPageSymbols(page); }

CNavBox* CMapScreenItemFactory::CreateNavBox(int32_t groupBits, const std::wstring& shortName, int32_t valueId,
                                             const wchar_t* longName, int32_t longNameTextId, bool visible) {
  return new CMapNavBox(groupBits, shortName, valueId, longName, longNameTextId, visible);
}

IScreenItemFactory* MapScreenItemFactory() {
  // Built at the first call and shared by all callers, who must not delete it.
  static CMapScreenItemFactory factory;
  return &factory;
}
