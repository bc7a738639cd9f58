#pragma once
// Numbers in the plain form of locale 1033 ('.' decimal point, no grouping):
// the one place the XML layer formats and parses numbers.
#include <cstdint>
#include <string>
#include <string_view>

namespace xmlnum {

std::wstring FormatInt(int64_t value);
// Shortest text that reads back to the same double.
std::wstring FormatDouble(double value);
// The automation conversion's number forms under locale 1033 (blanks around,
// sign, ',' grouping, '.' fraction, exponent). False for an empty text.
bool ParseDouble(std::wstring_view text, double& value);

}  // namespace xmlnum
