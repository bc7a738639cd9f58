#pragma once
// Single values of a CUP waypoint line, read and written without the
// waypoint record (the driver libraries use them on their own records).
// Unknown lengths and directions are CWpBase::kUnset.
#include <cstdint>
#include <string>
#include <string_view>

class CUnitConverter;

// Metres of an elevation or runway field ("512", "1273.0m", "1500ft").
double ParseCupLength(std::wstring_view text, CUnitConverter& units);
// The record's style of a CUP style field.
int32_t ParseCupStyle(const std::wstring& text);
// Radians of a runway direction in whole degrees.
double ParseCupRunwayDirection(const std::wstring& text);
// The description's "\n" escapes to line ends and back.
std::wstring CupDescriptionFromText(std::wstring_view text);
std::wstring CupDescriptionToText(std::wstring_view text);
// "DDMM.mmmN" / "DDDMM.mmmE" with the minutes rounded to thousandths.
std::wstring FormatCupCoordinate(double radians, int degreeDigits, wchar_t positive, wchar_t negative);
// "%.1fm", empty for an unknown value.
std::wstring FormatCupMetres(double value);
