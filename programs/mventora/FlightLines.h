#pragma once
// The lines a pilot reads while the map screen does not exist: the time of a
// fix, and once a minute of flight where and how the glider goes, in the
// pilot's units.
#include <string>
#include <vector>

class CGpsFix;

// "HH:MM:SS UTC" of a time in days.
std::wstring TimeText(double time);
std::wstring FixTimeText(const CGpsFix& fix);
// Time, position, altitude, ground speed, vario; circling and wind when known.
std::wstring FixLine(const CGpsFix& fix);
// At the end of a run: take-off and touchdown (days; unset when not known),
// the thermals and the record values of the flight statistics.
std::vector<std::wstring> FlightSummaryLines(double takeOff, double touchdown);
