#pragma once
// Constant tables of map pages: map-element styles, orientations, terrain
// colour schemes and the element list of the scheme dialog.
#include <cstdint>

#include "platform/os/types.h"

struct ComboTableRow;

constexpr plat::COLORREF Rgb(int r, int g, int b) {
  return static_cast<plat::COLORREF>(r | (g << 8) | (b << 16));
}

struct MapElementRow {
  const wchar_t* name;
  int32_t textId;  // 0: shown unchanged
  double zoom;
  plat::COLORREF colour;           // brush (and pen unless penColour differs)
  plat::COLORREF penColour;
  plat::COLORREF streetMapColour;  // scheme 11, pen and brush
  bool filled;                     // fill style 1
};
// Indexed by style index - 1.
extern const MapElementRow g_mapElementTable[18];
// Style indexes (1-based) in the order the scheme dialog lists the elements.
extern const int32_t g_mapElementListOrder[18];

// Rows ended by a negative id; the value is the stored number.
extern const ComboTableRow g_mapOrientationTable[];
// The built-in terrain schemes in the order the lists offer them: text and
// scheme number ("CurrentScheme"), for the Map page and the scheme dialogs.
extern const ComboTableRow g_terrainSchemeTable[];
