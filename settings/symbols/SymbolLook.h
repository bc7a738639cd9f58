#pragma once
// The nine map symbols the Symbols page edits and what it reads from and
// writes to each one's screen item: visible, clickable, legend, outline, fill,
// size (the slider, scale x 10) and drawing type (an outline definition by
// name, or the vario's kind).
#include <cstdint>
#include <string>
#include <vector>

#include "core/style/ComboTableRow.h"

class CMapPage;
class CMapSym;

struct SSymbolRow {
  int32_t textId;
  const wchar_t* text;
  int32_t itemId;
  int32_t typeList;  // an outline group of the symbol definitions, kVarioTypes or kNoTypes
  bool visibleBox, clickableBox, legendBox, outlineBox;
};

inline constexpr int32_t kNoTypes = -1;
inline constexpr int32_t kVarioTypes = -2;
inline constexpr int kSymbolRows = 9;
extern const SSymbolRow kSymbolRowTable[kSymbolRows];
extern const ComboTableRow kSymbolRowsCombo[];
extern const ComboTableRow kVarioTypeRows[];

// What the page shows of one symbol.
struct SSymbolLook {
  int32_t size = 10;       // slider position
  int32_t typeRow = -1;    // -1: no type list
  int32_t fillRow = 0;
  int32_t visible = 0, clickable = 0, legend = 0, outline = 0;
  bool sized = false;      // the slider applies
};

// The names of a symbol's drawing types, in list order (empty without a list).
std::vector<std::wstring> SymbolTypeNames(int32_t typeList);

// Reads the item of the row into look; previousSize stays where the symbol is not sized.
void ReadSymbolLook(const CMapPage& page, const CMapSym& item, int row, const std::vector<std::wstring>& types,
                    SSymbolLook& look);
// The look into the item (and the page's symbol keys and traffic size);
// resetPosition empties its rectangle so the map places it anew.
void StoreSymbolLook(CMapPage& page, CMapSym& item, int row, const std::vector<std::wstring>& types,
                     const SSymbolLook& look, bool resetPosition);
