#pragma once
// Sets a map page to its defaults: every group, the 14 map symbols and the
// 81 navboxes. Items are appended, so the page must hold none (a fresh page
// or one whose items were released).
#include <cstdint>

class CMapPage;
class CFontDesc;

// Flavour 0 is map page 1, flavour 1 map page 2.
void SetPageDefaults(CMapPage& page, int32_t flavour, const CFontDesc& defaultFont);

// The 14 map symbols in page order.
struct MapSymbolRow {
  const wchar_t* typeName;
  int32_t id;
};
extern const MapSymbolRow g_mapSymbolTable[14];
