#pragma once
// Makes the screen items of a page. The map screen registers its own factory
// at start-up so pages hold its drawing item types; until then pages hold the
// plain items, which carry every setting but draw nothing.
#include <cstdint>
#include <string>

class CMapPage;
class CMapSym;
class CNavBox;

class IScreenItemFactory {
 public:
  virtual ~IScreenItemFactory() = default;
  // The symbol type of that type name and id, with its own defaults.
  virtual CMapSym* CreateSymbol(const std::wstring& typeName, int32_t id) = 0;
  virtual CNavBox* CreateNavBox(int32_t groupBits, const std::wstring& shortName, int32_t valueId,
                                const wchar_t* longName, int32_t longNameTextId, bool visible) = 0;
  // Gives the page's outline symbols the outlines the page names; called
  // when a page is made and after its profile part is read.
  virtual void BindOutlines(CMapPage& page) {}
};

void SetScreenItemFactory(IScreenItemFactory* factory);
IScreenItemFactory& GetScreenItemFactory();
// The plain items, for the types a registered factory does not draw yet.
IScreenItemFactory& GetPlainScreenItemFactory();
