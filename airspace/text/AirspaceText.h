#pragma once
// The small texts every airspace screen shares: a vertical limit, type and
// class labels, horizontal and vertical distances, the guess of the unit an
// edited altitude was meant in, and the name and version of a binary file.
#include <string>

// Both texts start as "---"; see the source for the forms.
void FormatLimit(std::wstring& main, std::wstring& altitude, int limitRef, double metres);
// The main text of FormatLimit alone.
std::wstring FormatLimitText(int limitRef, double metres);
std::wstring GetAirspaceTypeText(int type);
std::wstring GetAirspaceClassText(int airspaceClass);
// bearing -16384 leaves it out; 0 m reads "Inside".
std::wstring FormatHorizontalDistance(double metres, double bearing);
std::wstring FormatVerticalDistance(double metres, bool withUnit);
// 0 when the value looks entered in metres, 1 in feet; 0 and both
// kNoValueInt for a value no int holds in metres or feet.
int GuessAltitudeUnit(double metres, int& wholeMetres, int& feet);
// The "name" and "version" of a binary airspace file's header text.
void ReadAirspaceFileInfo(const std::wstring& path, std::wstring& name, std::wstring& version);
