#pragma once
// The lines a pilot reads while the map screen does not exist: the time of a
// fix, and once a minute of flight where and how the glider goes, in the
// pilot's units.
#include <string>

class CGpsFix;

// "HH:MM:SS UTC"
std::wstring FixTimeText(const CGpsFix& fix);
// Time, position, altitude, ground speed, vario; circling and wind when known.
std::wstring FixLine(const CGpsFix& fix);
