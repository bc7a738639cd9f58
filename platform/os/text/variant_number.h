#pragma once
// Number texts under a locale, as the handheld's VARIANT conversions
// (VariantChangeTypeEx between strings and I4, R8 and BOOL) made them.
#include <cstdint>
#include <string>
#include <string_view>

namespace plat {

// Parsing accepts blanks around the number, a leading sign, the locale's group
// separator in the integer part, its decimal separator and an exponent. False
// for anything else, for an unknown locale and for values out of range.
// Integers round halves to even, as the handheld did.
bool VarI4FromStr(std::wstring_view text, uint32_t lcid, int32_t& out);
bool VarR8FromStr(std::wstring_view text, uint32_t lcid, double& out);
// "True" and "False" in any case, or a number (non-zero is true).
bool VarBoolFromStr(std::wstring_view text, uint32_t lcid, bool& out);

// Formatting: no grouping, up to 15 significant digits, the locale's decimal
// separator. False (and an empty text) for an unknown locale.
bool VarBstrFromI4(int32_t value, uint32_t lcid, std::wstring& out);
bool VarBstrFromR8(double value, uint32_t lcid, std::wstring& out);
bool VarBstrFromBool(bool value, uint32_t lcid, std::wstring& out);

}  // namespace plat
