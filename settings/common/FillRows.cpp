/*
 * Holds the fill choices as one table, ended by the -1 row.
 */
#include "settings/common/FillRows.h"

// 30% stores 255 * 0.7 = 178.5, rounded to 179.
const ComboTableRow kFillRows[] = {
    {0, 45065, L"Transparent", 255}, {1, 0, L"10%", 230}, {2, 0, L"20%", 204}, {3, 0, L"30%", 179},
    {4, 0, L"40%", 153},             {5, 0, L"50%", 128}, {6, 0, L"60%", 102}, {7, 0, L"70%", 77},
    {8, 0, L"80%", 51},              {9, 0, L"90%", 26},  {10, 45066, L"Solid", 0}, {-1, 0, nullptr, 0},
};
