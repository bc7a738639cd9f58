#pragma once
// Pieces of the comma-separated point file that the NADLERNAV4 reader shares.
#include <cstdint>
#include <string_view>

// The style of the attribute letters: 'A' grass airfield, else 'L' outlanding,
// else a plain waypoint (case counts).
int32_t StyleFromAttributeLetters(std::wstring_view letters);
