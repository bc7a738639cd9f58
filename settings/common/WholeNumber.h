#pragma once
// A field that takes a whole number in a range: blanks around it allowed, no
// unit, nothing else.
#include <cstdint>
#include <string>

bool ParseWholeNumber(std::wstring text, int32_t low, int32_t high, int32_t& value);

// A field of a quantity starts with its number ("2km", "-0.3", ".5 m/s"):
// the units' parsers take a text without one as 0.
bool StartsWithNumber(std::wstring text);
