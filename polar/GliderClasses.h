#pragma once
// The glider classes: the rows of the class list (id, English text, class
// code as the value) and the code of a class by its English name, usable
// where constants are made (the built-in glider table).
#include <cstdint>
#include <string_view>

#include "core/style/ComboTableRow.h"

// In the order of the class list, ended by a row with id -1.
inline constexpr ComboTableRow kGliderClassRows[] = {
    {0, 0, L"Unknown", 0},          {1, 0, L"Standard", 1},
    {2, 0, L"Open", 2},             {3, 0, L"15-meter", 3},
    {4, 0, L"18-meter", 4},         {5, 0, L"Club", 5},
    {6, 0, L"Doubleseater", 6},     {7, 0, L"World", 7},
    {8, 0, L"Ultralight", 8},       {9, 0, L"Touring", 9},
    {10, 0, L"13.5-meter", 14},     {11, 0, L"20-meter multiseat", 15},
    {12, 0, L"Paraglider", 10},     {13, 0, L"Hang Glider Class 1", 11},
    {14, 0, L"Hang Glider Class 5", 12}, {15, 0, L"Hang Glider Class 2", 13},
    {-1, 0, nullptr, 0},
};

// The code of the class of that English text (exactly); -1 when none.
constexpr int32_t GliderClassCode(std::wstring_view text) {
  for (const ComboTableRow& row : kGliderClassRows)
    if (row.text && text == row.text) return static_cast<int32_t>(row.value);
  return -1;
}
