#pragma once
// The 14-digit date-time stamps ("yyyymmddhhmmss", UTC) of the program's own
// statistics records at the end of its IGC files.
#include <string>
#include <string_view>

// Empty for the no-value marker; the time is taken to the nearest whole second.
std::wstring FormatDateTimeStamp(double days);
// Day number of a stamp; -16384 for a text shorter than 14 characters, a field
// that is not a number, or a date or time that does not exist.
double ParseDateTimeStamp(std::wstring_view text);
inline bool IsDateTimeStamp(std::wstring_view text) { return ParseDateTimeStamp(text) != -16384.0; }
