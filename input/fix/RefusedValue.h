#pragma once
// A well-formed sentence with a value no instrument on the Earth reports is
// refused, with a line in the program log. A device that sends one sends it
// every cycle: the line is written once a minute at most.
#include <string>

void LogRefusedValue(const std::wstring& text);
