#pragma once
// A field that takes a whole number in a range: blanks around it allowed, no
// unit, nothing else.
#include <cstdint>
#include <string>

bool ParseWholeNumber(std::wstring text, int32_t low, int32_t high, int32_t& value);
