#pragma once
// The map symbols of a page as the types that draw, and the outlines the
// page chose bound to its outline symbols.
#include <cstdint>
#include <string>

class CMapPage;
class CMapSym;

// The symbol of that id with its own defaults; null for an id these types
// do not cover.
CMapSym* CreateMapSymbol(const std::wstring& typeName, int32_t id);
// The aircraft, north marker, wind and final-glide symbols take the outline
// the page names ("SymAirplane" ...), the first of its list when no outline
// has that name.
void BindPageSymbols(CMapPage& page);
