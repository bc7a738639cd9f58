#pragma once
// Plain number texts of the program's own files and dialogs (the forms of
// locale 1033), the no-value marker and rounding.
#include <cstdint>
#include <string>
#include <string_view>

// Unknown value, as integer, float or double; a text of only '-' parses to it.
inline constexpr int32_t kNoValue = -16384;

// Signs, blanks and leading zeros before the digits ("--5" is 5), blanks after
// them. Anything else, or a value beyond 32 bits, sets *error (when given) and
// gives def. An empty text is 0.
int32_t ParseIntPlain(std::wstring_view text, int32_t def, bool* error = nullptr);
int32_t ParseIntPlain(std::string_view text, int32_t def, bool* error = nullptr);

// As ParseIntPlain with a decimal point ("1.2.3" counts from its last point,
// 12.3) and the exponent that formatted doubles carry ("1E-05"). No thousands
// separator.
double ParseDoublePlain(std::wstring_view text, double def, bool* error = nullptr);
double ParseDoublePlain(std::string_view text, double def, bool* error = nullptr);

// ParseIntPlain of count characters from first (to the end when count < 0).
// def when the field is empty; kNoValue when it holds only '-'.
int32_t ParseIntRange(std::wstring_view text, int first, int count, bool* error, int32_t def);

// Not empty and only '-' characters: how the screens show an unknown value.
bool IsUndefinedText(std::wstring_view text);

// Nearest integer value, halves away from zero; infinities and NaN unchanged.
double RoundHalfAway(double x);

void FormatInt64(std::wstring& out, int64_t value);
