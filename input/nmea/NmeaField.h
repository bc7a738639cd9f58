#pragma once
// Field readers of NMEA sentences: strict, allocation-free, no locale.
#include <cstdint>
#include <string>
#include <string_view>

namespace nmea {
// Optional sign, digits with at most one point, trailing blanks; at least one
// digit. value is left alone on failure.
bool ParseDecimal(std::string_view text, double& value);
// Halves away from zero; false outside the 32-bit range.
bool RoundToInt(double number, int32_t& value);
// Hex digits up to the first other character (at least one), into 16 bits.
bool ParseHex16(std::string_view text, uint16_t& value);
// "hhmmss" with an optional fraction of the second from the 8th character on
// (at most 5 digits, taken to whole milliseconds) as a day fraction. A clock
// reading beyond 23:59:60 fails.
bool ParseTimeOfDay(std::string_view text, double& dayFraction);
// "ddmmyy" as a day number; two-digit years below 72 are 20yy.
bool ParseDate(std::string_view text, double& days);
double WholeDays(double days);
// "ddmm.mmmm" or "dddmm.mmmm" with its hemisphere letter as radians, negative
// for 'S' and 'W'. False when the number is missing or unreadable.
bool ParseCoordinate(std::string_view number, std::string_view hemisphere, double& radians);
// The text without control characters, at most maxLength characters; bytes
// above 127 are taken as Latin-1.
void CopySafeText(std::string_view field, std::wstring& text, size_t maxLength);
}  // namespace nmea
