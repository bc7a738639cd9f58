#pragma once
// Recognition of unit names: the unit text is searched, ignoring case, for the
// names of a quantity family in a fixed order and the first name found wins
// (a plain substring search: "miles" is found by "MI").
#include <string>
#include <string_view>

enum class EUnitFamily { Length, Speed, Pressure, Weight, Load, Area };

struct CUnitMatch {
  double siValue;   // SI value of one unit; 0 when no name was found
  size_t position;  // where the name starts in the text
};

// The text is searched as given; callers pass an upper-cased copy.
CUnitMatch FindUnitName(EUnitFamily family, std::wstring_view upperText);

std::wstring ToUpperText(std::wstring_view text);

// True when the upper-cased text contains the name.
bool ContainsName(std::wstring_view upperText, std::wstring_view name);
