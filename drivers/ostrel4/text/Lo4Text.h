#pragma once
// The library's own readers of CUP fields and writers of coordinates. They
// are older than the program's: they truncate instead of rounding, read
// malformed digits as 0, and report only values out of range.
#include <cstdint>
#include <string>
#include <string_view>

namespace lo4 {

inline constexpr double kNoCoordinate = -16384;  // "N/A"

// Radians of "DDMM.mmmN" / "DDDMM.mmmE"; error is set only for a value out of
// range and otherwise left as it was.
double ParseCupLatitude(std::wstring_view text, bool& error);
double ParseCupLongitude(std::wstring_view text, bool& error);
// At most length characters from start (length < 0: to the end); def when
// they are no number.
int ParseIntFieldLoose(std::wstring_view text, int start, int length, int def);
// Signs and junk before the number, digits and points, junk after: never fails.
double ParseDoubleLoose(std::wstring_view text);
// Metres of a number with its unit; a number without a unit is divided by
// defaultUnitFactor. The error flag is never set.
double ParseDistanceText(std::wstring_view text, bool& error, double defaultUnitFactor);

// "DDMM.mmmN" (decimalPoint) or "DDMMmmmN" of thousandths of a minute; the
// callers start from the stored degrees, never from radians, whose detour
// would cost the truncated last digit.
std::string FormatLatitudeThousandths(int32_t n, bool decimalPoint);
std::string FormatLongitudeThousandths(int32_t n, bool decimalPoint);
// Thousandths of a minute of a value in degrees, truncated toward zero; a
// value that is no number counts as 0 and one beyond the limit as the limit.
int32_t ThousandthsOfMinute(double degrees, double limit);

// The system's ANSI code page, through the library's conversion buffer;
// where it is not available each character keeps its low byte, and each
// byte becomes the character of its value.
std::string WideToAnsi(std::wstring_view text);
std::wstring AnsiToWide(std::string_view text);

}  // namespace lo4
