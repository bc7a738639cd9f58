#pragma once
// A well-formed sentence with a value no instrument on the Earth reports is
// refused, with a line in the program log. A device that sends one sends it
// every cycle: the line of each kind of value (what) is written once a minute
// at most, so one bad value never hides another.
#include <string>

void LogRefusedValue(const std::wstring& what, const std::wstring& text);
