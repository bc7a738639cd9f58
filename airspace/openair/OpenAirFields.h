#pragma once
// The field parsers of OpenAir text: coordinates, numbers in the file's one
// form (a point, never a comma, whatever the locale), class and type
// keywords, and vertical limits.
#include <string_view>

class CUnitConverter;

// Signs, digits and one decimal point, blanks around; false for anything else.
bool ParsePlainNumber(std::wstring_view text, double& value);
// Degrees[:minutes[:seconds]] and a hemisphere letter last ("W" and "S"
// negative), each part a decimal number; radians. false when it does not parse.
bool ParseDmsCoordinate(std::wstring_view text, double& radians);
// A latitude ("N"/"S") and a longitude ("E"/"W") in either order.
bool ParseCoordinatePair(std::wstring_view upperText, double& lon, double& lat);

// upperText: trimmed and upper case.
void ParseOpenAirClass(std::wstring_view upperText, int& type, int& airspaceClass);
void ParseOpenAirType(std::wstring_view upperText, int& type);
// value in metres; unchanged when its number does not parse. False (value
// unchanged) for a height beyond what whole metres in an int hold.
bool ParseOpenAirAltitude(CUnitConverter& units, int& reference, float& value, std::wstring_view text);
