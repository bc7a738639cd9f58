#pragma once
// Firmware versions "major.minor.patch" compared part by part as numbers, so
// that 10.0 is newer than 2.1.5 (a plain text comparison put it below).
#include <string_view>

// Negative, 0 or positive as a is older than, equal to or newer than b.
int CompareKestraVersions(std::string_view a, std::string_view b);
